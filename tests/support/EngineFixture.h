#pragma once
// A fresh engine per test, stepped with a fixed frame time.
#include <gtest/gtest.h>

#include "host/core/Core.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    host::Engine engine;
    static constexpr double kFrame = 1.0 / 60.0;

    void Step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    /// Steps until `seconds` of game time have passed.
    void StepSeconds(double seconds, double dt = kFrame) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        Step(frames, dt);
    }
};

}  // namespace testing_support
