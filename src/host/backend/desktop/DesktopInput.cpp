/*
 * Translates SDL events into InputFeed calls. Handle passes keys, mouse buttons, touches and
 * screen size on at once, but only records the state of movement keys, sticks and mouse motion;
 * Flush later combines that state into named axes and sends those that changed. Button "A" and
 * Escape each have several sources, so their states are merged before a change is reported. The
 * fed members remember what was last sent, and Reset clears that memory.
 */
#include "host/backend/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/input/InputFeed.h"

namespace host::desktop {

namespace {

std::optional<KeyCode> KeyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_w: return KeyCode::W;
        case SDLK_a: return KeyCode::A;
        case SDLK_s: return KeyCode::S;
        case SDLK_d: return KeyCode::D;
        case SDLK_e: return KeyCode::E;
        case SDLK_q: return KeyCode::Q;
        case SDLK_f: return KeyCode::F;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_p: return KeyCode::P;
        case SDLK_F11: return KeyCode::F11;
        default: return std::nullopt;
    }
}

// SDL's range reaches -32768, which the clamp brings back to -1. With a dead zone of 0.2, a push
// of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a full push still gives 1.
float Stick(int16_t v, float deadZone) {
    float f = std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(f) < deadZone) return 0.0f;
    // Rescale past the dead zone so a small push starts from zero, not from the zone's edge.
    return std::copysign((std::fabs(f) - deadZone) / (1.0f - deadZone), f);
}

/// Of two sources of one axis, the one pushed further wins.
float Stronger(float a, float b) {
    return std::fabs(a) >= std::fabs(b) ? a : b;
}

}  // namespace

void DesktopInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-down events while a key is held; only the real press
            // and release count.
            if (!e.key.repeat) OnKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            // SDL's y grows downwards; look "up" is a positive vertical axis.
            mouseMotion_ +=
                Vector2{static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)};
            Vector2 at = Pixels(e.motion.x, e.motion.y);
            InputFeed::MousePosition(at);
            if (dragging_) InputFeed::Touch(0, TouchPhase::Moved, at);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            Vector2 at = Pixels(e.button.x, e.button.y);
            InputFeed::MousePosition(at);
            InputFeed::MouseButton(button, down);
            // The left button doubles as finger 0. Comparing with `dragging_` keeps the phases
            // paired: no second Began during a drag, and no Ended without a Began.
            if (button == 0 && down != dragging_) {
                dragging_ = down;
                InputFeed::Touch(0, down ? TouchPhase::Began : TouchPhase::Ended, at);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: OnPadAxis(e.caxis.axis, e.caxis.value); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                height_ = e.window.data2;
                InputFeed::ScreenSize(e.window.data1, e.window.data2);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has the focus never reach us.
                held_ = {};
                space_ = keyE_ = keyEscape_ = false;
                // With the key states cleared, these two send the releases, unless a pad button
                // still holds the action down.
                FeedButtonA();
                FeedEscape();
            }
            break;
        default: break;
    }
}

void DesktopInput::OnKey(SDL_Keycode key, bool down) {
    if (auto k = KeyFor(key)) {
        // Escape is left to FeedEscape, which merges it with two pad buttons. Sent from here as
        // well, a key release could end an Escape that the pad still holds.
        if (*k != KeyCode::Escape) InputFeed::Key(*k, down);
    }
    switch (key) {
        case SDLK_a:
        case SDLK_LEFT: held_[Left] = down; break;
        case SDLK_d:
        case SDLK_RIGHT: held_[Right] = down; break;
        case SDLK_w:
        case SDLK_UP: held_[Up] = down; break;
        case SDLK_s:
        case SDLK_DOWN: held_[Down] = down; break;
        case SDLK_SPACE: space_ = down; break;
        case SDLK_e: keyE_ = down; break;
        case SDLK_ESCAPE: keyEscape_ = down; break;
        default: break;
    }
    FeedButtonA();
    FeedEscape();
}

