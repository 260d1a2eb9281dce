/*
 * Carries a usable object through checks, a timed use and its consequences, all built around one
 * bound action. Start picks the animation and binds interactMultiDelegate, so it has to run before
 * the first use. A player use passes from MyInteraction through LegitActivation and DoInteraction
 * into Interact, which calls the action and then applies Succeeded and Executed; RemoteUse skips
 * the checks and calls the action directly. Both store the result in interactDone, which blocks
 * further player uses until a cooldown or reset clears it. A mechanic that its first action leaves
 * unfinished goes on in MechInteract.
 */
#include "interaction/Interaction.h"

#include <algorithm>

#include "atmosphere/MusicManager.h"
#include "flow/EndState.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "flow/NormalState.h"
#include "host/animation/Animation.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Sprite.h"
#include "interaction/InteractState.h"
#include "interaction/OnRemoteUse.h"
#include "player/PlayerInventory.h"
#include "triggers/DeactivateTrigger.h"
#include "triggers/ShockerSequence.h"
#include "triggers/TriggerScript.h"

using namespace host;

// The numbers repeat those of the enum in the header, so the two have to change together.
HOST_ENUM(InteractionType, {{"None", 0},
                            {"Drawing", 1},
                            {"Mechanic", 2},
                            {"MechanicalActivation", 3},
                            {"Animation", 4},
                            {"Obstacles", 5}});

HOST_COMPONENT_DESCRIBED(Interaction);

// targetAnim is listed although Start overwrites whatever was put there. Private bookkeeping such
// as interDefaultDone is left out and begins at its defaults.
void Interaction::Describe(reflect::TypeBuilder<Interaction>& t) {
    t.Field("interactType", &Interaction::interactType);
    t.Field("callAd", &Interaction::callAd);
    t.Field("requireUI", &Interaction::requireUI);
    t.Field("interactRadius", &Interaction::interactRadius);
    t.Field("interactDelay", &Interaction::interactDelay);
    t.Field("activeAtStoryState", &Interaction::activeAtStoryState);
    t.Field("disappearAfterUse", &Interaction::disappearAfterUse);
    t.Field("destroyColAfterUse", &Interaction::destroyColAfterUse);
    t.Field("withCooldownInteract", &Interaction::withCooldownInteract);
    t.Field("interactDone", &Interaction::interactDone);
    t.Field("drawing", &Interaction::drawing);
    t.Field("animation", &Interaction::animation);
    t.Field("mechanic", &Interaction::mechanic);
    t.Field("mechanicActiv", &Interaction::mechanicActiv);
    t.Field("AnimationOfOther", &Interaction::AnimationOfOther);
    t.Field("targetAnim", &Interaction::targetAnim);
    t.Field("audioDefault", &Interaction::audioDefault);
    t.Field("animNameDefault", &Interaction::animNameDefault);
    t.Field("audioInteract", &Interaction::audioInteract);
    t.Field("specialRemoteAudio", &Interaction::specialRemoteAudio);
    t.Field("playHorror", &Interaction::playHorror);
    t.Field("activateObject", &Interaction::activateObject);
    t.Field("lockTimer", &Interaction::lockTimer);
    t.Field("exeCD", &Interaction::exeCD);
    t.Field("keyValue", &Interaction::keyValue);
    t.Field("goToNextScene", &Interaction::goToNextScene);
    t.Field("activateProjector", &Interaction::activateProjector);
    t.Field("dactTrigUse", &Interaction::dactTrigUse);
    t.Field("isDoor", &Interaction::isDoor);
    t.Message("MyInteraction", &Interaction::MyInteraction);
    t.Message("ResetInteraction", &Interaction::ResetInteraction);
    t.Message("RemoteUse", &Interaction::RemoteUse);
    t.Message("OnLoadCall", &Interaction::OnLoadCall);
    t.Message("PlayAudio", &Interaction::PlayAudio);
    t.Message("PlayHorrorAudio", &Interaction::PlayHorrorAudio);
    // DestroyThis returns a Routine, so the message has to pass it to StartRoutine, under the same
    // name as Executed and RemoteUse do.
    t.Message("DestroyThis",
              [](Interaction& self) { self.StartRoutine("DestroyThis", self.DestroyThis()); });
}

