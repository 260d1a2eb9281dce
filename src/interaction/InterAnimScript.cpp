/*
 * Describes the animation record's fields for reflection and starts its clip, either the named one
 * or the component's default.
 */
#include "interaction/InterAnimScript.h"

#include "host/animation/Animation.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"

HOST_RECORD(InterAnimScript) {
    t.Field("anim", &InterAnimScript::anim);
    t.Field("animationFromList", &InterAnimScript::animationFromList);
    t.Field("playAllAnimsFromList", &InterAnimScript::playAllAnimsFromList);
    t.Field("permaAnimSpeed", &InterAnimScript::permaAnimSpeed);
}

bool InterAnimScript::MakeMyAnimation() {
    if (playAllAnimsFromList) {
        host::Log::Message("MultiAnims Inc");
        return true;
    }
    // An interaction without an animation component counts as done, not as failed.
    if (!anim) return true;
    if (!animationFromList.empty()) {
        // The speed is set before playing and only on a named clip; the default clip below does
        // not receive permaAnimSpeed.
        if (host::AnimationState* s = anim->GetState(animationFromList))
            s->SetSpeed(permaAnimSpeed);
        anim->Play(animationFromList);
    } else {
        anim->Play();
    }
    return true;
}
