/*
 * Evaluates keyframed curves: a time outside the keys is first wrapped into their range, then the
 * segment around it is found by binary search and blended. That search needs keys sorted by time,
 * which the constructor and AddKey maintain.
 */
#include "host/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "host/math/Mathf.h"

namespace host {

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// A key at an existing time goes after those already there.
void AnimationCurve::AddKey(Keyframe k) {
    auto it = std::upper_bound(keys.begin(), keys.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    keys.insert(it, k);
}

namespace {
float Wrap(float t, float t0, float t1, WrapMode mode) {
    float len = t1 - t0;
    if (len <= 0.0f) return t0;
    switch (mode) {
        // Over 0 to 2, time 3.5 loops to 1.5 and ping-pongs to 0.5.
        case WrapMode::Loop: return t0 + Mathf::Repeat(t - t0, len);
        case WrapMode::PingPong: return t0 + Mathf::PingPong(t - t0, len);
        default: return Mathf::Clamp(t, t0, t1);
    }
}
}  // namespace

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    const float t0 = keys.front().time, t1 = keys.back().time;
    if (t < t0)
        t = Wrap(t, t0, t1, preWrapMode);
    else if (t > t1)
        t = Wrap(t, t0, t1, postWrapMode);
    if (t <= t0) return keys.front().value;
    if (t >= t1) return keys.back().value;

    // Here t lies strictly between the end keys, so the search yields neither begin nor end and
    // both neighbours exist.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Holds the left value until the next key; an infinite tangent in the blend below would give
    // infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are value per unit of time, hence the dt factor. Linear(0, 0, 2, 4) at t = 1 gives
    // 0.125 * 2 * 2 + 0.5 * 4 - 0.125 * 2 * 2 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

}  // namespace host
