// The entry point of the desktop module: a DesktopSession behind the Window interface.
#include <stb_image_write.h>

#include <memory>
#include <vector>

#include "host/backend/desktop/DesktopModule.h"
#include "host/backend/desktop/DesktopSession.h"

namespace host::desktop {
namespace {

class SessionWindow : public Window {
public:
    DesktopSession session;
    bool PumpEvents() override { return session.PumpEvents(); }
    double FrameTime() override { return session.FrameTime(); }
    void Present() override { session.Present(); }
    void SetStatus(StatusLines status) override { session.SetStatus(std::move(status)); }
    bool SaveScenePng(const std::string& path, int width, int height) override {
        std::vector<unsigned char> rgb;
        if (!session.CaptureScene(width, height, rgb)) return false;
        stbi_write_png_compression_level = 9;
        return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
    }
};

}  // namespace
}  // namespace host::desktop

extern "C" host::desktop::Window* dunmoor_desktop_open_window(
    host::Engine& engine, const host::desktop::WindowOptions& options, std::string& error) {
    auto w = std::make_unique<host::desktop::SessionWindow>();
    if (!w->session.Open(engine, options, error)) return nullptr;
    return w.release();
}
