#pragma once
// Keyframed curves evaluated the way the platform does: cubic Hermite segments
// between keys, with each key's in and out tangents; constant before the first
// and after the last key (clamp), optionally looping or ping-ponging.
#include <cstdint>
#include <vector>

namespace host {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

enum class WrapMode : int32_t { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  ///< sorted by time
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);

    /// Value at time t. An empty curve is 0; an infinite tangent makes the segment a step.
    float Evaluate(float t) const;
    int length() const { return static_cast<int>(keys.size()); }
    void AddKey(Keyframe k);

    /// Straight line from (t0, v0) to (t1, v1), the platform's Linear curve.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
};

}  // namespace host