namespace {

// May be null: MyInteraction then goes on without marking the object, and MechInteract takes it as
// an abort.
InteractState* LevelInteractState() {
    GameHandler* handler = Game::handler;
    return handler ? handler->interactState : nullptr;
}

/// The state that plays `clip` on `anim` (its current clip), null when none.
AnimationState* StateOfClip(Animation* anim, AnimationClip* clip) {
    // Compares clip pointers, not names; the first matching state wins.
    for (const auto& s : anim->states())
        if (s->clip() == clip) return s.get();
    return nullptr;
}

}  // namespace

void Interaction::Start() {
    if (auto* sequence = GetComponent<ShockerSequence>()) sequence->myInteraction = this;
    if (!CompareTag("Interactable")) gameObject()->SetTag("Interactable");
    // AnimationOfOther wins over the own component. With neither, targetAnim is null, which
    // MyInteraction and DestroyThis test for.
    targetAnim = AnimationOfOther ? AnimationOfOther : GetComponent<Animation>();
    switch (interactType) {
        case InteractionType::Drawing: {
            Transform* view = Game::player;
            // Goes down from the player by child order, so reordering that hierarchy breaks the
            // lookup. A null on the way is carried to the end and leaves targetAnimator null.
            for (int index : {0, 0, 0, 0, 2, 5}) view = view ? view->GetChild(index) : nullptr;
            drawing.targetAnimator = view ? view->GetComponent<Animator>() : nullptr;
            drawing.myGOName = gameObject()->name();
            // This lambda and those below capture only this, so fields changed after Start still
            // count at the time of the use.
            interactMultiDelegate = [this] { return drawing.ShowDrawing(); };
            break;
        }
        case InteractionType::Mechanic:
            mechanic.audio = GetComponent<AudioSource>();
            mechanic.anim = targetAnim;
            mechanic.MechStart();
            interactMultiDelegate = [this] { return mechanic.MyMechanic(); };
            break;
        case InteractionType::MechanicalActivation:
            mechanicActiv.anim = targetAnim;
            mechanicActiv.ActiveMechStart();
            mechanicActiv.myInteractDad = this;
            interactMultiDelegate = [this] { return mechanicActiv.MechValid(); };
            break;
        case InteractionType::Animation:
            animation.anim = targetAnim;
            interactMultiDelegate = [this] { return animation.MakeMyAnimation(); };
            break;
        case InteractionType::None:
        // MyInteraction turns Obstacles away early, so for them this action is reached through
        // RemoteUse.
        case InteractionType::Obstacles:
            interactMultiDelegate = [this] { return NoneUse(); };
            break;
    }
}

// Runs the full check on every call, and OpenMe inside it can take the key. inspectingObj keeps a
// steady look from starting a second Interact: at 60 frames a second, about 30 calls arrive during
// the default 0.5 s delay, before interactDone can become true.
void Interaction::MyInteraction() {
    if (interactType == InteractionType::Obstacles) return;
    const char* why = nullptr;
    if (LegitActivation(&why)) {
        InteractState* state = LevelInteractState();
        if (state && state->inspectingObj.get() == transform()) return;  // this use is under way
        if (state) state->inspectingObj = transform();
        if (interactMultiDelegate) DoInteraction();
        return;
    }
    ReportRefusal(why);
    // A used object gives no reaction, while a story, key or remote refusal does. interDefaultDone
    // stops the reaction from restarting every frame, and without audioDefault the refusal clip is
    // not played either.
    if (audioDefault && !interactDone && !interDefaultDone) {
        StartRoutine("DefaultInter", DefaultInter());
        PlayClip(audioDefault);
        if (!animNameDefault.empty() && targetAnim) targetAnim->Play(animNameDefault);
    }
}

// Relies on the story states being numbered in story order: the required state and every higher
// one allow the use. Without a handler the story refuses nothing.
bool Interaction::StoryAllows() const {
    if (activeAtStoryState == StoryStates::None) return true;
    GameHandler* handler = Game::handler;
    return !handler ||
           static_cast<int32_t>(handler->storyState) >= static_cast<int32_t>(activeAtStoryState);
}

// OpenMe has to come last, because it can take the key and fire the lists, which a story or done
// refusal must not cause. ReportRefusal compares the addresses of these texts, so keep one literal
// per cause.
bool Interaction::LegitActivation(const char** _why) {
    const char* why = nullptr;
    bool ok = false;
    if (!StoryAllows())
        why = "story";
    else if (interactDone)
        why = "done";
    else if (keyValue.OpenMe())
        ok = true;
    else
        why = keyValue.keyState == KeyState::RemoteUsed ? "remote" : "key";
    if (_why) *_why = why;
    return ok;
}

