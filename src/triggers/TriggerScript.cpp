/*
 * Turns an activation of one of three kinds into a single bound action. Start calls BindAction,
 * which packs the chosen effect into triggerMultiDelegate; this must happen before DoIt, which
 * stops early when nothing is bound. OnTriggerEnter, MyRayEvent and DoInteractTrigger each ask
 * LegitActivation and then call DoIt, which reaches RunAction directly or through DelayCo. The
 * state shared along the way is triggerIsDone, which blocks further activations, and callAd, which
 * diverts DoIt to an advert until AdDone clears it.
 */
#include "triggers/TriggerScript.h"

#include <algorithm>
#include <string>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Collider.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Random.h"
#include "interaction/Interaction.h"
#include "triggers/RepeatTillTrigger.h"
#include "triggers/ShockerSequence.h"

using namespace host;

HOST_ENUM(TriggerType, {{"CollisionTrigger", 0}, {"RayTrigger", 1}, {"InteractTrigger", 2}});

// The numbers have to match the enum in the header; BindAction looks up the name for its warning
// in this table.
HOST_ENUM(TriggerEffect, {{"TheSpawn", 0},
                          {"JumpScareImage", 1},
                          {"Audio", 2},
                          {"Animation", 3},
                          {"RepeatTillNearHorror", 4},
                          {"RemoteUse", 5},
                          {"ResetUse", 6},
                          {"None", 7}});

HOST_COMPONENT(TriggerScript) {
    t.Field("callAd", &TriggerScript::callAd);
    t.Field("triggerType", &TriggerScript::triggerType);
    t.Field("triggerEffect", &TriggerScript::triggerEffect);
    t.Field("activeAtStoryState", &TriggerScript::activeAtStoryState);
    t.Field("activateAfter", &TriggerScript::activateAfter);
    t.Field("chanceToTrigger", &TriggerScript::chanceToTrigger);
    t.Field("oneChanceTotrigger", &TriggerScript::oneChanceTotrigger);
    t.Field("delayTrigger", &TriggerScript::delayTrigger);
    t.Field("triggerIsDone", &TriggerScript::triggerIsDone);
    t.Field("destroyColider", &TriggerScript::destroyColider);
    t.Field("forcedSpawn", &TriggerScript::forcedSpawn);
    t.Field("audioSpawn", &TriggerScript::audioSpawn);
    t.Field("animationTrigger", &TriggerScript::animationTrigger);
    t.Field("jumpScareTrigger", &TriggerScript::jumpScareTrigger);
    t.Field("remoteTrigger", &TriggerScript::remoteTrigger);
    t.Field("activateObjects", &TriggerScript::activateObjects);
    t.Message("MyRayEvent", &TriggerScript::MyRayEvent);
    t.Message("DoInteractTrigger", &TriggerScript::DoInteractTrigger);
    t.Message("DoIt", &TriggerScript::DoIt);
    t.Message("AdDone", &TriggerScript::AdDone);
    t.Message("ActivateAll", &TriggerScript::ActivateAll);
    t.Message("OnLoadCall", &TriggerScript::OnLoadCall);
}

void TriggerScript::Start() {
    // The interactable keeps working after the trigger fired, so its collider stays.
    if (GetComponent<Interaction>()) destroyColider = false;
    if (triggerType == TriggerType::RayTrigger) gameObject()->SetTag("RayTrigger");
    BindAction();
}

// Leaves the delegate empty for a spawn with fewer than two children, for a missing
// RepeatTillTrigger and for None. The lambdas hold raw pointers to this component or to the prop,
// so those must live as long as the trigger can fire.
void TriggerScript::BindAction() {
    switch (triggerEffect) {
        case TriggerEffect::TheSpawn: {
            Transform* self = transform();
            if (self->childCount() < 2) {
                triggerEffect = TriggerEffect::None;
                return;
            }
            // The positions of the first two children are copied once, at start; moving the
            // children later does not move the spawn points.
            forcedSpawn.SpawnOne = self->GetChild(0)->position();
            forcedSpawn.SpawnTwo = self->GetChild(1)->position();
            triggerMultiDelegate = [this] { return forcedSpawn.SpawnOnTriggerEnter(); };
            return;
        }
        case TriggerEffect::JumpScareImage:
            jumpScareTrigger.AssignAnimation();
            triggerMultiDelegate = [this] { return jumpScareTrigger.PlayMyJumpScare(); };
            return;
        case TriggerEffect::Audio:
            triggerMultiDelegate = [this] { return audioSpawn.DoMyAudio(); };
            return;
        case TriggerEffect::Animation:
            animationTrigger.AssignAnimation();
            triggerMultiDelegate = [this] { return animationTrigger.PlayMyAnimation(); };
            return;
        case TriggerEffect::RepeatTillNearHorror:
            // Without the prop's component on this object the trigger has no action.
            if (auto* repeat = GetComponent<RepeatTillTrigger>())
                triggerMultiDelegate = [repeat] { return repeat->StartHorrorTrigger(); };
            return;
        case TriggerEffect::RemoteUse:
            triggerMultiDelegate = [this] { return remoteTrigger.RemoteFromTrigger(); };
            return;
        case TriggerEffect::ResetUse:
            triggerMultiDelegate = [this] { return remoteTrigger.ResetFromTrigger(); };
            return;
        default: break;
    }
    // Reached by None and by values outside the enum. A value without a name is logged as its
    // number.
    const int32_t value = static_cast<int32_t>(triggerEffect);
    const char* name = reflect::EnumDescOf<TriggerEffect>().NameOf(value);
    Log::Warning(std::string("There is noch Trigger like ") +
                 (name ? std::string(name) : std::to_string(value)));
}

