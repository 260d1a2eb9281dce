/*
 * Walks a capsule-shaped character over boxes and checks where its feet end up. The fixture lays a
 * floor with its top at y = 0 and starts the walker 1.2 above it, so the tests begin by standing
 * still for some frames until it has landed. Movement goes through Walk, which pairs one
 * SimpleMove with one Step.
 */
#include "PhysicsFixture.h"

using namespace host;

namespace {

class CharacterControllerTest : public physics_test::PhysicsTest {
protected:
    void SetUp() override {
        Box("floor", {0, -0.5f, 0}, {40, 1, 40});
        GameObject* go = GameObject::Create("walker");
        go->transform()->SetPosition({0, 1.2f, 0});
        walker = go->AddComponent<CharacterController>();
        walker->SetHeight(2.0f);
        walker->SetRadius(0.4f);
        walker->SetCenter({0, 1, 0});  // pivot at the feet
    }
    // Walks with `speed` for `frames` frames of 1/60 s.
    void Walk(Vector3 speed, int frames) {
        // The speed is per second and has to be given again each frame: 60 frames at 2 move the
        // walker 2 units. A zero speed still lets it fall, which the tests use to settle it.
        for (int i = 0; i < frames; ++i) {
            walker->SimpleMove(speed);
            Step();
        }
    }
    Vector3 feet() const { return walker->transform()->position(); }

    CharacterController* walker = nullptr;
};

TEST_F(CharacterControllerTest, SimpleMoveFallsToTheGroundAndStaysOnIt) {
    Walk({0, 0, 0}, 60);
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.01f);
    Walk({0, 0, 2}, 60);  // a second at 2 units per second
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.01f);
    EXPECT_NEAR(feet().z, 2.0f, 0.05f);
}

TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Box("wall", {0, 1.5f, 3}, {10, 3, 0.1f});
    Walk({0, 0, 0}, 30);
    // Two seconds at 1 along x would cover 2 units in the open, so more than 1.5 shows that the
    // wall stops only the part of the motion pointing into it.
    Walk({1, 0, 4}, 120);
    EXPECT_NEAR(feet().z, 3.0f - 0.05f - 0.4f, 0.02f);  // touching the wall's near face
    EXPECT_GT(feet().x, 1.5f);                          // slid sideways
    EXPECT_TRUE(HasFlag(walker->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(walker->isGrounded());
}

TEST_F(CharacterControllerTest, ClimbsAStepBelowStepOffsetOnly) {
    walker->SetStepOffset(0.3f);
    // The tops are at 0.1 + 0.1 = 0.2 and 0.25 + 0.25 = 0.5, either side of the 0.3 offset. Both
    // steps begin at z = 2, and a second at speed 3 would end at z = 3, well onto them.
    Box("low step", {-3, 0.1f, 4}, {2, 0.2f, 4});
    Box("high step", {3, 0.25f, 4}, {2, 0.5f, 4});
    Walk({0, 0, 0}, 30);
    walker->transform()->SetPosition({-3, 0, 0});
    Walk({0, 0, 3}, 60);
    EXPECT_NEAR(feet().y, 0.2f, 0.02f) << "on the low step";
    walker->transform()->SetPosition({3, 0, 0});
    Walk({0, 0, 0}, 10);
    Walk({0, 0, 3}, 60);
    EXPECT_NEAR(feet().y, 0.0f, 0.02f) << "stopped by the high step";
    // The step's face is at z = 2 and the capsule's radius is 0.4, so the centre stops near 1.6.
    EXPECT_LT(feet().z, 2.0f - 0.4f + 0.01f);
}

TEST_F(CharacterControllerTest, TriggersDoNotBlock) {
    // The volume spans z from 1.5 to 2.5 right across the way; a solid box there would hold the
    // walker at about 1.1.
    Box("volume", {0, 1, 2}, {4, 2, 1}, true);
    Walk({0, 0, 0}, 30);
    Walk({0, 0, 3}, 60);
    EXPECT_NEAR(feet().z, 3.0f, 0.05f);
}

}  // namespace
