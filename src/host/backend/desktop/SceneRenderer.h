#pragma once
// Draws the scene from Camera::main(): the sky of the scene's render settings,
// every mesh renderer in view (culled and lit through the host's draw list), and
// the collider boxes of objects that have no mesh, all lit per pixel by the
// scene's lights (the lantern's spot with a shadow map) and sunk in the scene's fog.
// Trigger volumes, shown on request (DUNMOOR_SHOW_TRIGGERS), are faint glass so they
// can be found without hiding what is behind them. Needs a current OpenGL 3.3 context.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/backend/desktop/FramePrep.h"
#include "host/backend/desktop/GpuResources.h"
#include "host/backend/desktop/ShapeMesh.h"
#include "host/math/Color.h"
#include "host/render/DrawList.h"

namespace host {
class Engine;
class Collider;
struct RenderSettingsData;
}  // namespace host

namespace host::desktop {

struct Mat4;

/// What a scene without render settings of its own looks like.
struct SceneLook {
    Color fog{0.035f, 0.04f, 0.05f, 1.0f};
    float fogDensity = 0.055f;
};

/// The tint a collider is drawn in: stone grey for floors and walls, wood tints by name.
Color ColliderColor(const Collider& c);
/// Broad flat or tall thin boxes are the level itself: floors and walls.
bool IsLevelShape(const WorldShape& s);

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the shaders; false with `error` when the driver refuses them.
    bool Init(std::string& error);
    /// Clears the viewport of `width` x `height` pixels and draws the scene into it.
    void Draw(const Engine& engine, int width, int height);

    SceneLook look;
    /// Triangles drawn by the last Draw.
    size_t lastTriangles() const { return lastTriangles_; }
    /// Mesh renderers drawn and lights used by the last Draw.
    size_t lastItems() const { return frame_.drawList.items().size(); }
    size_t lastLights() const { return frame_.drawList.lights().size(); }

private:
    struct LitUniforms {
        int viewProj = -1, model = -1, shadowViewProj = -1, eye = -1, color = -1, tex = -1,
            hasTex = -1, unlit = -1, ambient = -1, fogMode = -1, fogColor = -1, fogParams = -1,
            lightCount = -1, lightPos = -1, lightDir = -1, lightColor = -1, lightInner = -1,
            itemLightCount = -1, itemLights = -1, shadowLight = -1, shadowMap = -1, normalMap = -1,
            hasNormal = -1, triplanar = -1, worldUV = -1;
    };
    void SetFrameUniforms(const Mat4& viewProj, Vector3 eye, const RenderSettingsData& rs);
    void DrawSky(const RenderSettingsData& rs, int width, int height);
    void RenderShadow();
    void DrawItems();
    void DrawColliders();
    void UploadAndDraw(const std::vector<MeshVertex>& v);
    void DrawBoxes(const std::vector<MeshVertex>& v, const char* texture);

    uint32_t lit_ = 0, sky_ = 0, depth_ = 0;
    LitUniforms u_;
    int uSkyForward_ = -1, uSkyRight_ = -1, uSkyUp_ = -1, uSkyTan_ = -1, uSkyTint_ = -1,
        uSkyGround_ = -1, uSkyExposure_ = -1, uSkyFog_ = -1, uSkyFogAmount_ = -1;
    int uDepthViewProj_ = -1, uDepthModel_ = -1;
    uint32_t vao_ = 0, vbo_ = 0, skyVao_ = 0;
    uint32_t shadowFbo_ = 0, shadowTex_ = 0;
    std::unique_ptr<GpuResources> gpu_ = std::make_unique<GpuResources>();
    FramePrep frame_;
    size_t lastTriangles_ = 0;
};

}  // namespace host::desktop