void TriggerScript::OnTriggerEnter(Collider& _other) {
    // The test comes first, with its side effects, whichever collider entered.
    if (!LegitActivation(TriggerType::CollisionTrigger)) return;
    if (!_other.CompareTag("Player")) return;
    Transform* player = Game::player;
    // The tag alone does not suffice: the collider must be the very capsule on the player object,
    // so other colliders tagged "Player" do not fire.
    if (!player || &_other != player->GetComponent<CapsuleCollider>()) return;
    DoIt();
}

void TriggerScript::MyRayEvent() {
    if (LegitActivation(TriggerType::RayTrigger)) DoIt();
}

void TriggerScript::DoInteractTrigger() {
    if (LegitActivation(TriggerType::InteractTrigger)) DoIt();
}

// The order of the tests matters. An activation refused by the story gate, the kind or the done
// flag does not use up the count. With activateAfter at 2, the first two accepted activations only
// raise the counter to 1 and 2, and the third goes on to the chance roll. Without a level handler
// the story gate is skipped.
bool TriggerScript::LegitActivation(TriggerType _type) {
    if (GameHandler* level = Game::handler)
        if (activeAtStoryState != StoryStates::None &&
            static_cast<int32_t>(level->storyState) < static_cast<int32_t>(activeAtStoryState))
            return false;
    if (_type != triggerType || triggerIsDone) return false;
    if (activateAfterCounter < activateAfter) {
        ++activateAfterCounter;
        return false;
    }
    // A roll equal to the chance passes, so 100 never fails. At 30, a roll of 45 fails: the
    // trigger is then given up if oneChanceTotrigger is set, otherwise the next activation rolls
    // again, as the counter is not reset.
    if (Random::Range(0.0f, 100.0f) > chanceToTrigger) {
        triggerIsDone = oneChanceTotrigger;
        return false;
    }
    return true;
}

void TriggerScript::DoIt() {
    if (callAd) {
        // The game master ignores the request while another advert shows; the
        // trigger then stays armed for a later activation.
        if (GameMasterScript* master = Game::master) {
            // The trigger may be gone by the time the advert ends, so the callback holds a Ref and
            // tests it before use.
            Ref<TriggerScript> self(this);
            master->CallAd({[self] {
                if (TriggerScript* trigger = self) trigger->AdDone();
            }});
        }
        return;
    }
    if (auto* sequence = GetComponent<ShockerSequence>()) sequence->StartTheShocker();
    // A sequence on the same object has been started by now, even with no action bound. In that
    // case the done flag, the collider and the save list stay untouched.
    if (!triggerMultiDelegate) return;
    // Only the action and the listed objects wait for the delay; the collider and the save
    // registration below are handled at once.
    if (delayTrigger <= 0)
        RunAction();
    else
        StartRoutine("DelayCo", DelayCo());
    if (destroyColider)
        if (Collider* collider = GetComponent<Collider>()) Destroy(collider);
    GameHandler* level = Game::handler;
    GameMasterScript* master = Game::master;
    // Only triggers listed in the level's trigLib are registered for saving.
    if (level && master &&
        std::find(level->trigLib.begin(), level->trigLib.end(), this) != level->trigLib.end())
        master->AddToSave(this);
}

void TriggerScript::RunAction() {
    // An action that returns false leaves the trigger armed, yet the listed objects are switched
    // on regardless.
    triggerIsDone = triggerMultiDelegate();
    if (!activateObjects.empty()) ActivateAll();
}

Routine TriggerScript::DelayCo() {
    co_await Seconds(delayTrigger);
    RunAction();
}

void TriggerScript::AdDone() {
    // Must be cleared before DoIt, which would otherwise ask for another advert instead of firing.
    callAd = false;
    DoIt();
}

void TriggerScript::ActivateAll() {
    for (GameObject* go : activateObjects)
        if (go) go->SetActive(true);
}

void TriggerScript::OnLoadCall() {
    // The flag alone keeps later activations out, through LegitActivation; the collider is not
    // removed here.
    triggerIsDone = true;
    callAd = false;
    ActivateAll();
}
