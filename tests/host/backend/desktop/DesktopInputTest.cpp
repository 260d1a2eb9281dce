/*
 * Feeds hand-made SDL events through DesktopInput and checks what the engine's InputService
 * reports after the step. Frame ties this together: events are handled in order, flushed once, and
 * then the engine steps, so the assertions see the state of that one frame. Keys, buttons and
 * sticks keep their last reported state between frames, which lets a test hold one down by sending
 * nothing more.
 */
#include <gtest/gtest.h>

#include "host/backend/desktop/DesktopInput.h"
#include "host/input/InputFeed.h"
#include "host/input/InputService.h"
#include "support/EngineFixture.h"

using namespace host;
using host::desktop::DesktopInput;

namespace {

class DesktopInputTest : public testing_support::EngineTest {
protected:
    DesktopInput input;
    InputService& in() { return engine.GetService<InputService>(); }

    // SDL counts y down from the top while the engine counts up from the bottom, so the flip needs
    // the height: with 600, a window y of 150 reads as 450.
    void SetUp() override { input.SetWindowHeight(600); }
    /// One frame as the window runs it: events, then the flush, then the step.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) input.Handle(e);
        input.Flush();
        Step();
    }
    static SDL_Event Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        return e;
    }
    // Motion and button events use different members of SDL's event union, so the type decides
    // which one is filled. dx and dy are ignored for button events.
    static SDL_Event Mouse(Uint32 type, int x, int y, int dx = 0, int dy = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.xrel = dx;
            e.motion.yrel = dy;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event PadAxis(SDL_GameControllerAxis axis, int16_t v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = v;
        return e;
    }
    static SDL_Event PadButton(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    }
};

TEST_F(DesktopInputTest, KeysDriveTheMovementAxesAndTheAButton) {
    struct Case {
        SDL_Keycode key;
        float hori, verti;
        bool a;
    };
    const Case cases[] = {
        {SDLK_w, 0, 1, false},     {SDLK_UP, 0, 1, false},    {SDLK_s, 0, -1, false},
        {SDLK_DOWN, 0, -1, false}, {SDLK_a, -1, 0, false},    {SDLK_LEFT, -1, 0, false},
        {SDLK_d, 1, 0, false},     {SDLK_RIGHT, 1, 0, false}, {SDLK_SPACE, 0, 0, true},
        {SDLK_e, 0, 0, true},
    };
    for (const Case& c : cases) {
        Frame({Key(c.key, true)});
        EXPECT_EQ(in().Axis("hori1"), c.hori) << SDL_GetKeyName(c.key);
        EXPECT_EQ(in().Axis("Horizontal"), c.hori) << SDL_GetKeyName(c.key);
        EXPECT_EQ(in().Axis("verti1"), c.verti) << SDL_GetKeyName(c.key);
        EXPECT_EQ(in().Axis("Vertical"), c.verti) << SDL_GetKeyName(c.key);
        EXPECT_EQ(in().ButtonDown("A"), c.a) << SDL_GetKeyName(c.key);
        Frame({Key(c.key, false)});
        EXPECT_EQ(in().Axis("hori1"), 0.0f);
        EXPECT_EQ(in().Axis("verti1"), 0.0f);
        EXPECT_FALSE(in().Button("A"));
    }
    // Opposite keys cancel; holding Space while E is let go keeps "A" held.
    Frame({Key(SDLK_a, true), Key(SDLK_d, true), Key(SDLK_SPACE, true), Key(SDLK_e, true)});
    EXPECT_EQ(in().Axis("hori1"), 0.0f);
    Frame({Key(SDLK_e, false)});
    // "A" is held by two keys, so releasing one of them must give neither a gap nor a release
    // edge.
    EXPECT_TRUE(in().Button("A"));
    EXPECT_FALSE(in().ButtonUp("A"));
}

