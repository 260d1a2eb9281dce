/*
 * Looks up a clip player once and plays it on demand; AssignAnimation has to run first, because
 * PlayMyAnimation only reads the stored reference.
 */
#include "triggers/TriggerAnimation.h"

#include "host/animation/Animation.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_RECORD(TriggerAnimation) {
    t.Field("animationTarget", &TriggerAnimation::animationTarget);
    t.Field("specificAnimation", &TriggerAnimation::specificAnimation);
}

void TriggerAnimation::AssignAnimation() {
    host::Transform* target = animationTarget;
    myAnimation = target ? target->GetComponent<host::Animation>() : nullptr;
}

bool TriggerAnimation::PlayMyAnimation() {
    host::Animation* anim = myAnimation;
    // The result becomes triggerIsDone in TriggerScript, so a missing clip player still uses the
    // trigger up.
    if (!anim) return true;
    if (!specificAnimation.empty())
        anim->Play(specificAnimation);
    else
        anim->Play();
    return true;
}
