/*
 * Sends rays and overlap spheres through the public Physics calls into small scenes whose answers
 * can be worked out by hand. Apart from the destroy test, nothing here runs a step, so the queries
 * must see new colliders and changed settings at once. Objects stand mostly along +Z, with the ray
 * starting at the origin.
 */
#include <algorithm>

#include "PhysicsFixture.h"

using namespace host;

namespace {

class RaycastTest : public physics_test::PhysicsTest {};

TEST_F(RaycastTest, ReportsFirstColliderWithPointNormalAndTransform) {
    // Created before the nearer box, so returning the first collider made would give the wrong
    // answer.
    Box("far", {0, 0, 10}, {2, 2, 2});
    BoxCollider* near = Box("near", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));  // direction need not be unit
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.transform, near->transform());
    // Distance is in world units, 5 - 1 = 4, although the direction has length 3; counted in
    // direction lengths it would be 1.33.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit.point, Vector3(0, 0, 4));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
}

TEST_F(RaycastTest, RayStartingInsideIgnoresThatColliderButFindsTheNext) {
    Box("room", {0, 0, 0}, {4, 4, 4});
    SphereCollider* ball = Sphere("ball", {0, 0, 5}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, ball);
    // Straight up there is only the room itself, and leaving a collider from inside is no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
}

TEST_F(RaycastTest, TriggersAreHit) {
    SphereCollider* trigger = Sphere("volume", {0, 0, 5}, 1, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, trigger);
}

TEST_F(RaycastTest, LayerTwoIsIgnoredByTheDefaultMaskOnly) {
    BoxCollider* hidden = Box("hidden", {0, 0, 5}, {1, 1, 1});
    hidden->gameObject()->SetLayer(Physics::IgnoreRaycastLayer);
    BoxCollider* behind = Box("behind", {0, 0, 8}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, behind);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.collider, hidden);
    behind->gameObject()->SetLayer(5);
    // The mask selects layer 0 alone. One box is now on layer 5 and the other still on the ignored
    // layer, so the ray passes both.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1 << 0));
}

TEST_F(RaycastTest, MaxDistanceEndsTheRay) {
    Box("wall", {0, 0, 10}, {2, 2, 2});
    // The near face is at 10 - 1 = 9, so the two limits lie just short of it and just past it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.99f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.01f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));  // no direction
}

TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    BoxCollider* a = Box("a", {0, 0, 5}, {1, 1, 1});
    a->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    a->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Active again before the destroy, so the last miss cannot come from the deactivation.
    a->gameObject()->SetActive(true);
    Object::Destroy(a->gameObject());
    // Object::Destroy() is deferred; the step lets the frame end and the object go.
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, RaycastAllIsSortedAndSkipsTheStartCollider) {
    // Encloses the ray's origin and so must not appear. The others are created as c, a, b to keep
    // creation order from passing for sorted order.
    Box("start", {0, 0, 0}, {1, 1, 1});
    Box("c", {0, 0, 9}, {1, 1, 1});
    Box("a", {0, 0, 3}, {1, 1, 1});
    Sphere("b", {0, 0, 6}, 0.5f, true);
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "a");
    EXPECT_EQ(hits[1].collider->name(), "b");
    EXPECT_EQ(hits[2].collider->name(), "c");
}

TEST_F(RaycastTest, OverlapSphereFindsTouchingCollidersByLayer) {
    // The near face is at 1.4 - 0.5 = 0.9, inside the radius of 1. The sphere above comes no
    // closer than 3 - 0.5 = 2.5.
    Box("touching", {1.4f, 0, 0}, {1, 1, 1});
    Sphere("apart", {0, 3, 0}, 0.5f);
    BoxCollider* masked = Box("masked", {-1.4f, 0, 0}, {1, 1, 1});
    masked->gameObject()->SetLayer(4);
    // The inverted bit admits every layer but 4, which leaves out `masked` although it touches.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1 << 4));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->name(), "touching");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), 2u);
}

}  // namespace
