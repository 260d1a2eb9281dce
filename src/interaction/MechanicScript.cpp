/*
 * Steps a mechanism through its clips and passes a reached solution on to its group. MechStart and
 * ActiveMechStart have to run first: one fills the clip names, the other links the records and
 * their group in both directions. From then on DoMechanic leads to PlayNextClip, which plays a
 * clip and moves the position through SetCurrAnim. That stores mechanicSolved and calls
 * TestIfMechanicIsSolved, where the group reads the flags of its records and finishes once none is
 * false.
 */
#include "interaction/MechanicScript.h"

#include <algorithm>

#include "atmosphere/MusicManager.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "interaction/Interaction.h"

using host::Animation;
using host::AnimationState;

// The pointers anim, audio and mechanicToSolved and the list myAnimations are not registered here;
// start-up fills them.
HOST_RECORD(MechanicScript) {
    t.Field("countEnigma", &MechanicScript::countEnigma);
    t.Field("solvedAtAnim", &MechanicScript::solvedAtAnim);
    t.Field("countAnims", &MechanicScript::countAnims);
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

void MechanicScript::DoMechanic(MyActions _action) {
    // A step taken during a running clip would put the position ahead of the picture, and with an
    // empty list PlayNextClip would index past its end.
    if (!anim || anim->isPlaying() || myAnimations.empty()) return;
    switch (_action) {
        case MyActions::RollLeft: PlayNextClip(true); break;
        case MyActions::RollRight: PlayNextClip(false); break;
        case MyActions::Abort: host::Log::Message("action shouldnt happen"); break;
        default: host::Log::Message("action who shouldnt happen"); break;
    }
}

void MechanicScript::PlayNextClip(bool _reverse) {
    if (_reverse) {
        // Back from position k + 1 to k: clip k from its end, backwards.
        SetCurrAnim(-1);
        // The position has already moved, so currAnim is the clip to undo: from position 2 this is
        // clip 1, and from 0 with four clips it is clip 3.
        const std::string& name = myAnimations[static_cast<size_t>(currAnim)];
        if (AnimationState* s = anim->GetState(name)) {
            s->SetTime(s->length());
            s->SetSpeed(-1);
        }
        anim->Play(name);
        return;
    }
    const size_t k = static_cast<size_t>(currAnim);
    // The condition is the whole test before the question mark, so a step without a mark counts as
    // -1. Marks true, true, false give 1, 2, 1. Backward steps leave the count alone.
    if (countEnigma) countAnimInt += k < countAnims.size() && countAnims[k] ? 1 : -1;
    const std::string& name = myAnimations[k];
    if (AnimationState* s = anim->GetState(name)) {
        anim->SetClip(s->clip());
        s->SetSpeed(1);
    }
    anim->Play(name);
    // Moves last: k has to be the old position, and a wrapping count puzzle starts "Reset" in this
    // call, which the step clip would otherwise override.
    SetCurrAnim(1);
}

void MechanicScript::SetCurrAnim(int32_t _value) {
    const int32_t count = static_cast<int32_t>(myAnimations.size());
    currAnim += _value;
    // Overshoot is not carried over: with four clips, 3 + 1 and 3 + 2 both land on 0.
    if (currAnim >= count) {
        if (countEnigma) ResetMech();
        currAnim = 0;
    } else if (currAnim < 0) {
        currAnim = count > 0 ? count - 1 : 0;
    }
    // Stored before the group is told, because AdMechValid reads this flag back. It is recomputed
    // on each move, so stepping off the solution clears it. After a wrap the count compared here
    // is 0.
    mechanicSolved = (countEnigma ? countAnimInt : currAnim) == solvedAtAnim;
    // Every mechanic has a group in the scene data; a stray one just stays solved.
    if (mechanicSolved && mechanicToSolved) mechanicToSolved->TestIfMechanicIsSolved();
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
        // Points into the interaction itself, so the interaction must outlive this group. A
        // mechanic listed in two groups reports to the one started last.
        realMechs.push_back(&ia->mechanic);
        ia->mechanic.mechanicToSolved = this;
    }
}

bool ActivatedByMechanic::AdMechValid() const {
    for (const MechanicScript* m : realMechs)
        if (!m->mechanicSolved) return false;
    // A group without linked mechanics counts as solved.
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

void ActivatedByMechanic::TestIfMechanicIsSolved() {
    if (!AdMechValid()) return;
    if (specialEffect) specialEffect->SetActive(true);
    GameHandler* level = Game::handler;
    for (Interaction* ia : relatedMechanics) {
        if (!ia) continue;
        ia->interactDone = true;
        ia->interactType = InteractionType::None;
        if (level && GameMasterScript::control &&
            std::find(level->iActLib.begin(), level->iActLib.end(), ia) != level->iActLib.end())
            GameMasterScript::control->AddToSave(ia);
        ia->withCooldownInteract = false;
        if (disappearMechsAfterDone) {
            // It goes once its clip and sound end; its remote use (a mechanic's action
            // fails) leaves it not done.
            ia->disappearAfterUse = true;
            ia->RemoteUse(0);
        }
    }
    mDone = true;
    if (!myInteractDad) return;
    // Cleared before the remote use below, so that use already finds it false.
    myInteractDad->keyValue.remoteOnlyWithKey = false;
    if (autoActivate)
        myInteractDad->RemoteUse(autoAcDely);
    else if (level && level->musicManager)
        level->musicManager->PlaySolvedTheMechClip();
}
