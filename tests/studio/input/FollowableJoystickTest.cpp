// The following stick: dead zone, deflection, follow, raw follow, glide, fingers.
#include <cmath>

#include "host/input/InputFeed.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "studio/input/JoystickFixture.h"

namespace studio_input_test {
namespace {

using host::Rect;

// Feeds made-up finger events to the stick and checks its output against worked pixel values. A
// Began inside the area and off the interface fixes the anchor and the finger; Moved events then
// turn the offset from the anchor into the direction, and Ended lets go. On the default screen 27
// px is the edge of the dead zone and 108 px full deflection, and beyond 1.43 x 108 = 154.44 px
// the anchor starts to follow. MakeStick's callback sets the options a test needs.
TEST_F(JoystickTest, ThresholdAndAreaComeFromTheScreenSize) {
    FollowableJoystick* s =
        MakeStick([](FollowableJoystick& j) { j.screenLimitations = Rect(0, 0, 0.5f, 1); });
    // By the sum shown below, 0.015 x (1728 + 108) = 27.54, cut to whole pixels.
    EXPECT_EQ(s->inputThreshold, 27);
    EXPECT_FLOAT_EQ(s->MaxDistance(), 108);
    // The area is given in parts of the screen and kept in pixels: 0.5 x 1920 = 960 wide, 1 x 1080
    // high.
    EXPECT_EQ(s->screenLimitations, Rect(0, 0, 960, 1080));

    host::InputFeed::ScreenSize(1280, 720);
    s->ChangeDragThreshold();
    EXPECT_EQ(s->inputThreshold, 18);  // 0.015 x (1152 + 72) = 18.36
}

struct DeflectionCase {
    const char* name;
    bool vectorCut;
    Vector2 offset;
    float horizontal, vertical;
};

class DeflectionTest : public JoystickTest, public ::testing::WithParamInterface<DeflectionCase> {};

TEST_P(DeflectionTest, OffsetFromTheAnchorGivesTheOutput) {
    const DeflectionCase& c = GetParam();
    FollowableJoystick* s = MakeStick([&](FollowableJoystick& j) { j.vectorCut = c.vectorCut; });
    Drag(c.offset);
    EXPECT_NEAR(s->Horizontal(), c.horizontal, 1e-3f);
    EXPECT_NEAR(s->Vertical(), c.vertical, 1e-3f);
    // Dead zone, cut and full deflection give exact values, not nearly-so.
    if (c.horizontal == 0 || std::abs(c.horizontal) == 1) {
        EXPECT_EQ(s->Horizontal(), c.horizontal);
    }
}

// Gives a diagonal offset 108 px long, about 76.4 px on each axis.
const float kDiag = 108.0f / std::sqrt(2.0f);
INSTANTIATE_TEST_SUITE_P(
    Cases, DeflectionTest,
    ::testing::Values(
        DeflectionCase{"InsideDeadZone", false, {26, 0}, 0, 0},
        DeflectionCase{"DeadZoneDiagonal", false, {19, 19}, 0, 0},
        DeflectionCase{"AtDeadZoneEdge", false, {27, 0}, 27 * 1.01f / 108, 0},
        DeflectionCase{"FullRight", false, {108, 0}, 1, 0},
        DeflectionCase{"FullLeft", false, {-108, 0}, -1, 0},
        DeflectionCase{"BeyondFullButNoFollow", false, {0, -150}, 0, -1},
        DeflectionCase{"Diagonal45", false, {kDiag, kDiag}, 0.714f, 0.714f},
        DeflectionCase{"DiagonalBeyondRange", false, {100, 100}, 0.714f, 0.714f},
        DeflectionCase{"CutSmallAxis", true, {26, 81}, 0, 81 * 1.01f / 108},
        DeflectionCase{"CutNegativeAxis", true, {-26, -81}, 0, -81 * 1.01f / 108},
        DeflectionCase{
            "NoCutWithoutVectorCut", false, {26, 81}, 26 * 1.01f / 108, 81 * 1.01f / 108}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, DeadZoneGivesExactZeroAfterALargerDeflection) {
    FollowableJoystick* s = MakeStick();
    Drag({80, 0});
    ASSERT_GT(s->Horizontal(), 0.7f);
    // This offset is 20.6 px long, inside the dead zone; the 0.75 from the drag must not linger.
    Touch(0, TouchPhase::Moved, kAnchor + Vector2(5, -20));
    EXPECT_EQ(s->InputDirection(), Vector2::zero());
    EXPECT_EQ(s->Horizontal(), 0.0f);
    EXPECT_EQ(s->Vertical(), 0.0f);
}

TEST_F(JoystickTest, BeganFrameMovesNothing) {
    FollowableJoystick* s = MakeStick();
    Touch(0, TouchPhase::Began, kAnchor);
    EXPECT_TRUE(s->IsActive());
    // Finger 0 is a valid id, which is why a free stick holds -1 and not 0.
    EXPECT_EQ(s->storedTouchId, 0);
    EXPECT_EQ(s->initialVector, kAnchor);
    EXPECT_EQ(s->InputDirection(), Vector2::zero());
    // Resting without stationary updates changes nothing either.
    Step();
    EXPECT_EQ(s->InputDirection(), Vector2::zero());
}

TEST_F(JoystickTest, AnchorFollowsAFingerHeldFarOut) {
    FollowableJoystick* s = MakeStick();
    Drag({200, 0});  // beyond 1.43 x 108 = 154.44
    EXPECT_TRUE(s->IsFollowing());
    // One follow step with a 1/60 s frame covers 6/60 of the way.
    EXPECT_NEAR(s->initialVector.x, kAnchor.x + 200 * 0.1f, 1e-3f);
    // The anchor has moved 20 px, which leaves the finger 180 px away, still past the 108 px of
    // full deflection.
    EXPECT_FLOAT_EQ(s->Horizontal(), 1.0f);
    // Each further moved event creeps closer while the finger stays far out.
    float before = s->initialVector.x;
    Touch(0, TouchPhase::Moved, kAnchor + Vector2(201, 0));
    EXPECT_GT(s->initialVector.x, before);
    EXPECT_TRUE(s->IsFollowing());
    // Back inside the follow distance: the anchor stays put.
    before = s->initialVector.x;
    // Measured from where the anchor has crept to, not from kAnchor: 60 px is inside 154.44, and
    // the anchor does not drift back.
    Touch(0, TouchPhase::Moved, Vector2(before + 60, kAnchor.y));
    EXPECT_FALSE(s->IsFollowing());
    EXPECT_FLOAT_EQ(s->initialVector.x, before);
}

TEST_F(JoystickTest, FollowRateUsesTheClampedFrameTime) {
    struct Case {
        bool clamped;
        double dt;
        float factor;
    };
    // One frame covers 6 x dt of the 300 px. Clamped, 0.005 s counts as 0.0111 s and moves the
    // anchor 19.98 px; unclamped it moves 9 px; 0.02 s lies above the lower bound and moves it 36
    // px.
    for (const Case& c : {Case{true, 0.005, 0.0111f * 6}, Case{false, 0.005, 0.005f * 6},
                          Case{true, 0.02, 0.02f * 6}}) {
        FollowableJoystick* s =
            MakeStick([&](FollowableJoystick& j) { j.allowClampedTime = c.clamped; });
        Touch(0, TouchPhase::Began, kAnchor, c.dt);
        Touch(0, TouchPhase::Moved, kAnchor + Vector2(0, 300), c.dt);
        EXPECT_NEAR(s->initialVector.y - kAnchor.y, 300 * c.factor, 1e-2f) << c.dt;
        Touch(0, TouchPhase::Ended, kAnchor, c.dt);
        host::Object::Destroy(s->gameObject());
        Step();
    }
}

TEST_F(JoystickTest, RawFollowReportsMovementSinceTheLastEvent) {
    for (bool stationary : {false, true}) {
        FollowableJoystick* s = MakeStick([&](FollowableJoystick& j) {
            j.rawFollow = true;
            j.allowStationaryUpdate = stationary;
        });
        Touch(0, TouchPhase::Began, kAnchor);
        Touch(0, TouchPhase::Moved, kAnchor + Vector2(54, 0));
        // A stick without rawFollow would read full deflection here, as the finger is 108 px from
        // where it went down.
        Touch(0, TouchPhase::Moved, kAnchor + Vector2(108, 0));
        // The anchor jumped to the previous drag point: 54 px of movement.
        EXPECT_NEAR(s->Horizontal(), 54 * 1.01f / 108, 1e-4f) << stationary;
        Step();  // the finger rests: a stationary event
        // With stationary updates the rest counts as an event with no movement, so the output
        // falls to 0; without them no event comes and the last value stands.
        if (stationary) {
            EXPECT_EQ(s->Horizontal(), 0.0f);
        } else {
            EXPECT_NEAR(s->Horizontal(), 54 * 1.01f / 108, 1e-4f);
        }
        Touch(0, TouchPhase::Ended, kAnchor + Vector2(108, 0));
        host::Object::Destroy(s->gameObject());
        Step();
    }
}

TEST_F(JoystickTest, ReleaseDropsAtOnceOrGlidesToExactZero) {
    FollowableJoystick* hard = MakeStick();
    Drag({108, 0});
    Touch(0, TouchPhase::Ended, kAnchor + Vector2(108, 0));
    EXPECT_FALSE(hard->IsActive());
    EXPECT_EQ(hard->storedTouchId, -1);
    EXPECT_EQ(hard->InputDirection(), Vector2::zero());
    host::Object::Destroy(hard->gameObject());
    Step();

    FollowableJoystick* s = MakeStick([](FollowableJoystick& j) { j.allowLiving = true; });
    Drag({108, 0});
    Touch(0, TouchPhase::Ended, kAnchor + Vector2(108, 0));
    EXPECT_TRUE(s->isLiving);
    EXPECT_FLOAT_EQ(s->Horizontal(), 1.0f);  // the glide starts with the next frame
    float last = s->Horizontal();
    int frames = 0;
    // The cap ends the test if the glide never does; the lower bound of 10 frames below tells a
    // glide from a sudden drop.
    while (s->isLiving && frames < 200) {
        Step();
        ++frames;
        EXPECT_LE(s->Horizontal(), last);
        last = s->Horizontal();
    }
    EXPECT_GT(frames, 10);
    EXPECT_FALSE(s->isLiving);
    EXPECT_EQ(s->InputDirection(), Vector2::zero());
    EXPECT_EQ(s->initialVector, Vector2::zero());
}

TEST_F(JoystickTest, ExternalGlideKeepsTheLastOutput) {
    FollowableJoystick* s = MakeStick([](FollowableJoystick& j) {
        j.allowLiving = true;
        j.handledExternal = true;
    });
    Drag({54, 0});
    Touch(0, TouchPhase::Ended, kAnchor + Vector2(54, 0));
    // For five frames the stick neither glides nor clears: 54 x 1.01 / 108 = 0.505 is still read,
    // so code that sets handledExternal has to bring it down itself.
    Step(5);
    EXPECT_FALSE(s->isLiving);
    EXPECT_NEAR(s->Horizontal(), 54 * 1.01f / 108, 1e-4f);
}

TEST_F(JoystickTest, OnlyTheTrackedFingerOfTheFirstTwoCounts) {
    FollowableJoystick* s = MakeStick();
    Touch(0, TouchPhase::Began, kAnchor);
    // A second finger, inside the area, is ignored while finger 0 is tracked.
    Touch(1, TouchPhase::Began, {900, 500});
    Touch(1, TouchPhase::Moved, {1000, 500});
    EXPECT_EQ(s->storedTouchId, 0);
    EXPECT_EQ(s->InputDirection(), Vector2::zero());
    // Finger 0 lifts; finger 1 began long ago, so it never takes the stick.
    Touch(0, TouchPhase::Ended, kAnchor);
    Touch(1, TouchPhase::Moved, {1100, 500});
    EXPECT_FALSE(s->IsActive());
    Touch(1, TouchPhase::Ended, {1100, 500});
    Step();

    // Two fingers rest; a third that begins is never read.
    Touch(4, TouchPhase::Began, {1700, 900});
    Touch(5, TouchPhase::Began, {1700, 100});
    // Made only after fingers 4 and 5 are down, and both lie right of x = 960, so neither can take
    // it. Finger 6 is inside the area but third in the list.
    FollowableJoystick* left =
        MakeStick([](FollowableJoystick& j) { j.screenLimitations = Rect(0, 0, 0.5f, 1); });
    Touch(6, TouchPhase::Began, kAnchor);
    Touch(6, TouchPhase::Moved, kAnchor + Vector2(108, 0));
    EXPECT_FALSE(left->IsActive());
    // The second finger is read: with finger 4 gone, finger 6 becomes touch 1.
    Touch(4, TouchPhase::Ended, {1700, 900});
    Step();
    // Finger 6 used up its Began while it was third, so it has to lift and a new finger must begin
    // in second place.
    Touch(6, TouchPhase::Ended, kAnchor);
    Step();
    Touch(7, TouchPhase::Began, kAnchor);
    Touch(7, TouchPhase::Moved, kAnchor + Vector2(108, 0));
    EXPECT_TRUE(left->IsActive());
    EXPECT_EQ(left->storedTouchId, 7);
    EXPECT_FLOAT_EQ(left->Horizontal(), 1.0f);
}

TEST_F(JoystickTest, TouchOutsideTheAreaNeverTakesTheStick) {
    FollowableJoystick* s =
        MakeStick([](FollowableJoystick& j) { j.screenLimitations = Rect(0, 0, 0.5f, 1); });
    Touch(0, TouchPhase::Began, {960, 300});  // right edge is outside
    Touch(0, TouchPhase::Moved, {500, 300});  // moving into the area later does not help
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(s->InputDirection(), Vector2::zero());
    Touch(0, TouchPhase::Ended, {500, 300});
    Touch(1, TouchPhase::Began, {0, 0});  // lower left corner is inside
    EXPECT_TRUE(s->IsActive());
}

TEST_F(JoystickTest, TouchOnAnInterfaceElementNeverTakesTheStick) {
    host::GameObject::Create("Events")->AddComponent<host::EventSystem>();
    host::GameObject* canvas = host::GameObject::Create("Canvas");
    canvas->AddComponent<host::Canvas>();
    host::GameObject* button = host::GameObject::Create("Button");
    button->transform()->SetParent(canvas->transform());
    auto* rect = button->AddComponent<host::RectTransform>();
    // Anchors and pivot at the lower left corner make the button cover 0 to 200 px both ways, so
    // (100, 100) hits it and (300, 300) misses.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {200, 200};
    button->AddComponent<host::Image>();
    FollowableJoystick* s = MakeStick();

    Touch(0, TouchPhase::Began, {100, 100});
    Touch(0, TouchPhase::Moved, {300, 300});  // off the element now, but the finger is spent
    EXPECT_FALSE(s->IsActive());
    Touch(0, TouchPhase::Ended, {300, 300});
    Touch(1, TouchPhase::Began, {300, 300});
    EXPECT_TRUE(s->IsActive());
}

TEST_F(JoystickTest, DisabledStickReadsZeroUntilANewTouch) {
    FollowableJoystick* s = MakeStick();
    Drag({108, 0});
    s->EnableJoystick(false);
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(s->Horizontal(), 0.0f);
    Touch(0, TouchPhase::Moved, kAnchor + Vector2(100, 0));
    Touch(1, TouchPhase::Began, kAnchor);
    EXPECT_FALSE(s->IsActive());  // frozen while disabled

    s->EnableJoystick(true);
    Touch(0, TouchPhase::Moved, kAnchor + Vector2(90, 0));
    EXPECT_EQ(s->Horizontal(), 0.0f);  // the old finger is not picked up again
    // Both old fingers must lift first: only the first two touches are read, and each of these has
    // spent its Began.
    Touch(0, TouchPhase::Ended, kAnchor);
    Touch(1, TouchPhase::Ended, kAnchor);
    Touch(2, TouchPhase::Began, kAnchor);
    Touch(2, TouchPhase::Moved, kAnchor + Vector2(-108, 0));
    EXPECT_FLOAT_EQ(s->Horizontal(), -1.0f);
}

TEST_F(JoystickTest, AbsoluteAxesReportTheSign) {
    FollowableJoystick* s = MakeStick([](FollowableJoystick& j) { j.absoluteAxes = true; });
    struct Case {
        float raw, reads;
    };
    for (Case c : {Case{0.02f, 1}, Case{-0.02f, -1}, Case{0, 0}, Case{0.9f, 1}}) {
        // Written straight into the stick, past the dead zone of the touch handling, so even 0.02
        // reads as 1, while 0 stays 0. HorizontalRaw skips the sign step.
        s->inputVector = Vector2(c.raw, c.raw);
        EXPECT_EQ(s->Horizontal(), c.reads) << c.raw;
        EXPECT_EQ(s->Vertical(), c.reads) << c.raw;
        EXPECT_EQ(s->HorizontalRaw(), c.raw);
    }
}

TEST_F(JoystickTest, VelocityExceedsOneBeyondFullDeflection) {
    FollowableJoystick* s = MakeStick();
    Drag({0, 140.4f});
    // 140.4 / 108 = 1.3, without the factor 1.01 and without the limit to 1. The offset stays
    // under 154.44 px, so the anchor does not follow and shorten it.
    EXPECT_NEAR(s->Velocity(), 1.3f, 1e-4f);
    EXPECT_FLOAT_EQ(s->Vertical(), 1.0f);
}

}  // namespace
}  // namespace studio_input_test