// Does not call OpenMe, so asking has no side effects, and an object still waiting for its key
// also stops the player.
bool Interaction::LegitControlStop() {
    if (!StoryAllows()) return false;
    if (interactType == InteractionType::MechanicalActivation)
        return mechanicActiv.mDone && !interactDone;
    return !interactDone;
}

// The TriggerScript is called without waiting for interactDelay or the action's result.
void Interaction::DoInteraction() {
    if (!callAd) {
        StartRoutine("Interact", Interact());
        if (auto* trigger = GetComponent<TriggerScript>()) trigger->DoInteractTrigger();
        return;
    }
    // The advert is offered only for an activation that would succeed.
    if (interactType == InteractionType::MechanicalActivation && !mechanicActiv.AdMechValid())
        return;
    if (GameMasterScript* master = Game::master) {
        // The advert ends at some later time, so the callback tests the Ref first and skips an
        // object that is gone by then.
        Ref<Interaction> self(this);
        master->CallAd({[self] {
            if (Interaction* ia = self) ia->AdDone();
        }});
    }
}

// callAd has to be cleared first, or DoInteraction would ask for the advert again instead of
// starting Interact. LegitActivation is not repeated; it passed before the advert was offered.
void Interaction::AdDone() {
    callAd = false;
    DoInteraction();
}

// The state changes before the wait, so the player is already held during interactDelay. Except
// for a mechanic, a failed action still reaches Executed, which releases the player after a
// failure too.
Routine Interaction::Interact() {
    GameHandler* handler = Game::handler;
    if (handler && handler->interactState) handler->NewGameState(handler->interactState);
    co_await Seconds(interactDelay);
    interactDone = interactMultiDelegate ? interactMultiDelegate() : true;
    Report(interactDone ? InteractOutcome::Used : InteractOutcome::Failed);
    // Runs as a separate routine, so the consequences below do not wait for the clips.
    if (interactType == InteractionType::Animation && animation.playAllAnimsFromList)
        StartRoutine(PlayAllAnims(animation.anim));
    if (auto* sequence = GetComponent<ShockerSequence>()) sequence->StartTheShocker();
    if (interactDone)
        Succeeded();
    else if (audioDefault)
        PlayClip(audioDefault);
    // Executed has to wait here: its LockPlayer would end the interaction state while the player
    // is still working the mechanic. MechInteract calls it on the way out.
    if (interactType == InteractionType::Mechanic && !interactDone) {
        // Ending here hands over to the mechanic mode; the mechanic is not saved yet.
        StartRoutine("MechInteract", MechInteract());
        co_return;
    }
    Executed();
    RegisterForSave();
}

// Belongs to player uses; RemoteUse applies its own shorter set, with no key, horror sound or
// dactTrigUse.
void Interaction::Succeeded() {
    requireUI = nullptr;
    GameHandler* handler = Game::handler;
    // Going to None after the gift keeps a repeated use after a cooldown from giving a second key.
    if (keyValue.keyState == KeyState::GivesKey) {
        if (handler && handler->playerInventory)
            handler->playerInventory->ChangeKey(true, keyValue.delayedKey);
        keyValue.keyState = KeyState::None;
    }
    if (audioInteract) PlayClip(audioInteract);
    if (activateObject) activateObject->SetActive(true);
    if (playHorror) PlayHorrorAudio();
    if (activateProjector) activateProjector->SetActive(true);
    if (dactTrigUse) {
        if (auto* audio = GetComponent<AudioSource>()) audio->Stop();
        dactTrigUse->playerIsInMe = true;
    }
    if (isDoor) OpenDoorCollision();
}

// A disappearing object gets no LockPlayer or cooldown, since DestroyThis leaves the interaction
// state itself. Otherwise both timers start together: with the defaults, the player is free after
// 4 s and an object with a cooldown is usable again after 8 s.
void Interaction::Executed() {
    GameHandler* handler = Game::handler;
    if (goToNextScene && handler) handler->NewGameState(handler->endState);
    if (disappearAfterUse) {
        StartRoutine("DestroyThis", DestroyThis());
        return;
    }
    if (!goToNextScene) StartRoutine(LockPlayer(lockTimer));
    if (withCooldownInteract) StartRoutine(CoolDown(exeCD));
}

