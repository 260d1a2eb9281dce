#pragma once
// The desktop backend is a module of its own (libdunmoor_desktop.so beside the
// executable), loaded only when a run opens a window: a headless run, and every
// test and tool, then starts without loading SDL, OpenGL, OpenAL and the fifty
// libraries they bring (about 5 ms of every process start).
//
// The runner sees a window through `Window` alone; the module's one entry point,
// looked up by the name kOpenWindowSymbol, has the type OpenWindowFn.
#include <cstdlib>
#include <string>

#include "host/backend/desktop/DebugOverlay.h"
#include "host/backend/desktop/OpenAlOutput.h"

namespace host {
class Engine;
}

namespace host::desktop {

struct WindowOptions {
    std::string title = "Dunmoor";
    int width = 1280, height = 720;
    bool vsync = true;
    /// HRTF for positional sound: by default on when headphones are plugged in.
    HrtfMode hrtf = HrtfMode::Auto;
};

/// A game window with its sound device, as DesktopSession is one (see there).
class Window {
public:
    virtual ~Window() = default;
    /// False once the window has been closed.
    virtual bool PumpEvents() = 0;
    /// Real seconds since the previous call, at most DesktopSession::kMaxFrameTime.
    virtual double FrameTime() = 0;
    virtual void Present() = 0;
    virtual void SetStatus(StatusLines status) = 0;
};

/// Opens a window on `engine`; null with `error` when none can be opened. The caller
/// owns the window.
using OpenWindowFn = Window* (*)(Engine& engine, const WindowOptions& options, std::string& error);
inline constexpr const char* kOpenWindowSymbol = "dunmoor_desktop_open_window";
inline constexpr const char* kModuleFile = "libdunmoor_desktop.so";

/// Why no window can be opened here without trying: empty when DISPLAY or
/// WAYLAND_DISPLAY is set.
inline std::string WhyNoDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return {};
    return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
}

}  // namespace host::desktop
