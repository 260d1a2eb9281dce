// The stick registry, the look dampening and the drag threshold.
#include "host/input/InputFeed.h"
#include "host/ui/EventSystem.h"
#include "studio/input/DragThresholdManipulation.h"
#include "studio/input/InputDampening.h"
#include "studio/input/InputManager.h"
#include "studio/input/JoystickFixture.h"

namespace studio_input_test {
namespace {

using Kestrune::InputSystem::InputDampening;
using Kestrune::InputSystem::InputManager;

// Drives sticks, their registry, the look dampening and the drag threshold through real engine
// frames and checks the values they settle on. A stick joins whichever manager is
// InputManager::Instance when it wakes, so tests that count registrations make the manager first.
// Finger events reach a stick on a stepped frame, and the dampened look is then refreshed by a
// direct call with a speed. Instance is static and outlives each test's engine, so it is cleared
// after every test.
class ManagerTest : public JoystickTest {
protected:
    void TearDown() override { InputManager::Instance.reset(); }

    InputManager* MakeManager(bool persistent) {
        // The batch holds back waking until isPersistant is set, because the flag decides whether
        // the new manager replaces the current one.
        engine.BeginBatch();
        auto* m = host::GameObject::Create("Input")->AddComponent<InputManager>();
        m->isPersistant = persistent;
        engine.EndBatch();
        return m;
    }
    /// The look control: a stick wrapped by dampening, both on one object.
    InputDampening* MakeLook(bool velocity = false, bool follow = false) {
        FollowableJoystick* stick = MakeStick();
        auto* d = stick->gameObject()->AddComponent<InputDampening>();
        d->joystick = stick;
        d->allowVelocity = velocity;
        d->additionalFollow = follow;
        return d;
    }
};

TEST_F(ManagerTest, SecondManagerTakesOverUnlessPersistent) {
    InputManager* first = MakeManager(false);
    FollowableJoystick* early = MakeStick();
    ASSERT_EQ(first->joysticks.size(), 1u);

    InputManager* inert = MakeManager(true);
    EXPECT_EQ(InputManager::Instance.get(), first);
    EXPECT_TRUE(inert->joysticks.empty());

    InputManager* second = MakeManager(false);
    EXPECT_EQ(InputManager::Instance.get(), second);
    FollowableJoystick* late = MakeStick();
    // A takeover hands nothing over: early stays in the first manager's list, and only sticks made
    // afterwards join the second.
    EXPECT_EQ(first->joysticks, std::vector<Kestrune::InputSystem::BaseJoystickScript*>{early});
    EXPECT_EQ(second->joysticks, std::vector<Kestrune::InputSystem::BaseJoystickScript*>{late});

    // Disabling a stick unregisters it from the current manager only.
    early->SetEnabled(false);
    EXPECT_EQ(first->joysticks.size(), 1u);
    late->SetEnabled(false);
    EXPECT_TRUE(second->joysticks.empty());
}

TEST_F(ManagerTest, UnregisterRemovesTheFirstOccurrence) {
    InputManager* m = MakeManager(false);
    FollowableJoystick* a = MakeStick();
    FollowableJoystick* b = MakeStick();
    // Registering does not check for duplicates, so a second entry for the same stick is appended.
    m->RegisterJoystick(a);
    ASSERT_EQ(m->joysticks.size(), 3u);  // a, b, a
    m->UnregisterJoystick(a);
    EXPECT_EQ(m->joysticks, (std::vector<Kestrune::InputSystem::BaseJoystickScript*>{b, a}));
}

TEST_F(ManagerTest, DisablingAllSticksZeroesThemUntilANewTouch) {
    InputManager* m = MakeManager(false);
    FollowableJoystick* walk =
        MakeStick([](FollowableJoystick& j) { j.screenLimitations = host::Rect(0, 0, 0.5f, 1); });
    InputDampening* look = MakeLook();
    // These limits are in pixels, the right half of the screen, so the finger at x 1400 drives the
    // look and the one at x 400 drives walk.
    look->joystick->screenLimitations = host::Rect(960, 0, 960, 1080);
    // Two sticks give three entries because the dampening registers itself beside the stick it
    // wraps.
    ASSERT_EQ(m->joysticks.size(), 3u);

    Touch(0, TouchPhase::Began, kAnchor);
    Touch(1, TouchPhase::Began, {1400, 300});
    // Fed without a step, so this move and the next one are seen in the same frame.
    host::InputFeed::Touch(0, TouchPhase::Moved, kAnchor + Vector2(108, 0));
    Touch(1, TouchPhase::Moved, {1400, 408});
    look->UpdateMovingVector(10);
    ASSERT_FLOAT_EQ(walk->Horizontal(), 1);
    ASSERT_FLOAT_EQ(look->Vertical(), 10);

    m->EnableJoysticks(false);
    EXPECT_EQ(walk->Horizontal(), 0.0f);
    EXPECT_EQ(look->Vertical(), 0.0f);
    EXPECT_EQ(look->joystick->Vertical(), 0.0f);
    // With the sticks disabled, an update must leave the look at zero rather than bring back the
    // old value.
    look->UpdateMovingVector(10);
    EXPECT_EQ(look->Vertical(), 0.0f);

    m->EnableJoysticks(true);
    // Finger 0 never lifted, but its touch began before the disabling; a move alone must not
    // resume the drag.
    Touch(0, TouchPhase::Moved, kAnchor + Vector2(100, 0));
    look->UpdateMovingVector(10);
    EXPECT_EQ(walk->Horizontal(), 0.0f);
    EXPECT_EQ(look->Vertical(), 0.0f);
}

TEST_F(ManagerTest, DampeningScalesTheStickOutput) {
    struct Case {
        const char* name;
        bool velocity;
        Vector2 offset;
        float horizontal, vertical;
    };
    const float speed = 7;
    // 140.4 px is 1.3 times full deflection: kept with velocity, capped at 1 without. Half
    // deflection carries a 1.01 factor, 54 * 1.01 / 108 = 0.505, while full deflection and beyond
    // do not show it. The dead zone case is about 21.2 px long, under the 27 px limit.
    for (const Case& c : {
             Case{"FullDeflection", false, {108, 0}, speed, 0},
             Case{"FullDeflectionWithVelocity", true, {0, -108}, 0, -speed},
             Case{"BeyondFullWithVelocity", true, {0, 140.4f}, 0, 1.3f * speed},
             Case{"BeyondFullWithoutVelocity", false, {0, 140.4f}, 0, speed},
             Case{"HalfWithVelocity", true, {54, 0}, 54 * 1.01f / 108 * speed, 0},
             Case{"DeadZone", true, {15, -15}, 0, 0},
         }) {
        InputDampening* look = MakeLook(c.velocity);
        Drag(c.offset);
        // This call also refreshes the values read below; no separate UpdateMovingVector is
        // needed.
        EXPECT_EQ(look->GetMovingVector(speed).y, 0.0f);
        EXPECT_NEAR(look->Horizontal(), c.horizontal, 1e-3f) << c.name;
        EXPECT_NEAR(look->Vertical(), c.vertical, 1e-3f) << c.name;
        // An idle axis has to be exactly zero, which the tolerance above would not prove.
        if (c.horizontal == 0) {
            EXPECT_EQ(look->Horizontal(), 0.0f) << c.name;
        }
        // Lifting finger 0 and removing the look lets the next case begin with a fresh touch and a
        // single stick.
        Touch(0, TouchPhase::Ended, kAnchor);
        host::Object::Destroy(look->gameObject());
        Step();
    }
}

TEST_F(ManagerTest, ReleasedLookDecaysGeometrically) {
    InputDampening* look = MakeLook();
    Drag({108, 0});
    look->UpdateMovingVector(1);
    Touch(0, TouchPhase::Ended, kAnchor + Vector2(108, 0));
    float expected = 1;
    for (int i = 0; i < 5; ++i) {
        // The loop steps no frames, so the 0.92 factor applies per call: five calls leave 0.92^5,
        // about 0.6591.
        look->UpdateMovingVector(1);
        expected *= 0.92f;
        EXPECT_FLOAT_EQ(look->Horizontal(), expected) << i;
    }
    EXPECT_NEAR(look->Horizontal(), 0.6591f, 1e-4f);
}

TEST_F(ManagerTest, AdditionalFollowPullsTheAnchor) {
    InputDampening* look = MakeLook(false, true);
    Drag({108, 0});
    // 108 px is short of the 154.44 px where the stick itself starts to follow, so any later shift
    // of the anchor comes from the dampening.
    const float before = look->joystick->initialVector.x;
    look->UpdateMovingVector(1);
    // 15 x (1/60 x 6) is more than the whole way: the anchor reaches the finger.
    EXPECT_FLOAT_EQ(look->joystick->initialVector.x, before + 108);
    // The output is taken after the anchor has moved, so the offset is already zero within the
    // same call.
    EXPECT_EQ(look->Horizontal(), 0.0f);
}

TEST_F(ManagerTest, DragThresholdIsAShareOfTheScreen) {
    struct Case {
        int w, h;
        int32_t threshold;
    };
    // Turning 1920x1080 on its side raises the threshold from 52 to 82, so height weighs more than
    // width.
    for (Case c : {Case{1920, 1080, 52}, Case{1280, 720, 34}, Case{1080, 1920, 82}}) {
        host::InputFeed::ScreenSize(c.w, c.h);
        host::GameObject* go = host::GameObject::Create("Events");
        auto* events = go->AddComponent<host::EventSystem>();
        go->AddComponent<Kestrune::Helpers::Advanced::DragThresholdManipulation>();
        Step();
        EXPECT_EQ(events->pixelDragThreshold, c.threshold) << c.w << "x" << c.h;
        host::Object::Destroy(go);
        Step();
    }
    Kestrune::Helpers::Advanced::DragThresholdManipulation none;
    none.ChangeDragThreshold(nullptr);  // no event system: nothing to do
}

}  // namespace
}  // namespace studio_input_test
