#pragma once
// The clip player: plays one clip at a time on its object (and the children its
// curves name), with the states of its clips enumerable in order.
//
// Playing: each frame, in the animation phase after Update and the routines,
// every playing state advances by deltaTime x speed, the clip's curves are
// sampled at the new time, and the events whose times were crossed are called
// once each (forward: after the old time up to and including the new one;
// backward the same, mirrored; the time a play starts from counts as crossed,
// so an event at 0 fires when a clip starts forward and one at the end when it
// starts backward from there). A once clip that reaches its end (or 0, going
// backward) is sampled there, stops, and its time is rewound to 0: the object
// keeps the end pose. Loop and ping-pong clips run until stopped; clamp-forever
// holds the last pose and stays playing.
//
// Play(name) stops the other states (rewinding them) and leaves a state that
// already plays running where it is; it does not rewind, so setting a state's
// time to its length and its speed to -1 before Play plays it backwards.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/animation/AnimationState.h"
#include "host/core/Component.h"
#include "host/reflect/Describe.h"

namespace host {

class Animation : public Component {
public:
    Animation();
    ~Animation() override;

    /// The default clip, played by Play() and automatically on enable.
    AnimationClip* clip() const { return clip_; }
    /// Makes `c` the default clip (adding a state for it if it has none); plays nothing.
    void SetClip(AnimationClip* c);
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool p) { playAutomatically_ = p; }
    /// Mode for states whose clip says Default; setting it applies to every state.
    AnimationWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(AnimationWrapMode m);

    /// Plays the default clip; false (and nothing plays) when there is none.
    bool Play();
    /// Plays the state of that name; an unknown name logs an error naming the
    /// object and the clip, plays nothing and returns false.
    bool Play(std::string_view name);
    /// True while any state plays.
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Stops every state (or the named one) and rewinds it to 0; the pose stays.
    void Stop();
    void Stop(std::string_view name);
    /// Sets the time of every state (or the named one) to 0.
    void Rewind();
    void Rewind(std::string_view name);
    /// Applies the playing states' curves at their current times now.
    void Sample();

    /// The state of that name, null when none.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    int GetStateCount() const { return static_cast<int>(states_.size()); }
    int GetClipCount() const { return GetStateCount(); }
    /// State by index in the component's order; null when out of range.
    AnimationState* GetStateAt(int i) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const {
        BuildStates();
        return states_;
    }
    /// Adds a state for `c` under `name` (the clip's name when empty); a state of
    /// the same name is replaced.
    void AddClip(AnimationClip* c, std::string name = {});
    AnimationClip* GetClip(std::string_view name) const;

    // Hooks.
    void Awake();
    void OnEnable();
    void OnDisable();

    /// Advances the playing states by `dt` seconds (the animation service calls it).
    void Tick(float dt);

    static void Describe(reflect::TypeBuilder<Animation>& t);

private:
    friend class AnimationState;
    void BuildStates() const;
    void PlayMessage(std::string name);
    void StartState(AnimationState& s);
    void StopState(AnimationState& s);
    void Advance(AnimationState& s, float dt);

    AnimationClip* clip_ = nullptr;
    std::vector<AnimationClip*> clips_;
    bool playAutomatically_ = true;
    AnimationWrapMode wrapMode_ = AnimationWrapMode::Default;

    // Made from `clip` and `clips` on first use (scene data is set before that).
    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable bool built_ = false;
    bool registered_ = false;
    uint32_t tick_ = 1;
    bool ticking_ = false;
};

}  // namespace host