TEST_F(DesktopInputTest, EscapeComesFromTheKeyAndFromThePadsBackAndB) {
    Frame({Key(SDLK_ESCAPE, true)});
    EXPECT_TRUE(in().KeyDown(KeyCode::Escape));
    // One batch swaps the holder: pad B goes down as the Escape key goes up, and in the next B
    // gives way to Back. Escape stays held across both handovers and reports its release once the
    // last of the three is up.
    Frame({PadButton(SDL_CONTROLLER_BUTTON_B, true), Key(SDLK_ESCAPE, false)});
    EXPECT_TRUE(in().Key(KeyCode::Escape)) << "B still holds it";
    Frame({PadButton(SDL_CONTROLLER_BUTTON_B, false), PadButton(SDL_CONTROLLER_BUTTON_BACK, true)});
    EXPECT_TRUE(in().Key(KeyCode::Escape));
    Frame({PadButton(SDL_CONTROLLER_BUTTON_BACK, false)});
    EXPECT_TRUE(in().KeyUp(KeyCode::Escape));
    Frame({PadButton(SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(in().ButtonDown("A"));
    Frame({PadButton(SDL_CONTROLLER_BUTTON_START, true), Key(SDLK_p, true)});
    EXPECT_TRUE(in().ButtonDown("Pause"));
    EXPECT_TRUE(in().KeyDown(KeyCode::P));
}

// SDL's stick y grows downward and is negated, so -32768 reads as +1 and 32767 as -1. The negative
// end is one step longer than the positive, yet must still come out as 1.
TEST_F(DesktopInputTest, PadSticksHaveADeadZoneAndUpIsPositive) {
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768),
           PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 3000), PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767)});
    EXPECT_FLOAT_EQ(in().Axis("hori1"), 1.0f);
    EXPECT_FLOAT_EQ(in().Axis("verti1"), 1.0f) << "stick pushed away reads up";
    EXPECT_EQ(in().Axis("hori2"), 0.0f) << "a resting stick's drift is ignored";
    EXPECT_FLOAT_EQ(in().Axis("verti2"), -1.0f);
    // Past the dead zone the value starts from zero, not from the zone's edge.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, static_cast<int16_t>(32767 * 0.6f))});
    // A linear dead zone of 0.2 gives this result: (0.6 - 0.2) / (1 - 0.2) = 0.5. Without the
    // rescale the axis would jump to 0.6. The earlier 3000 is about 0.09 and stays inside the
    // zone.
    EXPECT_NEAR(in().Axis("hori2"), 0.5f, 1e-3f);
}

TEST_F(DesktopInputTest, MouseLooksAndItsLeftDragIsFingerZeroFromTheLowerLeft) {
    // Fast motion is not cut off: the mouse axes are the frame's whole motion.
    Frame({Mouse(SDL_MOUSEMOTION, 100, 150, 10, -4), Mouse(SDL_MOUSEMOTION, 100, 150, 30, 0)});
    // Both motions of the frame add up: 10 + 30 = 40 pixels across, and -4 + 0 vertically, which
    // turns into +4.
    EXPECT_FLOAT_EQ(in().Axis("Mouse X"), 40 * DesktopInput::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(in().Axis("Mouse Y"), 4 * DesktopInput::kMouseAxisPerPixel)
        << "moving up looks up";
    EXPECT_EQ(in().Axis("hori2"), 0.0f) << "the stick axes are the pad's";
    EXPECT_EQ(in().mousePosition(), (Vector2{100, 450}));
    Frame();
    EXPECT_EQ(in().Axis("Mouse X"), 0.0f) << "a still mouse stops the look";

    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 200, 500)});
    // The left button is both Mouse0 and a finger. The finger's y is flipped too: 600 - 500 = 100
    // here, and 600 - 450 = 150 after the drag.
    EXPECT_TRUE(in().KeyDown(KeyCode::Mouse0));
    ASSERT_EQ(in().touches().size(), 1u);
    EXPECT_EQ(in().touches()[0].fingerId, 0);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in().touches()[0].position, (Vector2{200, 100}));
    Frame({Mouse(SDL_MOUSEMOTION, 230, 450, 30, -50)});
    ASSERT_EQ(in().touches().size(), 1u);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in().touches()[0].position, (Vector2{230, 150}));
    Frame({Mouse(SDL_MOUSEBUTTONUP, 230, 450)});
    ASSERT_EQ(in().touches().size(), 1u);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Ended);
    Frame({Mouse(SDL_MOUSEMOTION, 240, 450, 10, 0)});
    EXPECT_TRUE(in().touches().empty()) << "motion without the button is no touch";
}

TEST_F(DesktopInputTest, IdleDevicesLeaveScriptedAxesAlone) {
    // The press and release make the keyboard a device that has driven hori1 and then gone quiet,
    // while the pad behind hori2 has sent nothing at all.
    Frame({Key(SDLK_d, true)});
    Frame({Key(SDLK_d, false)});
    // A script sets the axis between frames; quiet devices must not reset it.
    InputFeed::Axis("hori1", 0.7f);
    InputFeed::Axis("hori2", -0.4f);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(in().Axis("hori1"), 0.7f);
    EXPECT_FLOAT_EQ(in().Axis("hori2"), -0.4f);
    Frame({Key(SDLK_a, true)});
    EXPECT_EQ(in().Axis("hori1"), -1.0f) << "a device that changes takes over";
}

TEST_F(DesktopInputTest, ResizingTellsTheScreenSizeAndMovesTheYFlip) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1024;
    e.window.data2 = 300;
    // The resize comes first in the batch, so the motion after it already uses the new height: 300
    // - 0 = 300, where the old height would give 600.
    Frame({e, Mouse(SDL_MOUSEMOTION, 10, 0)});
    EXPECT_EQ(in().screenWidth(), 1024);
    EXPECT_EQ(in().screenHeight(), 300);
    EXPECT_EQ(in().mousePosition(), (Vector2{10, 300}));
}

}  // namespace
