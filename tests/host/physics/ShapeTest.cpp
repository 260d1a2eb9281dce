// Exact shape tests: every query and contact is built on these.
#include <gtest/gtest.h>

#include <cmath>

#include "host/physics/WorldShape.h"

using namespace host;

namespace {

// `half` holds half the edge lengths. The axes keep their WorldShape defaults, which the tests
// take to be the world axes, until a test overwrites them.
WorldShape MakeBox(Vector3 c, Vector3 half) {
    WorldShape s;
    s.kind = ColliderKind::Box;
    s.center = c;
    s.half = half;
    return s;
}
WorldShape MakeSphere(Vector3 c, float r) {
    WorldShape s;
    s.kind = ColliderKind::Sphere;
    s.center = c;
    s.half = {r, 0, 0};
    return s;
}
// The direction goes into axis[0], half.x is the radius and half.y is half the middle segment
// without the caps. Radius 0.5 with half segment 1 therefore makes a capsule 3 units long.
WorldShape MakeCapsule(Vector3 c, Vector3 axis, float r, float halfSegment) {
    WorldShape s;
    s.kind = ColliderKind::Capsule;
    s.center = c;
    s.axis[0] = axis.normalized();
    s.half = {r, halfSegment, 0};
    return s;
}

TEST(ShapeTest, RayHitsEachShapeAtItsSurfaceWithOutwardNormal) {
    struct Case {
        const char* what;
        WorldShape shape;
        float distance;
        Vector3 normal;
    };
    // Expected distances are centre minus reach towards the ray: 5 - 1 for the box, 5 - 2 for the
    // sphere, 5 - 0.5 for the capsule's side and 5 - 1 - 0.5 for its end.
    const Case cases[] = {
        {"box", MakeBox({0, 0, 5}, {1, 1, 1}), 4.0f, {0, 0, -1}},
        {"sphere", MakeSphere({0, 0, 5}, 2), 3.0f, {0, 0, -1}},
        {"capsule side", MakeCapsule({0, 0, 5}, {0, 1, 0}, 0.5f, 1), 4.5f, {0, 0, -1}},
        {"capsule end", MakeCapsule({0, 0, 5}, {0, 0, 1}, 0.5f, 1), 3.5f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        float t = 0;
        Vector3 n;
        ASSERT_TRUE(shapes::Raycast(c.shape, {0, 0, 0}, {0, 0, 1}, 100, t, n)) << c.what;
        EXPECT_NEAR(t, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(Vector3::Distance(n, c.normal), 0, 1e-4f) << c.what;
        EXPECT_FALSE(shapes::Raycast(c.shape, {0, 0, 0}, {0, 0, 1}, c.distance - 0.01f, t, n))
            << c.what << ": beyond max distance";
        EXPECT_FALSE(shapes::Raycast(c.shape, {0, 0, 0}, {0, 0, -1}, 100, t, n))
            << c.what << ": pointing away";
        // A ray that starts inside a shape does not hit it, not even on the way out; the scene
        // queries depend on this to skip the collider they start in.
        EXPECT_FALSE(shapes::Raycast(c.shape, c.shape.center, {0, 0, 1}, 100, t, n))
            << c.what << ": from inside";
    }
}

TEST(ShapeTest, RotatedBoxHitOnItsSlantedFace) {
    WorldShape box = MakeBox({0, 0, 5}, {1, 1, 1});
    float s = std::sqrt(0.5f);
    // The two turned axes stay unit length and at right angles to each other and to the untouched
    // Y axis, as box axes must.
    box.axis[0] = {s, 0, -s};  // turned 45 degrees about Y
    box.axis[2] = {s, 0, s};
    float t = 0;
    Vector3 n;
    ASSERT_TRUE(shapes::Raycast(box, {0, 0, 0}, {0, 0, 1}, 100, t, n));
    // Half the diagonal of a 2 x 2 square is 1.414, so the hit comes at about 3.586. The normal is
    // left unchecked because two faces meet at that edge.
    EXPECT_NEAR(t, 5.0f - std::sqrt(2.0f), 1e-4f);  // the edge points at the ray
}

TEST(ShapeTest, OverlapOfEveryPairJustTouchingAndJustApart) {
    // Each pair is placed with a gap of `gap` along X between their surfaces.
    auto place = [](float gap) {
        // The slanted capsule reaches 1 * 0.707 + 0.5 = 1.207 along X; with the box's 0.5 that
        // makes 1.707. The box is 4 tall each way so that the capsule's raised end meets a face
        // and not an edge.
        return std::vector<std::pair<WorldShape, WorldShape>>{
            {MakeSphere({0, 0, 0}, 1), MakeSphere({2 + gap, 0, 0}, 1)},
            {MakeSphere({0, 0, 0}, 1), MakeBox({2 + gap, 0, 0}, {1, 1, 1})},
            {MakeSphere({0, 0, 0}, 1), MakeCapsule({2 + gap, 0, 0}, {0, 1, 0}, 1, 1)},
            {MakeCapsule({0, 0, 0}, {0, 1, 0}, 1, 2),
             MakeCapsule({2 + gap, 0, 0}, {0, 0, 1}, 1, 2)},
            {MakeCapsule({0, 0, 0}, {1, 1, 0}, 0.5f, 1),
             MakeBox({1.707f + gap, 0, 0}, {0.5f, 4, 4})},
            {MakeBox({0, 0, 0}, {1, 1, 1}), MakeBox({2 + gap, 0.5f, 0}, {1, 1, 1})},
        };
    };
    // A gap of -0.02 sinks the surfaces slightly into each other. Both argument orders are tried
    // because the answer must not depend on which kind comes first.
    for (auto& [a, b] : place(-0.02f)) {
        EXPECT_TRUE(shapes::Overlap(a, b)) << int(a.kind) << "-" << int(b.kind);
        EXPECT_TRUE(shapes::Overlap(b, a)) << int(b.kind) << "-" << int(a.kind);
    }
    for (auto& [a, b] : place(0.02f)) {
        EXPECT_FALSE(shapes::Overlap(a, b)) << int(a.kind) << "-" << int(b.kind);
        EXPECT_FALSE(shapes::Overlap(b, a)) << int(b.kind) << "-" << int(a.kind);
    }
}

TEST(ShapeTest, TurnedBoxAgainstCornerOfAnother) {
    WorldShape a = MakeBox({0, 0, 0}, {1, 1, 1});
    // The centres are 2.3 * 1.414 = 3.25 apart along the diagonal, and the turned face is 1
    // nearer. Along X and Y the boxes do overlap, as `b` begins at 2.3 - 1.414 = 0.89, so only the
    // turned box's own axis can separate them.
    WorldShape b = MakeBox({2.3f, 2.3f, 0}, {1, 1, 1});
    float s = std::sqrt(0.5f);
    b.axis[0] = {s, s, 0};
    b.axis[1] = {-s, s, 0};
    // Along the diagonal the turned box's face is 2.25 away, the corner of `a` 1.41.
    EXPECT_FALSE(shapes::Overlap(a, b));
    // Now the face is 1.6 * 1.414 - 1 = 1.26 away, nearer than the corner at 1.41.
    b.center = {1.6f, 1.6f, 0};
    EXPECT_TRUE(shapes::Overlap(a, b));
}

}  // namespace
