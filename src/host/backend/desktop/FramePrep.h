#pragma once
// The CPU side of a scene frame, apart from any GPU call so it can be measured:
// the camera's matrices, the draw list (culled renderers and their lights), the
// renderers the lantern's shadow map needs, and the collider boxes of objects
// that have no mesh of their own or in their children. SceneRenderer submits what this prepares.
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "host/backend/desktop/ShapeMesh.h"
#include "host/backend/desktop/ViewMath.h"
#include "host/render/DrawList.h"

namespace host {
class Camera;
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace host

namespace host::desktop {

struct FramePrep {
    Mat4 viewProj = Mat4::Identity();
    Vector3 eye;
    DrawList drawList;
    /// Index into drawList.lights() of the light with the shadow map; -1 for none.
    int shadowLight = -1;
    Mat4 shadowViewProj = Mat4::Identity();
    /// Renderers inside the shadow light's cone, with their model matrices.
    struct Caster {
        const MeshRenderer* renderer;
        std::array<float, 16> model;
    };
    std::vector<Caster> casters;
    /// Collider boxes: the level's floors and walls, the other solid things, triggers.
    std::vector<MeshVertex> solids, props, glass;
    /// Trigger volumes are drawn (as faint glass) only to find them while building a level
    /// (`DUNMOOR_SHOW_TRIGGERS` set); a player never sees them.
    bool showTriggers = std::getenv("DUNMOOR_SHOW_TRIGGERS") != nullptr;

    /// Prepares a frame of `camera` in a `width` x `height` viewport. Reuses its storage.
    void Prepare(const Engine& engine, const Camera& camera, int width, int height);

private:
    void CollectColliders(const Engine& engine);
    /// Objects drawn by their own meshes or their children's.
    std::unordered_set<const GameObject*> dressed;
    void CollectCasters();
};

}  // namespace host::desktop