// Objects outside iActLib are skipped silently. AddToSave is called again on each later use.
void Interaction::RegisterForSave() {
    GameHandler* handler = Game::handler;
    if (!handler) return;
    const auto& lib = handler->iActLib;
    if (std::find(lib.begin(), lib.end(), this) == lib.end()) return;
    if (GameMasterScript* master = GameMasterScript::control) master->AddToSave(this);
}

// The comparison keeps a late timer from pulling the level out of a state it has since moved on
// to, such as endState.
void Interaction::LeaveInteractState() {
    GameHandler* handler = Game::handler;
    if (handler && handler->interactState &&
        handler->currentState == static_cast<GameState*>(handler->interactState))
        handler->NewGameState(handler->normalState);
}

// The collision goes only after the hold, so the object stays solid while the player is held at
// it.
Routine Interaction::LockPlayer(float _time) {
    co_await Seconds(_time);
    LeaveInteractState();
    if (destroyColAfterUse) RemoveCollision();
}

// Leaves keyState alone: a key taken by the first use is not asked for again.
Routine Interaction::CoolDown(float _time) {
    co_await Seconds(_time);
    interactDone = false;
}

// At 8 s, an object refused under a steady look reacts about every 8 s.
Routine Interaction::DefaultInter() {
    interDefaultDone = true;
    co_await Seconds(exeCD);
    interDefaultDone = false;
}

// The clip is waited for only if this object has its own Animation, though the one watched is
// targetAnim, possibly on another object. A clip or sound that keeps playing holds the routine
// here, and the interaction state with it.
Routine Interaction::DestroyThis() {
    if (GetComponent<Animation>())
        while (targetAnim && targetAnim->isPlaying()) co_await NextFrame();
    if (auto* audio = GetComponent<AudioSource>())
        while (audio->isPlaying()) co_await NextFrame();
    LeaveInteractState();
    gameObject()->SetActive(false);  // ends this routine too
}

// Each clip gets its length plus one second: clips of 2 s and 3 s start at 0 s and 3 s, and the
// routine ends at 7 s.
Routine Interaction::PlayAllAnims(Animation* _anim) {
    if (!_anim) co_return;
    for (int i = 0; i < _anim->GetStateCount(); ++i) {
        AnimationState* s = _anim->GetStateAt(i);
        if (!s || !s->clip()) continue;
        _anim->Play(s->name());
        co_await Seconds(s->length());
        co_await Seconds(1);
    }
}

// Passes 0 so that the called method acts at once; passing the delay on would start another wait.
Routine Interaction::WaitForKey(float _wait, bool _reset) {
    co_await Seconds(_wait);
    if (_reset)
        ResetInteraction(0);
    else
        RemoteUse(0);
}

// Takes the name by value, because the coroutine outlives the call that started it. Without the
// return to 1, the state would keep the negative speed from ResetInteraction.
Routine Interaction::ResetAnimSpeedAfterFin(Animation* _anim, std::string _animName) {
    while (_anim && _anim->isPlaying()) co_await NextFrame();
    if (_anim)
        if (AnimationState* s = _anim->GetState(_animName)) s->SetSpeed(1);
}

// Handles one player action per pass until interactDone is set, by leaving or from outside the
// loop.
Routine Interaction::MechInteract() {
    InteractState* state = LevelInteractState();
    for (;;) {
        if (interactDone) {
            // The new times replace the configured ones for later uses too; an object that already
            // had a cooldown keeps its own.
            if (!withCooldownInteract) {
                // A mechanic left once becomes a plain object that can be tried again soon.
                withCooldownInteract = true;
                lockTimer = 0.5f;
                exeCD = 0.5f;
            }
            if (mechanic.countEnigma && !mechanic.mechanicSolved) mechanic.ResetMech();
            Executed();
            co_return;
        }
        const MyActions action = state ? state->MyControll() : MyActions::Abort;
        // The check at the top of the next pass, one frame later, does the actual leaving.
        if (action == MyActions::Abort) interactDone = true;
        // Without this frame wait the loop would never yield while no action is given.
        if (action == MyActions::Abort || action == MyActions::None) {
            co_await NextFrame();
            continue;
        }
        if (action == MyActions::RollLeft && mechanic.countEnigma) {
            // A count puzzle skips a position backwards: no count, no clip played.
            mechanic.SetCurrAnim(1);
            // The clip is made current without playing, because the step sound and the pause below
            // both read the current clip.
            if (Animation* a = mechanic.myAnimations.empty() ? nullptr : mechanic.anim)
                if (AnimationState* s = a->GetState(
                        mechanic.myAnimations[static_cast<size_t>(mechanic.CurrAnim())]))
                    a->SetClip(s->clip());
        } else {
            mechanic.DoMechanic(action);
        }
        PlayStepSound();
        // One action per step: the step's clip, half a second, one frame.
        AnimationClip* clip = mechanic.anim ? mechanic.anim->clip() : nullptr;
        // A 1.5 s clip gives a pause of 2 s, and no clip gives 0.5 s. This loop reads no input
        // meanwhile.
        co_await Seconds((clip ? clip->length() : 0.0f) + 0.5f);
        co_await NextFrame();
    }
}

