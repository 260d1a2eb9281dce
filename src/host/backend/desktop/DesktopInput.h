#pragma once
// Turns SDL's keyboard, mouse and game-pad events into the engine's input names,
// so the desktop plays with the same "hori1"/"verti1"/"A"/Escape the game reads
// on every platform:
//   WASD / arrows        -> hori1, verti1 and Horizontal, Vertical (and the keys)
//   mouse motion         -> "Mouse X", "Mouse Y": this frame's motion, 0.1 per pixel, so
//                           looking by mouse is the same at any frame rate; the mouse
//                           position from the lower left
//   P / pad Start        -> key P / button "Pause"
//   left mouse button    -> Mouse0, and finger 0 (so the on-screen sticks work)
//   Space / E            -> button "A"
//   pad left/right stick -> hori1/verti1, hori2/verti2; the d-pad as the arrows;
//                           pad A -> "A"; Back/B -> Escape
//
// Axes are fed only when the devices change them, so a scripted input timeline
// played on top is not overwritten by idle devices every frame.
#include <SDL.h>

#include <array>

#include "host/math/Vector.h"

namespace host::desktop {

class DesktopInput {
public:
    /// "Mouse X"/"Mouse Y" per pixel of motion, as the platform counts it.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    /// Stick deflection below this reads as zero.
    static constexpr float kDeadZone = 0.2f;

    /// Window height in pixels, for turning SDL's top-left y into the lower-left y.
    void SetWindowHeight(int h) { height_ = h; }
    /// Feeds what the event changes (keys, buttons, touches at once; axes at Flush).
    void Handle(const SDL_Event& e);
    /// Once per frame, before the engine steps: feeds the combined axes that changed.
    void Flush();
    /// The current engine forgot its input (a new engine): feed everything again.
    void Reset();

private:
    enum Axis { Hori1, Verti1, Hori2, Verti2, MouseX, MouseY, kAxisCount };
    enum Held { Left, Right, Up, Down, kHeldCount };

    void OnKey(SDL_Keycode key, bool down);
    void OnPadAxis(int axis, int16_t value);
    void OnPadButton(int button, bool down);
    void FeedButtonA();
    void FeedEscape();
    Vector2 Pixels(int x, int y) const {
        return {static_cast<float>(x), static_cast<float>(height_ - y)};
    }

    int height_ = 720;
    std::array<bool, kHeldCount> held_{};
    bool space_ = false, keyE_ = false, padA_ = false, fedA_ = false;
    bool keyEscape_ = false, padBack_ = false, padB_ = false, fedEscape_ = false;
    bool dragging_ = false;
    bool padStart_ = false;
    Vector2 mouseMotion_;
    std::array<float, kAxisCount> pad_{};
    std::array<float, kAxisCount> fed_{};
    std::array<bool, kAxisCount> everFed_{};
};

}  // namespace host::desktop
