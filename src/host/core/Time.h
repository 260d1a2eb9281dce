#pragma once
// Frame and game time, as the game reads it. The engine writes these values at
// the start of each frame and around each fixed step; game code only reads them.
#include <cstdint>

namespace host {

class Time {
public:
    /// Seconds of scaled game time since the last frame (the fixed step inside FixedUpdate).
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Scaled game time since the start of the run, in seconds.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float v) { fixedDeltaTime_ = v; }
    /// Scaled game time since the active scene was loaded.
    static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoadTime_); }
    static int frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float v) { timeScale_ = v < 0 ? 0 : v; }
    static bool inFixedTimeStep() { return inFixedStep_; }
    /// Number of physics steps run so far.
    static int fixedStepCount() { return fixedStepCount_; }

private:
    friend class Engine;
    static void Reset();

    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0, unscaledTime_ = 0, levelLoadTime_ = 0, fixedTime_ = 0;
    static inline int frameCount_ = 0, fixedStepCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline bool inFixedStep_ = false;
};

}  // namespace host
