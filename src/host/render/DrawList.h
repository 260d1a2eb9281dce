#pragma once
// The CPU side of drawing a frame, free of any graphics API so it can be tested
// and measured headless: which renderers are in view, which lights reach each of
// them, and in what order to draw them (grouped by material and mesh, so a GPU
// backend switches state as seldom as it can).
#include <array>
#include <cstdint>
#include <vector>

#include "host/math/Color.h"
#include "host/math/Quaternion.h"
#include "host/math/Vector.h"
#include "host/physics/Bounds.h"

namespace host {

class Light;
class Material;
class Mesh;
class MeshRenderer;

/// Six planes (a x + b y + c z + d >= 0 inside) of a view-projection matrix.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};
    /// From a column-major matrix whose clip space has depth -w..w (OpenGL's).
    static Frustum FromMatrix(const std::array<float, 16>& m);
    bool Intersects(const Bounds& b) const;
    bool IntersectsSphere(Vector3 c, float r) const;
};

/// A light as the shaders take it.
struct DrawLight {
    const Light* light = nullptr;
    int type = 2;  ///< LightType's value
    Vector3 position, direction;
    Color color;  ///< colour times intensity
    float range = 10;
    float cosOuter = 0, cosInner = 0;  ///< spot cone (cosines of half angles)
    bool shadow = false;
};

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::array<float, 16> model{};  ///< column-major object-to-world
    float distance = 0;             ///< from the eye to the box centre
    uint8_t lightCount = 0;
    std::array<uint8_t, 8> lights{};  ///< indices into DrawList::lights()
};

class DrawList {
public:
    /// Lights a frame may use at all, and per object.
    static constexpr size_t kMaxLights = 32;
    static constexpr size_t kMaxLightsPerItem = 8;

    /// Collects the enabled renderers with a mesh that lie in `frustum`, and the lights
    /// that reach into it (the shadow caster first, then by distance from `eye`).
    /// Reuses its storage: a steady scene builds without allocating.
    void Build(const Frustum& frustum, Vector3 eye, const std::vector<MeshRenderer*>& renderers,
               const std::vector<Light*>& lights);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawLight>& lights() const { return lights_; }
    /// Renderers looked at by the last Build, and those left out as out of view.
    size_t considered() const { return considered_; }
    size_t culled() const { return culled_; }

    /// Object-to-world matrix of a transform's world pose.
    static std::array<float, 16> ModelMatrix(Vector3 position, const Quaternion& rotation,
                                             Vector3 scale);

private:
    void CollectLights(const Frustum& frustum, Vector3 eye, const std::vector<Light*>& lights);
    void AssignLights(DrawItem& item, const Bounds& b) const;

    std::vector<DrawItem> items_;
    std::vector<DrawLight> lights_;
    std::vector<std::pair<float, size_t>> lightOrder_;
    std::vector<DrawLight> lightScratch_;
    size_t considered_ = 0, culled_ = 0;
};

}  // namespace host
