#include "host/backend/desktop/ShapeMesh.h"

#include <cmath>
#include <utility>

namespace host::desktop {

namespace {

constexpr float kPi = 3.14159265f;

void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color,
              std::vector<MeshVertex>& out) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // Wind every triangle the same way round its outward normal, so back faces can be culled.
    if (Vector3::Dot(n, outward) < 0) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    const float len = n.magnitude();
    // Degenerate slivers at the poles keep the outward hint as their normal.
    n = len > 1e-12f ? n * (1.0f / len) : outward.normalized();
    out.push_back({a, n, color});
    out.push_back({b, n, color});
    out.push_back({c, n, color});
}

void AppendBox(const WorldShape& s, Color color, std::vector<MeshVertex>& out) {
    const Vector3 ax[3] = {s.axis[0] * s.half.x, s.axis[1] * s.half.y, s.axis[2] * s.half.z};
    for (int face = 0; face < 3; ++face) {
        const Vector3 u = ax[(face + 1) % 3], v = ax[(face + 2) % 3];
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 c = s.center + ax[face] * sign;
            const Vector3 outward = c - s.center;
            const Vector3 p00 = c - u - v, p10 = c + u - v, p11 = c + u + v, p01 = c - u + v;
            Triangle(p00, p10, p11, outward, color, out);
            Triangle(p00, p11, p01, outward, color, out);
        }
    }
}

/// A point on a unit sphere around the shape's axes: `ring` from the south pole
/// (0) to the north pole (kRoundRings), `seg` around `up`.
Vector3 SpherePoint(Vector3 up, Vector3 side, Vector3 front, int ring, int seg) {
    const float lat = -kPi / 2 + kPi * static_cast<float>(ring) / kRoundRings;
    const float lon = 2 * kPi * static_cast<float>(seg) / kRoundSegments;
    return up * std::sin(lat) + (side * std::cos(lon) + front * std::sin(lon)) * std::cos(lat);
}

/// A sphere of `radius` cut at its equator: the northern cap is lifted by `lift`
/// along `up`, the southern one lowered by it, and (with a lift) a cylinder joins them.
void AppendRound(Vector3 center, Vector3 up, Vector3 side, Vector3 front, float radius, float lift,
                 Color color, std::vector<MeshVertex>& out) {
    const int eq = kRoundRings / 2;
    for (int ring = 0; ring < kRoundRings; ++ring) {
        // Both rings of a band belong to the same cap, so the equator is drawn twice.
        const Vector3 capCenter = center + up * (ring < eq ? -lift : lift);
        auto at = [&](int r, int seg) {
            return capCenter + SpherePoint(up, side, front, r, seg) * radius;
        };
        for (int seg = 0; seg < kRoundSegments; ++seg) {
            const int next = (seg + 1) % kRoundSegments;
            Vector3 a = at(ring, seg), b = at(ring, next), c = at(ring + 1, next),
                    d = at(ring + 1, seg);
            const Vector3 outward = (a + b + c + d) * 0.25f - capCenter;
            Triangle(a, b, c, outward, color, out);
            Triangle(a, c, d, outward, color, out);
        }
    }
    if (lift <= 0) return;
    for (int seg = 0; seg < kRoundSegments; ++seg) {
        const int next = (seg + 1) % kRoundSegments;
        const Vector3 da = SpherePoint(up, side, front, eq, seg) * radius;
        const Vector3 db = SpherePoint(up, side, front, eq, next) * radius;
        const Vector3 lo = center - up * lift, hi = center + up * lift;
        const Vector3 outward = (da + db) * 0.5f;
        Triangle(lo + da, lo + db, hi + db, outward, color, out);
        Triangle(lo + da, hi + db, hi + da, outward, color, out);
    }
}

Vector3 AnyPerpendicular(Vector3 v) {
    const Vector3 other = std::fabs(v.y) < 0.9f ? Vector3::up() : Vector3::right();
    return Vector3::Cross(v, other).normalized();
}

}  // namespace

void AppendShape(const WorldShape& shape, Color color, std::vector<MeshVertex>& out) {
    switch (shape.kind) {
        case ColliderKind::Box: AppendBox(shape, color, out); break;
        case ColliderKind::Sphere:
            AppendRound(shape.center, Vector3::up(), Vector3::right(), Vector3::forward(),
                        shape.radius(), 0.0f, color, out);
            break;
        case ColliderKind::Capsule: {
            const Vector3 up = shape.axis[0];
            const Vector3 side = AnyPerpendicular(up);
            AppendRound(shape.center, up, side, Vector3::Cross(up, side), shape.radius(),
                        shape.half.y, color, out);
            break;
        }
    }
}

}  // namespace host::desktop
