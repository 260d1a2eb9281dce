#pragma once
// Saves what the window shows, for the documentation's pictures: with the
// environment variable DUNMOOR_SCREENSHOT=FILE the frame numbered
// DUNMOOR_SCREENSHOT_FRAME (default 120) is written as a binary PPM picture.
#include <string>

namespace host::desktop {

class ScreenshotTaker {
public:
    ScreenshotTaker();
    /// Called once per shown frame, before the buffers swap.
    void AfterFrame(int width, int height);

private:
    std::string path_;
    long frame_ = 0, at_ = 120;
};

/// Writes the current read framebuffer as a PPM, top row first; false when it cannot.
bool SaveFramebufferPpm(const std::string& path, int width, int height);

}  // namespace host::desktop
