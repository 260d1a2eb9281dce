// The entry point of the desktop module: a DesktopSession behind the Window interface.
#include <memory>

#include "host/backend/desktop/DesktopModule.h"
#include "host/backend/desktop/DesktopSession.h"

namespace host::desktop {
namespace {

// Adds no behaviour of its own: deleting the Window destroys the session member, which closes
// everything it opened.
class SessionWindow : public Window {
public:
    DesktopSession session;
    bool PumpEvents() override { return session.PumpEvents(); }
    double FrameTime() override { return session.FrameTime(); }
    void Present() override { session.Present(); }
    void SetStatus(StatusLines status) override { session.SetStatus(std::move(status)); }
};

}  // namespace
}  // namespace host::desktop

// C linkage keeps the symbol unmangled, so it must stay spelled exactly as kOpenWindowSymbol.
extern "C" host::desktop::Window* dunmoor_desktop_open_window(
    host::Engine& engine, const host::desktop::WindowOptions& options, std::string& error) {
    auto w = std::make_unique<host::desktop::SessionWindow>();
    // On failure the unique_ptr destroys the half-opened session; on success release hands it to
    // the caller.
    if (!w->session.Open(engine, options, error)) return nullptr;
    return w.release();
}
