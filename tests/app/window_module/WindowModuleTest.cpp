// Without a display, or without the desktop module beside the executable (a test
// binary has none), no window opens and the reason says which; the run then stays
// headless (the runner prints the reason).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/WindowModule.h"
#include "host/core/Engine.h"

namespace {

TEST(WindowModule, NoDisplayOrNoModuleOpensNoWindowAndSaysWhy) {
    host::Engine engine;
    std::string why;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(OpenDesktopWindow(engine, {}, why), nullptr);
    EXPECT_EQ(why, "no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    ::setenv("DISPLAY", ":nowhere", 1);
    EXPECT_EQ(OpenDesktopWindow(engine, {}, why), nullptr);
    EXPECT_EQ(why.rfind("the desktop backend cannot be loaded: ", 0), 0u) << why;
    EXPECT_NE(why.find(host::desktop::kModuleFile), std::string::npos) << why;
    ::unsetenv("DISPLAY");
}

}  // namespace