void DesktopInput::OnPadAxis(int axis, int16_t value) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: pad_[Hori1] = Stick(value, kDeadZone); break;
        // SDL's stick y grows downwards, so it is negated to make up positive, as with the keys in
        // Flush.
        case SDL_CONTROLLER_AXIS_LEFTY: pad_[Verti1] = -Stick(value, kDeadZone); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: pad_[Hori2] = Stick(value, kDeadZone); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: pad_[Verti2] = -Stick(value, kDeadZone); break;
        default: break;
    }
}

void DesktopInput::OnPadButton(int button, bool down) {
    if (button == SDL_CONTROLLER_BUTTON_A) padA_ = down;
    if (button == SDL_CONTROLLER_BUTTON_B) padB_ = down;
    if (button == SDL_CONTROLLER_BUTTON_BACK) padBack_ = down;
    // The d-pad is a second set of arrows.
    if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) held_[Left] = down;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) held_[Right] = down;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_UP) held_[Up] = down;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) held_[Down] = down;
    // Start has no other source to merge with, so `padStart_` alone filters out repeated states.
    if (button == SDL_CONTROLLER_BUTTON_START && down != padStart_) {
        padStart_ = down;
        InputFeed::Button("Pause", down);
    }
    FeedButtonA();
    FeedEscape();
}

// Reports a change of the combined state, not of one source: with Space and E both down, releasing
// Space sends nothing, and releasing E then sends the release.
void DesktopInput::FeedButtonA() {
    const bool a = space_ || keyE_ || padA_;
    if (a == fedA_) return;
    fedA_ = a;
    InputFeed::Button("A", a);
}

void DesktopInput::FeedEscape() {
    const bool esc = keyEscape_ || padB_ || padBack_;
    if (esc == fedEscape_) return;
    fedEscape_ = esc;
    InputFeed::Key(KeyCode::Escape, esc);
}

// Sends the axes from the state gathered so far. Mouse axes carry the movement since the previous
// Flush, so how often this is called sets how much movement one value covers.
void DesktopInput::Flush() {
    // Opposite directions held together cancel to 0, which lets the stick decide the axis.
    const float keysX = static_cast<float>(held_[Right]) - static_cast<float>(held_[Left]);
    const float keysY = static_cast<float>(held_[Up]) - static_cast<float>(held_[Down]);
    std::array<float, kAxisCount> value{};
    // A held key gives a full 1 and so beats a stick at 0.4; on a tie the keys' value is taken.
    value[Hori1] = Stronger(keysX, pad_[Hori1]);
    value[Verti1] = Stronger(keysY, pad_[Verti1]);
    value[Hori2] = pad_[Hori2];
    value[Verti2] = pad_[Verti2];
    value[MouseX] = mouseMotion_.x * kMouseAxisPerPixel;
    value[MouseY] = mouseMotion_.y * kMouseAxisPerPixel;
    // Without this the old movement would be counted again; cleared, a mouse at rest yields 0 on
    // the next Flush.
    mouseMotion_ = {};
    static constexpr const char* kNames[kAxisCount] = {"hori1",  "verti1",  "hori2",
                                                       "verti2", "Mouse X", "Mouse Y"};
    for (int i = 0; i < kAxisCount; ++i) {
        // An unchanged value is not sent again, so the feed is relied on to keep the last one.
        // After a mouse movement stops, one 0 goes out and then nothing more.
        if (everFed_[i] && value[i] == fed_[i]) continue;
        // An axis that has not moved yet stays unreported, so an idle device does not write zeros
        // over a value set elsewhere.
        if (!everFed_[i] && value[i] == 0.0f) continue;
        everFed_[i] = true;
        fed_[i] = value[i];
        InputFeed::Axis(kNames[i], value[i]);
        // The platform's default movement axes follow the same keys and stick.
        if (i == Hori1) InputFeed::Axis("Horizontal", value[i]);
        if (i == Verti1) InputFeed::Axis("Vertical", value[i]);
    }
}

// Forgets what was sent, not what is held: the key and stick states stay, so the next Flush sends
// every non-zero axis again, while zero axes stay unsent. A, Escape and their sources are compared
// again at the next key or pad button event. A drag in progress is dropped, so its button release
// sends no Ended.
void DesktopInput::Reset() {
    everFed_ = {};
    fed_ = {};
    fedA_ = fedEscape_ = false;
    dragging_ = padStart_ = false;
}

}  // namespace host::desktop
