#pragma once
// The playback state of one clip in a clip player: its time, speed, weight and
// wrap mode. States belong to their Animation component and live as long as it.
#include <cstdint>
#include <string>

#include "host/animation/AnimationClip.h"
#include "host/animation/ClipPlayback.h"

namespace host {

class Animation;

class AnimationState {
public:
    /// The state's name: the clip's name unless added under another one.
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_; }
    /// Seconds of the clip (its length); 0 for a clip without one.
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    /// Playing time in seconds. It runs past the length for looping and
    /// clamp-forever states; a once state that finishes is rewound to 0.
    float time() const { return static_cast<float>(time_); }
    /// Moves the playing time; the next frame plays on from here (events between
    /// the old and the new time are skipped).
    void SetTime(float t);
    float normalizedTime() const { return length() > 0 ? time() / length() : 0.0f; }
    void SetNormalizedTime(float t) { SetTime(t * length()); }

    /// Rate of play: 1 normal, 2 twice as fast, below 0 backwards, 0 holds.
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    /// True while the state plays (set by Play, cleared by Stop or the end of a once clip).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    float weight() const { return weight_; }
    void SetWeight(float w) { weight_ = w; }

    /// The mode this state plays with; Default is resolved when the state is made.
    AnimationWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(AnimationWrapMode m) {
        wrapMode_ = m == AnimationWrapMode::Default ? AnimationWrapMode::Once : m;
    }

private:
    friend class Animation;
    AnimationState(Animation* owner, AnimationClip* clip, std::string name, AnimationWrapMode mode);

    Animation* owner_;
    AnimationClip* clip_;
    std::string name_;
    double time_ = 0;
    float speed_ = 1;
    float weight_ = 0;
    AnimationWrapMode wrapMode_;
    bool enabled_ = false;
    bool fresh_ = false;       ///< the next advance is the first since Play: start events fire
    uint32_t playSerial_ = 0;  ///< changes with every Play and Stop of this state
    uint32_t skipTick_ = 0;    ///< played during this tick of the owner: advances from the next
    ClipBinding binding_;
};

}  // namespace host
