/*
 * Builds what one frame draws: the lights worth using, and the renderers whose bounds touch the
 * view frustum, each with its matrix and the lights that reach it. Build runs the steps in order:
 * CollectLights fills lights_, then each visible renderer gets indices into that list, and at the
 * end the items are sorted. Those indices hold only until the next Build.
 */
#include "host/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/math/Quaternion.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"

namespace host {

Frustum Frustum::FromMatrix(const std::array<float, 16>& m) {
    // The matrix is stored by columns: row 3, column 1 is m[7].
    auto row = [&](int r, int c) { return m[c * 4 + r]; };
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const int axis = i / 2;
        const float sign = (i % 2) ? -1.0f : 1.0f;
        float len = 0;
        for (int c = 0; c < 4; ++c) {
            // Each pair of planes is the last row plus and minus one axis row, pointing inward,
            // for a clip space where x, y and z run from -w to w.
            f.planes[i][c] = row(3, c) + sign * row(axis, c);
            if (c < 3) len += f.planes[i][c] * f.planes[i][c];
        }
        // With unit normals the plane equation gives a true distance, which IntersectsSphere
        // compares with a radius.
        len = std::sqrt(len);
        if (len > 0)
            for (float& v : f.planes[i]) v /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
        const float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
        // The reach of the box along the plane's normal. At center distance -3 and reach 2 the box
        // is wholly outside; at reach 4 it still crosses.
        const float r = std::abs(p[0]) * b.extents.x + std::abs(p[1]) * b.extents.y +
                        std::abs(p[2]) * b.extents.z;
        if (d + r < 0) return false;
    }
    // A box near a corner of the frustum can pass every plane and still be out of view, which
    // costs a draw but loses nothing visible.
    return true;
}

bool Frustum::IntersectsSphere(Vector3 c, float r) const {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

// Expects a unit quaternion; any other length would distort the axes.
std::array<float, 16> DrawList::ModelMatrix(Vector3 p, const Quaternion& q, Vector3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Columns are the turned, scaled axes; the last column the position.
    std::array<float, 16> m{};
    m[0] = (1 - 2 * (y * y + z * z)) * s.x;
    m[1] = (2 * (x * y + z * w)) * s.x;
    m[2] = (2 * (x * z - y * w)) * s.x;
    m[4] = (2 * (x * y - z * w)) * s.y;
    m[5] = (1 - 2 * (x * x + z * z)) * s.y;
    m[6] = (2 * (y * z + x * w)) * s.y;
    m[8] = (2 * (x * z + y * w)) * s.z;
    m[9] = (2 * (y * z - x * w)) * s.z;
    m[10] = (1 - 2 * (x * x + y * y)) * s.z;
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
    m[15] = 1;
    return m;
}

void DrawList::CollectLights(const Frustum& frustum, Vector3 eye,
                             const std::vector<Light*>& lights) {
    lightScratch_.clear();
    lightOrder_.clear();
    for (const Light* l : lights) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        const Transform* t = l->transform();
        DrawLight d;
        d.light = l;
        d.type = static_cast<int>(l->type);
        d.position = t->position();
        d.direction = t->forward();
        d.color = l->color * l->intensity;
        d.range = std::max(l->range, 0.01f);
        // The clamp keeps the half angle between 0.5 and 89.5 degrees, so its cosine stays above
        // zero. A 60 degree spot has its outer edge at 30 degrees and its inner edge at 24.
        const float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        d.cosOuter = std::cos(half);
        d.cosInner = std::cos(half * 0.8f);
        d.shadow = l->type == LightType::Spot && l->shadows != LightShadows::None;
        if (l->type != LightType::Directional && !frustum.IntersectsSphere(d.position, d.range))
            continue;
        // The nearest shadow caster (the lantern) first, then the sun, then the nearest.
        float key = (d.position - eye).sqrMagnitude();
        // The offset puts shadow casters ahead of directional lights, at -1e9, while their squared
        // distance is below 1e9, about 31,600 units.
        if (d.shadow) key -= 2e9f;
        if (l->type == LightType::Directional) key = -1e9f;
        lightOrder_.push_back({key, lightScratch_.size()});
        lightScratch_.push_back(d);
    }
    // Stable, so lights with equal keys keep the order of the input list.
    std::stable_sort(lightOrder_.begin(), lightOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    lights_.clear();
    bool shadowTaken = false;
    for (const auto& [key, i] : lightOrder_) {
        if (lights_.size() == kMaxLights) break;
        DrawLight d = lightScratch_[i];
        // Later casters stay in the list and light the scene without a shadow.
        if (d.shadow && shadowTaken) d.shadow = false;  // one shadow map per frame
        shadowTaken = shadowTaken || d.shadow;
        lights_.push_back(d);
    }
}

void DrawList::AssignLights(DrawItem& item, const Bounds& b) const {
    item.lightCount = 0;
    const Vector3 lo = b.min(), hi = b.max();
    // lights_ is already in order of priority, so when more lights reach the box than an item can
    // hold, the last ones are left out.
    for (size_t i = 0; i < lights_.size() && item.lightCount < kMaxLightsPerItem; ++i) {
        const DrawLight& l = lights_[i];
        if (l.type != static_cast<int>(LightType::Directional)) {
            // Distance from the light to the nearest point of the box.
            const Vector3 p = l.position;
            // Zero when the light lies within the box on this axis. For a box from 2 to 5, a light
            // at 1 gives 1 and a light at 7 gives 2.
            const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
            const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
            const float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
            if (dx * dx + dy * dy + dz * dz > l.range * l.range) continue;
        }
        // The index is stored in one byte, so kMaxLights must not exceed 256.
        item.lights[item.lightCount++] = static_cast<uint8_t>(i);
    }
}

void DrawList::Build(const Frustum& frustum, Vector3 eye,
                     const std::vector<MeshRenderer*>& renderers,
                     const std::vector<Light*>& lights) {
    // Must come first, because AssignLights reads the list it fills.
    CollectLights(frustum, eye, lights);
    items_.clear();
    considered_ = culled_ = 0;
    for (const MeshRenderer* r : renderers) {
        if (!r->mesh || !r->isActiveAndEnabled()) continue;
        // Counts culled renderers too, but not those without a mesh or disabled; the items drawn
        // are considered_ minus culled_.
        ++considered_;
        const Bounds b = r->worldBounds();
        if (!frustum.Intersects(b)) {
            ++culled_;
            continue;
        }
        DrawItem& item = items_.emplace_back();
        item.renderer = r;
        item.mesh = r->mesh;
        item.material = r->drawnMaterial();
        const Transform* t = r->transform();
        item.model = ModelMatrix(t->position(), t->rotation(), t->lossyScale());
        item.distance = (b.center - eye).magnitude();
        AssignLights(item, b);
    }
    // Puts items with the same material, and within it the same mesh, next to each other. The
    // order follows addresses, so it can differ between runs, and distance plays no part.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;
        return a.mesh < b.mesh;
    });
}

}  // namespace host
