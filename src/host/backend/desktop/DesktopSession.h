#pragma once
// A game window: SDL2 window with an OpenGL 3.3 core context, vsync, resizable;
// the sound device; keyboard, mouse and pads fed into the engine's input; the
// scene and interface drawn in the engine's Draw phase; the F1 debug overlay.
//
//   host::desktop::DesktopSession window;
//   if (window.Open(engine, {}, error))           // before any sound plays
//       while (window.PumpEvents()) {             // false once the window is closed
//           engine.Step(window.FrameTime());
//           window.Present();
//       }
#include <memory>
#include <string>

#include "host/backend/desktop/DebugOverlay.h"
#include "host/backend/desktop/DesktopModule.h"
#include "host/backend/desktop/OpenAlOutput.h"

namespace host::desktop {

class DesktopSession {
public:
    /// Longest frame the game is stepped by; a longer stall (a dragged window, a
    /// breakpoint) is cut to it rather than making the game jump.
    static constexpr double kMaxFrameTime = 0.1;

    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /// Opens the window and the sound device and attaches both to `engine`: its audio
    /// output becomes the device (when there is one; without it the game is silent),
    /// its Draw phase draws into the window. False with `error` when no window can be
    /// opened; the engine is then left as it was.
    bool Open(Engine& engine, const WindowOptions& options, std::string& error);
    /// Handles the window's events and feeds the devices' input for the next frame.
    /// False once the window has been closed.
    bool PumpEvents();
    /// Real seconds since the previous call (1/60 the first time), at most kMaxFrameTime.
    double FrameTime();
    /// Shows the frame drawn during the last Engine::Step.
    void Present();
    /// Rows the game adds to the debug overlay.
    void SetStatus(StatusLines status);
    bool soundOpen() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace host::desktop
