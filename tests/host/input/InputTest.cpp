/*
 * Checks how events fed between frames become the state that game code reads. InputFeed takes
 * keys, buttons, axes, touches, pointer positions and acceleration, the next Step brings them in,
 * and Input then answers for that frame. Down and up edges last one frame, while held keys and fed
 * axis values stay until something new is fed. Screen size and device capabilities skip the wait
 * and change at once.
 */
#include "host/input/Input.h"
#include "host/input/InputFeed.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, KeyDownAndUpLastOnlyTheFrameOfTheChange) {
    InputFeed::Key(KeyCode::Escape, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "fed input waits for the next frame";
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    InputFeed::Key(KeyCode::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, APressAndReleaseBetweenFramesStillShowsBothEdges) {
    InputFeed::MouseButton(0, true);
    // Both changes fall into one frame, which ends with the button up; comparing only the states
    // at the ends of frames would lose the click.
    InputFeed::MouseButton(0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(InputTest, ButtonsAndAxesByName) {
    EXPECT_TRUE(InputFeed::Button("A", true));
    // The feed refuses an unknown button name, but takes an out-of-range axis value and limits it:
    // -3 is read as -1.
    EXPECT_FALSE(InputFeed::Button("Z", true));
    EXPECT_TRUE(InputFeed::Axis("hori1", 0.7f));
    EXPECT_TRUE(InputFeed::Axis("verti2", -3.0f));
    Step();
    EXPECT_TRUE(Input::GetButtonDown("A"));
    EXPECT_FLOAT_EQ(Input::GetAxis("hori1"), 0.7f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("verti2"), -1.0f) << "clamped to -1..1";
    EXPECT_FLOAT_EQ(Input::GetAxis("hori2"), 0.0f);
    Step();
    EXPECT_FALSE(Input::GetButtonDown("A"));
    EXPECT_TRUE(Input::GetButton("A"));
    EXPECT_FLOAT_EQ(Input::GetAxis("hori1"), 0.7f) << "an axis holds its value";
}

TEST_F(InputTest, WalkingAxesFallBackToTheKeyboard) {
    InputFeed::Key(KeyCode::LeftArrow, true);
    InputFeed::Key(KeyCode::W, true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // The arrow key is still held and would give -1; the fed 0.25 must replace it, not add to it.
    InputFeed::Axis("Horizontal", 0.25f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.25f) << "a fed value wins over keys";
}

TEST_F(InputTest, UnknownNamesLogOnceAndReadNothing) {
    LogCapture log;
    // Reads the same two names three times: each must be reported once, not once per read.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::GetAxis("hori3"), 0.0f);
        EXPECT_FALSE(Input::GetButtonDown("Fire9"));
    }
    EXPECT_EQ(log.Count("Input Axis hori3 is not setup."), 1);
    EXPECT_EQ(log.Count("Input Button Fire9 is not setup."), 1);
}

TEST_F(InputTest, TouchPhasesEvolveAcrossFrames) {
    struct Frame {
        const char* feed;  // what is fed before the frame
        int count;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // One row per frame, each building on the one before. The delta is the way since the previous
    // frame: (130, 190) - (100, 200) = (30, -10), then 135 - 130 = 5 on the ended frame. In the
    // last row only the count is checked.
    const Frame frames[] = {
        {"began", 1, TouchPhase::Began, {100, 200}, {0, 0}},
        {"", 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {"moved", 1, TouchPhase::Moved, {130, 190}, {30, -10}},
        {"", 1, TouchPhase::Stationary, {130, 190}, {0, 0}},
        {"ended", 1, TouchPhase::Ended, {135, 190}, {5, 0}},
        {"", 0, TouchPhase::Began, {}, {}},
    };
    for (const Frame& f : frames) {
        std::string feed = f.feed;
        if (feed == "began") InputFeed::Touch(3, TouchPhase::Began, {100, 200});
        if (feed == "moved") InputFeed::Touch(3, TouchPhase::Moved, {130, 190});
        if (feed == "ended") InputFeed::Touch(3, TouchPhase::Ended, {135, 190});
        Step();
        SCOPED_TRACE(std::string("after feeding '") + f.feed + "'");
        ASSERT_EQ(Input::touchCount(), f.count);
        if (f.count == 0) continue;
        // Touches are read by index, not by finger: finger 3 is the only touch and sits at 0.
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, f.phase);
        EXPECT_EQ(t.position, f.position);
        EXPECT_EQ(t.deltaPosition, f.delta);
    }
}

TEST_F(InputTest, ATouchThatBeginsAndEndsBetweenFramesShowsBothPhases) {
    InputFeed::Touch(0, TouchPhase::Began, {10, 10});
    InputFeed::Touch(1, TouchPhase::Began, {50, 50});
    InputFeed::Touch(0, TouchPhase::Ended, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The end of finger 0 was held back so that its beginning could be seen; it is reported now,
    // and the finger drops out one frame later, which moves finger 1 to index 0.
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, MovesWithoutABeganFingerAreIgnored) {
    InputFeed::Touch(5, TouchPhase::Moved, {1, 1});
    InputFeed::Touch(5, TouchPhase::Ended, {1, 1});
    Step(2);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScreenAndDeviceFacts) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_TRUE(SystemInfo::supportsAccelerometer());
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
    InputFeed::ScreenSize(800, 600);
    InputFeed::Capabilities(false, true);
    InputFeed::Acceleration({0.5f, -0.5f, 0});
    EXPECT_EQ(Screen::width(), 800) << "device facts apply at once";
    EXPECT_FALSE(SystemInfo::supportsAccelerometer());
    EXPECT_TRUE(SystemInfo::supportsGyroscope());
    // Acceleration, unlike the screen size, is read after a frame has taken it in.
    Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0.5f, -0.5f, 0));
}

}  // namespace

TEST_F(InputTest, TheFirstPointerPositionIsNoMotion) {
    // A window opening under the pointer reports where it is; the view must not turn.
    InputFeed::MousePosition({640, 360});
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    InputFeed::MousePosition({650, 355});
    Step();
    // The pointer moved by (10, -5), and the axes give a tenth of that.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
}
