#include "interaction/MechanicScript.h"

#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "interaction/Interaction.h"

HOST_RECORD(MechanicScript) {
    t.Field("countEnigma", &MechanicScript::countEnigma);
    t.Field("solvedAtAnim", &MechanicScript::solvedAtAnim);
    t.Field("countAnimInt", &MechanicScript::countAnimInt);
    t.Field("audioClip", &MechanicScript::audioClip);
    t.Field("mechanicSolved", &MechanicScript::mechanicSolved);
    t.Field("resetAudio", &MechanicScript::resetAudio);
}

HOST_RECORD(ActivatedByMechanic) {
    t.Field("relatedMechanics", &ActivatedByMechanic::relatedMechanics);
    t.Field("disappearMechsAfterDone", &ActivatedByMechanic::disappearMechsAfterDone);
    t.Field("autoActivate", &ActivatedByMechanic::autoActivate);
    t.Field("autoAcDely", &ActivatedByMechanic::autoAcDely);
    t.Field("specialEffect", &ActivatedByMechanic::specialEffect);
    t.Field("mDone", &ActivatedByMechanic::mDone);
}

void MechanicScript::MechStart() {
    if (!anim) return;
    for (int i = 0; i < anim->GetStateCount(); ++i)
        if (host::AnimationState* s = anim->GetStateAt(i)) myAnimations.push_back(s->name());
}

void MechanicScript::ResetMech() {
    currAnim = 0;
    if (anim) {
        if (host::AnimationState* s = anim->GetState("Reset")) {
            anim->SetClip(s->clip());
            s->SetSpeed(1);
        }
        anim->Play("Reset");
    }
    if (resetAudio && audio) {
        audio->SetClip(resetAudio);
        audio->Play();
    }
    countAnimInt = 0;
}

void ActivatedByMechanic::ActiveMechStart() {
    for (Interaction* ia : relatedMechanics) {
        if (!ia) continue;
        realMechs.push_back(&ia->mechanic);
        ia->mechanic.mechanicToSolved = this;
    }
}

bool ActivatedByMechanic::AdMechValid() const {
    for (const MechanicScript* m : realMechs)
        if (!m->mechanicSolved) return false;
    return true;
}

bool ActivatedByMechanic::MechValid() {
    if (!AdMechValid()) return false;
    if (anim) anim->Play();
    for (Interaction* ia : relatedMechanics) {
        if (!ia) continue;
        ia->withCooldownInteract = false;
        ia->interactDone = true;
    }
    mDone = true;
    return true;
}
