/*
 * Checks the triangles AppendShape makes for box, sphere and capsule colliders. Two builders make
 * the shapes, and SurfaceGap works out from the shape alone how far a vertex lies from the true
 * surface. The test then goes triangle by triangle through position, normal and winding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/backend/desktop/ShapeMesh.h"
#include "host/math/Quaternion.h"

using namespace host;
using namespace host::desktop;

namespace {

WorldShape Box(Vector3 c, Vector3 half, Quaternion r) {
    WorldShape s;
    s.kind = ColliderKind::Box;
    s.center = c;
    s.axis[0] = r * Vector3::right();
    s.axis[1] = r * Vector3::up();
    s.axis[2] = r * Vector3::forward();
    s.half = half;
    return s;
}
// The capsule's direction goes into axis[0] and the other axes are left as they are. half.x is the
// radius and half.y half the length of the middle segment, passed as 0 for the sphere.
WorldShape Round(ColliderKind kind, Vector3 c, float radius, float halfSegment, Vector3 axis) {
    WorldShape s;
    s.kind = kind;
    s.center = c;
    s.axis[0] = axis.normalized();
    s.half = {radius, halfSegment, 0};
    return s;
}

/// Distance of a point from the shape's surface (0 on it).
float SurfaceGap(const WorldShape& s, Vector3 p) {
    if (s.kind == ColliderKind::Box) {
        Vector3 d = p - s.center;
        float out = 0, in = -1e9f;
        const float h[3] = {s.half.x, s.half.y, s.half.z};
        // e is how far the point lies beyond the faces on this axis, negative when between them.
        // Positive parts add up as squares for the outside distance, and the largest e gives the
        // depth when inside. With a half size of 2, a point 3 out on that axis and within the
        // others has e = 1 and a gap of 1.
        for (int i = 0; i < 3; ++i) {
            const float e = std::abs(Vector3::Dot(d, s.axis[i])) - h[i];
            out += std::max(e, 0.0f) * std::max(e, 0.0f);
            in = std::max(in, e);
        }
        return out > 0 ? std::sqrt(out) : -in;
    }
    Vector3 a = s.kind == ColliderKind::Capsule ? s.segmentA() : s.center;
    Vector3 b = s.kind == ColliderKind::Capsule ? s.segmentB() : s.center;
    Vector3 ab = b - a;
    // A sphere has both ends at its centre, so ab is zero and the division must be skipped; t = 0
    // then measures from the centre.
    float t = ab.sqrMagnitude() > 0
                  ? std::clamp(Vector3::Dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f)
                  : 0;
    return std::abs((p - (a + ab * t)).magnitude() - s.radius());
}

TEST(ShapeMesh, TrianglesLieOnTheShapeFaceOutwardAndWindTheSameWay) {
    const struct {
        const char* name;
        WorldShape shape;
        size_t triangles;
        float tolerance;  // flat facets cut inside round shapes a little
    } cases[] = {
        {"box", Box({1, 2, 3}, {2, 0.5f, 1}, Quaternion::Euler(10, 30, 0)), 12, 1e-4f},
        {"sphere", Round(ColliderKind::Sphere, {0, 1, 0}, 0.5f, 0, {1, 0, 0}),
         2 * kRoundRings * kRoundSegments, 0.03f},
        {"standing capsule", Round(ColliderKind::Capsule, {0, 1, 0}, 0.4f, 0.6f, {0, 1, 0}),
         2 * (kRoundRings + 1) * kRoundSegments, 0.03f},
        {"lying capsule", Round(ColliderKind::Capsule, {3, 0, -1}, 0.3f, 1.0f, {1, 0, 1}),
         2 * (kRoundRings + 1) * kRoundSegments, 0.03f},
    };
    for (const auto& c : cases) {
        std::vector<MeshVertex> v;
        v.push_back({});  // appending keeps what was there
        AppendShape(c.shape, {0.5f, 0.4f, 0.3f, 1}, v);
        // The vertex put in first must still be there, so the triangles start at index 1. A box
        // has 12 of them and so needs 1 + 36 = 37 vertices.
        ASSERT_EQ(v.size(), 1 + c.triangles * 3) << c.name;
        for (size_t i = 1; i < v.size(); i += 3) {
            const Vector3 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
            const Vector3 centroid = (a + b + d) * (1.0f / 3.0f);
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(SurfaceGap(c.shape, v[i + k].position), c.tolerance)
                    << c.name << " " << i;
            const Vector3 cross = Vector3::Cross(b - a, d - a);
            // With next to no area, the cross product has no usable direction to compare.
            if (cross.magnitude() < 1e-8f) continue;  // the slivers at the poles
            // The normal points away from the inside (the axis for round shapes).
            Vector3 inside = c.shape.center;
            if (c.shape.kind == ColliderKind::Capsule) {
                const Vector3 ab = c.shape.segmentB() - c.shape.segmentA();
                float t =
                    std::clamp(Vector3::Dot(centroid - c.shape.segmentA(), ab) / ab.sqrMagnitude(),
                               0.0f, 1.0f);
                inside = c.shape.segmentA() + ab * t;
            }
            EXPECT_GT(Vector3::Dot(v[i].normal, centroid - inside), 0) << c.name << " " << i;
            EXPECT_NEAR(v[i].normal.magnitude(), 1, 1e-4f) << c.name;
            // The corners in the order a, b, d must turn so that the cross product agrees with the
            // normal; swapping two of them would flip its sign.
            EXPECT_GT(Vector3::Dot(cross, v[i].normal), 0) << c.name << " winding " << i;
        }
    }
}

}  // namespace