// Starts only the mechanic's source, whereas PlayClip also starts those on children. Without
// audioClip the reset sound is silent too.
void Interaction::PlayStepSound() {
    AudioSource* source = mechanic.audio;
    if (!mechanic.audioClip || !source) return;
    AnimationClip* clip = mechanic.anim ? mechanic.anim->clip() : nullptr;
    source->SetClip(clip && clip->name() == "Reset" ? mechanic.resetAudio : mechanic.audioClip);
    source->Play();
}

// The door, the linked objects and the collision follow whatever the action returns. OpenMe is not
// called, so this object's own key lists are not fired from here.
void Interaction::RemoteUse(float _delay) {
    if (_delay > 0) {
        StartRoutine(WaitForKey(_delay, false));
        return;
    }
    interactDone = interactMultiDelegate ? interactMultiDelegate() : true;
    Report(InteractOutcome::Remote);
    if (isDoor) OpenDoorCollision();
    if (specialRemoteAudio) {
        PlayClip(specialRemoteAudio);
        specialRemoteAudio = nullptr;
    } else if (audioInteract && keyValue.remoteOnlyWithKey) {
        PlayClip(audioInteract);
    }
    if (auto* trigger = GetComponent<TriggerScript>()) trigger->DoInteractTrigger();
    SwitchOnLinked();
    // Done at once, where a player use waits for the end of LockPlayer.
    if (destroyColAfterUse) RemoveCollision();
    RegisterForSave();
    if (auto* savePoint = GetComponent<OnRemoteUse>()) savePoint->OnRemote();
    if (disappearAfterUse)
        StartRoutine("DestroyThis", DestroyThis());
    else if (withCooldownInteract && interactType != InteractionType::Mechanic)
        StartRoutine(CoolDown(exeCD));
}

void Interaction::ResetInteraction(float _delay) {
    if (_delay > 0) {
        StartRoutine(WaitForKey(_delay, true));
        return;
    }
    if (isDoor) CloseDoorCollision();
    // Only the rewind depends on these conditions; the re-arming at the end happens regardless.
    if (interactType == InteractionType::Animation && !keyValue.resetOnlyWithKey &&
        animation.anim && animation.anim->clip()) {
        Animation* a = animation.anim;
        if (AnimationState* s = StateOfClip(a, a->clip())) {
            // Runs the clip backwards from its end to its start.
            s->SetTime(s->length());
            // A 2 s clip at speed 1 starts at time 2 with speed -1 and is back at 0 after 2 s. A
            // speed already negative is kept.
            if (s->speed() > 0) s->SetSpeed(-1);
            a->Play(s->name());
            if (specialRemoteAudio) {
                PlayClip(specialRemoteAudio);
                specialRemoteAudio = nullptr;
            }
            StartRoutine(ResetAnimSpeedAfterFin(a, s->name()));
        }
    }
    // From here on neither a key nor a story step is required, even if the object needed them
    // before.
    keyValue.keyState = KeyState::None;
    activeAtStoryState = StoryStates::None;
    interactDone = false;
    Report(InteractOutcome::Reset);
}

