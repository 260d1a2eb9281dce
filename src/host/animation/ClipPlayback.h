#pragma once
// What the clip player and the animator share: binding a clip's curves to the
// transforms under an object, sampling them, and walking a stretch of playing
// time to fire the events it crosses. Not a component; owned by the players.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/animation/AnimationClip.h"
#include "host/animation/PropertyBinding.h"
#include "host/core/Object.h"
#include "host/math/Vector.h"

namespace host {

class GameObject;
class Transform;

/// The curves of one clip bound to the transforms under one object.
class ClipBinding {
public:
    /// Resolves the curves' paths under `root`. A path that names no child is
    /// reported once (naming `ownerName` and the clip) and its curves skipped.
    void Bind(const AnimationClip& clip, Transform& root, std::string_view ownerName);
    bool bound() const { return clip_ != nullptr; }
    /// Applies the curves at `localTime` (seconds, 0..length). Properties the
    /// clip does not animate keep their values. Allocates nothing.
    void Sample(float localTime) const;

private:
    enum class Group : uint8_t { Position, Euler, Rotation, Scale, Active };
    struct Target {
        Ref<Transform> transform;
        Group group;
        const AnimationCurve* curves[4] = {nullptr, nullptr, nullptr, nullptr};
        Vector3 restEuler;  ///< Euler angles of un-animated axes, read when bound
    };
    struct PropertyTarget {
        PropertyWriter write;
        const AnimationCurve* curve;
    };
    const AnimationClip* clip_ = nullptr;
    std::vector<Target> targets_;
    std::vector<PropertyTarget> properties_;
};

/// Clip-local time of a state's unwrapped time under the wrap mode.
float LocalClipTime(double time, float length, AnimationWrapMode mode);

/// True for modes that run on past the end (Loop, PingPong).
inline bool Repeats(AnimationWrapMode m) {
    return m == AnimationWrapMode::Loop || m == AnimationWrapMode::PingPong;
}

/// Walks the unwrapped stretch `from` -> `to` of playing time and calls
/// `span(localFrom, localTo, includeStart)` for each piece in clip-local time, in
/// playing order (a loop gives one piece per cycle, a ping-pong reverses every
/// other one). Non-repeating modes give one piece clamped to 0..length. Stops
/// early when `span` returns false; returns false then.
template <class Fn>
bool ForEachLocalSpan(double from, double to, float length, AnimationWrapMode mode,
                      bool includeStart, Fn&& span) {
    if (!Repeats(mode) || length <= 0) {
        auto clamp = [&](double t) {
            return static_cast<float>(t < 0 ? 0 : (t > length ? length : t));
        };
        return span(clamp(from), clamp(to), includeStart);
    }
    // A frame long enough to run many cycles reports only the last few of them.
    constexpr int kMaxCycles = 16;
    const bool forward = to >= from;
    const double L = length;
    if (std::abs(to - from) > kMaxCycles * L) from = to - (forward ? 1 : -1) * kMaxCycles * L;
    long n = static_cast<long>(forward ? std::floor(from / L) : std::ceil(from / L) - 1);
    double x = from;
    for (int guard = 0; guard <= kMaxCycles + 2; ++guard) {
        double c0 = n * L;
        double y = forward ? std::min(to, c0 + L) : std::max(to, c0);
        double la = x - c0, lb = y - c0;
        if (mode == AnimationWrapMode::PingPong && (n & 1)) {
            la = L - la;
            lb = L - lb;
        }
        if (!span(static_cast<float>(la), static_cast<float>(lb), includeStart && guard == 0))
            return false;
        if (y == to) break;
        x = y;
        n += forward ? 1 : -1;
    }
    return true;
}

/// Calls the events of `clip` whose times lie on the local span a -> b on the
/// components of `receiver`: going forward those in (a, b], going backward
/// those in [b, a), the start point included when `includeStart`. After each
/// event `stillPlaying()` is asked; false stops the walk (an event stopped or
/// restarted the clip, or disabled the object). Returns false when stopped.
/// An event that no component answers is logged as an error.
template <class StillPlaying>
bool FireClipEvents(const AnimationClip& clip, GameObject& receiver, float a, float b,
                    bool includeStart, StillPlaying&& stillPlaying);

/// Calls one event on the receiver's components; logs when none answers.
void CallClipEvent(const AnimationClip& clip, GameObject& receiver, const AnimationEvent& e);

template <class StillPlaying>
bool FireClipEvents(const AnimationClip& clip, GameObject& receiver, float a, float b,
                    bool includeStart, StillPlaying&& stillPlaying) {
    const auto& ev = clip.events();
    if (ev.empty()) return true;
    if (b >= a) {
        for (size_t i = 0; i < ev.size(); ++i) {
            float t = ev[i].time;
            bool inside = (t > a || (includeStart && t == a)) && t <= b;
            if (!inside) continue;
            CallClipEvent(clip, receiver, ev[i]);
            if (!stillPlaying()) return false;
        }
    } else {
        for (size_t i = ev.size(); i-- > 0;) {
            float t = ev[i].time;
            bool inside = (t < a || (includeStart && t == a)) && t >= b;
            if (!inside) continue;
            CallClipEvent(clip, receiver, ev[i]);
            if (!stillPlaying()) return false;
        }
    }
    return true;
}

}  // namespace host
