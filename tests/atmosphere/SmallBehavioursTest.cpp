// The small object behaviours: spinner, facing, zone swaps, follow camera, mover,
// bring-to-front.
#include "atmosphere/AttachCamera.h"
#include "atmosphere/BringToFront.h"
#include "atmosphere/HardLookAt.h"
#include "atmosphere/MovementScript.h"
#include "atmosphere/RotateMe.h"
#include "atmosphere/VisibleHandler.h"
#include "flow/Game.h"
#include "host/input/InputFeed.h"
#include "host/physics/CharacterController.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

using SmallBehavioursTest = testing_support::EngineTest;

TEST_F(SmallBehavioursTest, RotateMeTurnsAQuarterPerSecondAtAnyFrameRate) {
    for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
        // Every rate gets its own fan, so each pass measures one object from its own starting
        // angle.
        auto* r = GameObject::Create("Fan")->AddComponent<RotateMe>();
        r->speed = 90;
        Step(1, dt);  // Start; the first frame turns too
        // Read after the starting frame, whose turn is then not counted. At 30 frames a second
        // that frame turns 90 / 30 = 3 degrees, so the measured second runs from 3 to 93, far from
        // the wrap at 360 that would break the subtraction.
        const float before = r->transform()->eulerAngles().y;
        StepSeconds(1.0, dt);
        // Half a degree is less than one frame's turn even at 144 frames a second (90 / 144 =
        // 0.625), so one frame too many or too few fails at each rate.
        EXPECT_NEAR(r->transform()->eulerAngles().y - before, 90.0f, 0.5f) << dt;
    }
}

TEST_F(SmallBehavioursTest, HardLookAtFacesThePlayerThenTurnsFurther) {
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition({10, 0, 0});
    Game::player = player->transform();
    auto* portrait = GameObject::Create("Portrait")->AddComponent<HardLookAt>();
    Step();
    EXPECT_NEAR(portrait->transform()->forward().x, 1.0f, 1e-4f);
    // The extra rotation goes on top of the facing: half a turn about y takes forward from +x to
    // -x.
    portrait->lookRot = {0, 180, 0};
    Step();
    EXPECT_NEAR(portrait->transform()->forward().x, -1.0f, 1e-4f);
    Game::player = nullptr;
}

TEST_F(SmallBehavioursTest, VisibleHandlerSwapsWhenBothHalvesArrived) {
    auto* v = GameObject::Create("Zones")->AddComponent<VisibleHandler>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* both = GameObject::Create("Both");
    a->SetActive(false);
    // Exited starts true: the first zone entered swaps at once.
    v->toEnable = {a, both};
    v->toDisable = {b, both};
    v->ChangeTheVisables(true, false);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(both->activeSelf());  // in both lists: ends active
    EXPECT_TRUE(v->toEnable.empty() && v->toDisable.empty());

    v->toEnable = {b};
    v->toDisable = {a};
    // The first swap used up the initial exited flag, so entering alone changes nothing; the flags
    // add up over calls, and (false, true) completes the pair.
    v->ChangeTheVisables(true, false);  // entered the next zone, not yet left this one
    EXPECT_FALSE(b->activeSelf());
    v->ChangeTheVisables(false, true);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(a->activeSelf());

    v->toEnable = {a};
    // Pending lists are dropped and the flags return to their starting values, so the next zone
    // entered swaps at once again.
    v->ResetDueToLoad();
    EXPECT_TRUE(v->toEnable.empty());
    EXPECT_FALSE(v->entered());
    EXPECT_TRUE(v->exited());
}

TEST_F(SmallBehavioursTest, AttachCameraFollowsWithWorldOffsetAndIdlesWithoutTarget) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({3, 0, 3});
    target->transform()->SetEulerAngles({0, 90, 0});
    auto* idle = GameObject::Create("Idle")->AddComponent<AttachCamera>();
    auto* cam = GameObject::Create("Cam")->AddComponent<AttachCamera>();
    cam->target = target->transform();
    StepSeconds(0.1);
    // The offset (0, 5, -5) is added in world axes. Turned with the target's 90 degrees it would
    // give (-2, 5, 3) instead.
    EXPECT_EQ(cam->transform()->position(), Vector3(3, 5, -2));
    EXPECT_NEAR(cam->transform()->forward().y, -0.7071f, 1e-3f);
    EXPECT_EQ(idle->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(SmallBehavioursTest, MovementScriptWalksWithTheDefaultAxes) {
    GameObject* walker = GameObject::Create("Walker");
    walker->AddComponent<CharacterController>();
    walker->AddComponent<MovementScript>()->speed = 4;
    InputFeed::Axis("Horizontal", 1.0f);
    InputFeed::Axis("Vertical", -0.5f);
    StepSeconds(1.0);
    EXPECT_NEAR(walker->transform()->position().x, 4.0f, 0.2f);
    EXPECT_NEAR(walker->transform()->position().z, -2.0f, 0.1f);
    EXPECT_LT(walker->transform()->position().y, -0.5f);  // nothing below: gravity pulls
    InputFeed::Axis("Horizontal", 0.0f);
    InputFeed::Axis("Vertical", 0.0f);
}

TEST_F(SmallBehavioursTest, BringToFrontGoesLastWhenEnabled) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* first = engine.CreateObject("First", panel->transform());
    engine.CreateObject("Second", panel->transform());
    first->AddComponent<BringToFront>();
    // Adding the component to an active object enables it at once, so no Step is needed.
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);
    engine.CreateObject("Third", panel->transform());
    first->SetActive(false);
    first->SetActive(true);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 2);
}

}  // namespace
