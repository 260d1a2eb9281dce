/*
 * Sets up a clip's playback state and hands enabling and disabling to the owning player.
 */
#include "host/animation/AnimationState.h"

#include "host/animation/Animation.h"

namespace host {

AnimationState::AnimationState(Animation* owner, AnimationClip* clip, std::string name,
                               AnimationWrapMode mode)
    : owner_(owner), clip_(clip), name_(std::move(name)) {
    SetWrapMode(mode);
}

void AnimationState::SetTime(float t) {
    time_ = t;
}

void AnimationState::SetEnabled(bool e) {
    // Enabling a state that already plays returns here, so it is not restarted.
    if (e == enabled_) return;
    if (e)
        owner_->StartState(*this);
    else
        owner_->StopState(*this);
}

}  // namespace host