// Expects interactDone to hold the saved value already. Linked objects and collision come before
// the done test, so they also change for a restored object that is not done.
void Interaction::OnLoadCall() {
    specialRemoteAudio = nullptr;
    callAd = false;
    keyValue.OnLoadCall();
    if (interactType == InteractionType::Mechanic) {
        // A saved done mechanic was solved with its group; its record says so, or a
        // group solved but not yet opened at the save could never open again.
        if (interactDone) mechanic.mechanicSolved = true;
        // Keeps a later Interact from entering MechInteract. An action already bound by Start is
        // not rebound here.
        interactType = InteractionType::None;
    }
    SwitchOnLinked();
    requireUI = nullptr;
    if (destroyColAfterUse) RemoveCollision();
    if (!interactDone) return;
    if (isDoor) OpenDoorCollision();
    if (interactType == InteractionType::MechanicalActivation)
        AnimationDueToLoad(false);
    else if (interactType == InteractionType::Animation)
        AnimationDueToLoad(true);
}

// Looks the Animation up again instead of reading targetAnim, so it does not depend on Start.
void Interaction::AnimationDueToLoad(bool _specAnim) {
    Animation* a = AnimationOfOther ? AnimationOfOther : GetComponent<Animation>();
    if (!a) return;
    if (_specAnim && !animation.animationFromList.empty())
        if (AnimationState* s = a->GetState(animation.animationFromList)) a->SetClip(s->clip());
    AnimationState* s = a->clip() ? StateOfClip(a, a->clip()) : nullptr;
    if (!s) return;
    // Reaches the end pose within 0.2 s.
    s->SetTime(std::max(0.0f, s->length() - 0.2f));
    a->Play(s->name());
}

// The obstacle doubles as the open mark: disabled means open, so a second call changes nothing.
// Without an obstacle the box keeps its size.
void Interaction::OpenDoorCollision() {
    auto* obstacle = GetComponent<NavMeshObstacle>();
    if (!obstacle || !obstacle->enabled()) return;
    if (auto* box = GetComponent<BoxCollider>()) {
        Vector3 size = box->size();
        box->SetSize({1, size.y, size.z});
    }
    obstacle->SetEnabled(false);
}

// Sets a fixed width of 1.4 rather than the one before opening, so a closed door is expected to
// have that width.
void Interaction::CloseDoorCollision() {
    auto* obstacle = GetComponent<NavMeshObstacle>();
    if (!obstacle || obstacle->enabled()) return;
    if (auto* box = GetComponent<BoxCollider>()) {
        Vector3 size = box->size();
        box->SetSize({1.4f, size.y, size.z});
    }
    obstacle->SetEnabled(true);
}

void Interaction::RemoveCollision() {
    if (auto* obstacle = GetComponent<NavMeshObstacle>()) obstacle->SetEnabled(false);
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

// Succeeded switches on the same two objects in its own steps, so a further linked object has to
// be added there too.
void Interaction::SwitchOnLinked() {
    if (activateObject) activateObject->SetActive(true);
    if (activateProjector) activateProjector->SetActive(true);
}

// Only the object's own source takes the clip; sources on children start with the clip they
// already hold.
void Interaction::PlayClip(AudioClip* _clip) {
    if (auto* audio = GetComponent<AudioSource>()) audio->SetClip(_clip);
    PlayAudio();
}

void Interaction::PlayAudio() {
    // The own source first, then the rest of the object's sounds (playing the own one
    // a second time in the same frame would only restart it).
    auto* own = GetComponent<AudioSource>();
    if (own) own->Play();
    for (AudioSource* s : gameObject()->GetComponentsInChildren<AudioSource>())
        if (s != own) s->Play();
}

void Interaction::PlayHorrorAudio() {
    GameHandler* handler = Game::handler;
    if (handler && handler->musicManager) handler->musicManager->PlayHorrorAmbientClip();
}

// Any other outcome forgets the last cause, so the same refusal after a use or reset is told at
// once.
void Interaction::Report(InteractOutcome _outcome, const char* _why) {
    if (_outcome != InteractOutcome::Refused) lastRefusal = nullptr;
    if (interacted.size()) interacted.Invoke(*this, _outcome, _why);
}

void Interaction::ReportRefusal(const char* _why) {
    // A refusal repeats every frame the object is looked at: tell it when its cause
    // changes, and again once the refused reaction could have come back.
    const double now = Time::timeAsDouble();
    // Compares addresses, not text. With exeCD at 8, a "key" refusal told at 10 s stays quiet
    // until 18 s, while a change to "story" is told immediately.
    if (_why == lastRefusal && now - lastRefusalAt < exeCD) return;
    lastRefusal = _why;
    lastRefusalAt = now;
    Report(InteractOutcome::Refused, _why);
}
