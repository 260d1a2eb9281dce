#pragma once
// Opens the game window through the desktop module (see
// host/backend/desktop/DesktopModule.h), which is loaded on the first window asked for.
#include <memory>
#include <string>

#include "host/backend/desktop/DesktopModule.h"

namespace host {
class Engine;
}

/// A window on `engine`; null with `why` when there is no display, the module cannot
/// be loaded (it lives beside the executable) or the window cannot be opened.
std::unique_ptr<host::desktop::Window> OpenDesktopWindow(
    host::Engine& engine, const host::desktop::WindowOptions& options, std::string& why);
