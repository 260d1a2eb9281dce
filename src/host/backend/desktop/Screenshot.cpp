/*
 * Counts shown frames and, on the chosen one, reads the back buffer into memory and writes it out
 * as a PPM. The read has to come before the swap, since the back buffer's contents are undefined
 * afterwards.
 */
#include "host/backend/desktop/Screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "host/backend/desktop/GlHeaders.h"
#include "host/core/Log.h"

namespace host::desktop {

ScreenshotTaker::ScreenshotTaker() {
    if (const char* p = std::getenv("DUNMOOR_SCREENSHOT")) path_ = p;
    // Text that isn't a number becomes 0, which the counter never equals, so no picture is taken.
    if (const char* f = std::getenv("DUNMOOR_SCREENSHOT_FRAME")) at_ = std::atol(f);
}

void ScreenshotTaker::AfterFrame(int width, int height) {
    // Counting starts at 1 on the first call and equality lets just one frame through.
    if (path_.empty() || ++frame_ != at_) return;
    if (!SaveFramebufferPpm(path_, width, height))
        Log::Warning("screenshot: cannot write " + path_);
}

bool SaveFramebufferPpm(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    // The default alignment of 4 would pad rows: at width 5 a row is 15 bytes but would take 16,
    // overrunning the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out << "P6\n" << width << " " << height << "\n255\n";
    // OpenGL's rows start at the bottom.
    for (int y = height - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(pixels.data() + static_cast<size_t>(y) * width * 3),
                  static_cast<std::streamsize>(width) * 3);
    return static_cast<bool>(out);
}

}  // namespace host::desktop
