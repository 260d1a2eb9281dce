/*
 * Drives the registered players in the animation phase, first the Animation components, then the
 * Animators. Players can come and go while a pass is running, so a removal then only nulls its
 * slot, and OnPhase closes the gaps after both lists have run.
 */
#include "host/animation/AnimationService.h"

#include <algorithm>

#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/animation/Animator.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"

namespace host {

namespace {

// Erasing during a pass would shift later players down and make the index loop in RunAll skip one,
// so the slot is nulled to keep positions.
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item, bool running, bool& holes) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (running) {
        *it = nullptr;
        holes = true;
    } else {
        list.erase(it);
    }
}

}  // namespace

AnimationService::AnimationService() {
    RegisterAnimationAssetLoaders();
    Engine::Current().SubscribePhase(FramePhase::Animation, this);
}

void AnimationService::Add(Animation* a) {
    // A second entry for the same player would tick it twice per frame.
    if (std::find(players_.begin(), players_.end(), a) == players_.end()) players_.push_back(a);
}
void AnimationService::Remove(Animation* a) {
    RemoveFrom(players_, a, running_, holes_);
}
void AnimationService::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
        animators_.push_back(a);
}
void AnimationService::Remove(Animator* a) {
    RemoveFrom(animators_, a, running_, holes_);
}

// Slots nulled during a pass are not counted.
int AnimationService::playerCount() const {
    return static_cast<int>(
        std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }) +
        std::count_if(animators_.begin(), animators_.end(), [](auto* p) { return p; }));
}

template <class T>
void AnimationService::RunAll(std::vector<T*>& list, float dt) {
    // By index: a clip event may enable or disable players.
    for (size_t i = 0; i < list.size(); ++i)
        if (T* p = list[i]) p->Tick(dt);
}

void AnimationService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    running_ = true;
    const float dt = Time::deltaTime();
    RunAll(players_, dt);
    RunAll(animators_, dt);
    running_ = false;
    // Compacting waits until neither loop is using an index.
    if (holes_) {
        std::erase(players_, nullptr);
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

}  // namespace host
