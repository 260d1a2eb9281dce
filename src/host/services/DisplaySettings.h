#pragma once
// What the game asks of the window: full screen, vertical sync, a frame cap when
// sync is off, and whether the mouse pointer is captured for looking. The game
// sets these; a backend with a window applies them each frame (headless runs
// keep them as plain values).
namespace host {

class DisplaySettings {
public:
    static bool fullScreen();
    static void SetFullScreen(bool on);
    static bool vSync();
    static void SetVSync(bool on);
    /// Frames per second at most while vertical sync is off; 0 or less: no cap.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// The pointer is hidden and held in the window; mouse motion still turns the view.
    /// A backend releases it while the window has no focus.
    static bool cursorLocked();
    static void SetCursorLocked(bool locked);
    static void Reset();
};

}  // namespace host
