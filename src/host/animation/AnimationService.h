#pragma once
// Runs the clip players and animators of the engine once per frame, in the
// animation phase (after Update, routines and invokes; before navigation and
// audio). Players join while enabled on an active object.
#include <vector>

#include "host/core/Service.h"

namespace host {

class Animation;
class Animator;

class AnimationService : public Service {
public:
    AnimationService();
    void OnPhase(FramePhase phase) override;

    void Add(Animation* a);
    void Remove(Animation* a);
    void Add(Animator* a);
    void Remove(Animator* a);
    int playerCount() const;

private:
    template <class T>
    void RunAll(std::vector<T*>& list, float dt);

    std::vector<Animation*> players_;
    std::vector<Animator*> animators_;
    bool running_ = false;
    bool holes_ = false;  // entries removed while running are nulled, then compacted
};

}  // namespace host
