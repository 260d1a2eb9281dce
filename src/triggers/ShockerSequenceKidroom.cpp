/*
 * Runs a scripted scene as a chain of routines: StartTheShocker starts WaitTillAnimDone, that
 * starts StartIT, and StartIT ends by calling Finished. StartIT takes control away from the player
 * and walks through timed steps for the tune, the door, the darkness and the apparition. Finished
 * reverses what must not outlast the scene, namely the movement lock, the darkness, the door's
 * done flag and the two apparition objects. The level's darkness and the player are reached
 * through Game, and a step whose object is absent is skipped.
 */
#include "triggers/ShockerSequenceKidroom.h"

#include "atmosphere/DarkScript.h"
#include "atmosphere/MusicManager.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/animation/AnimationState.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"

HOST_COMPONENT_DESCRIBED(ShockerSequenceKidroom);

void ShockerSequenceKidroom::Describe(host::reflect::TypeBuilder<ShockerSequenceKidroom>& t) {
    t.Field("myInteraction", &ShockerSequenceKidroom::myInteraction);
    t.Field("isDone", &ShockerSequenceKidroom::isDone);
    t.Field("doorBlock", &ShockerSequenceKidroom::doorBlock);
    t.Field("melody", &ShockerSequenceKidroom::melody);
    t.Field("theDoor", &ShockerSequenceKidroom::theDoor);
    t.Field("newDoorSound", &ShockerSequenceKidroom::newDoorSound);
    t.Field("newAnimationSpeed", &ShockerSequenceKidroom::newAnimationSpeed);
    t.Field("creepyCounterDoor", &ShockerSequenceKidroom::creepyCounterDoor);
    t.Field("creepyCounterDarkness", &ShockerSequenceKidroom::creepyCounterDarkness);
    t.Field("creepyCounterWaitInDark", &ShockerSequenceKidroom::creepyCounterWaitInDark);
    t.Field("creepyCounterWaitAfterDark", &ShockerSequenceKidroom::creepyCounterWaitAfterDark);
    t.Field("creepyCounterFinish", &ShockerSequenceKidroom::creepyCounterFinish);
    t.Field("afterDark", &ShockerSequenceKidroom::afterDark);
    t.Field("projector", &ShockerSequenceKidroom::projector);
    t.Field("voziruv", &ShockerSequenceKidroom::voziruv);
    t.Field("number", &ShockerSequenceKidroom::number);
    t.Field("activateAfterAll", &ShockerSequenceKidroom::activateAfterAll);
    t.Message("StartTheShocker", &ShockerSequenceKidroom::StartTheShocker);
    t.Message("Finished", &ShockerSequenceKidroom::Finished);
}

void ShockerSequenceKidroom::StartTheShocker() {
    // This stands before the isDone test, so a repeated call still switches the block on, though
    // it starts no second routine.
    if (doorBlock) doorBlock->SetActive(true);
    if (isDone) return;
    StartRoutine("WaitTillAnimDone", WaitTillAnimDone());
    isDone = true;
}

host::Routine ShockerSequenceKidroom::WaitTillAnimDone() {
    // StartIT may play the clip "play" on this same component, so whatever is running there is
    // allowed to end first. Without the component the scene begins at once.
    if (auto* anim = GetComponent<host::Animation>())
        co_await host::While([anim] { return anim->isPlaying(); });
    StartRoutine("StartIT", StartIT());
}

void ShockerSequenceKidroom::SetDarkness(bool _dark, bool _effect) {
    GameHandler* level = Game::handler;
    if (!level || !level->darknessHandler) return;
    if (_effect)
        level->darknessHandler->SetDarknessEnabledEffect(_dark);
    else
        level->darknessHandler->SetDarknessEnabled(_dark);
}

void ShockerSequenceKidroom::SetPlayerMoves(bool _moves) {
    if (host::Transform* player = Game::player)
        if (auto* pc = player->GetComponent<PlayerController>()) pc->canMove = _moves;
}

host::Routine ShockerSequenceKidroom::StartIT() {
    auto* own = GetComponent<host::AudioSource>();
    // The clip "play" accompanies the tune, so it is left out when the tune or the audio source is
    // missing; the timed steps below run either way.
    if (melody && own) {
        own->SetClip(melody);
        own->Play();
        if (auto* anim = GetComponent<host::Animation>()) anim->Play("play");
    }
    SetPlayerMoves(false);
    co_await host::Seconds(creepyCounterDoor);
    // A negative speed runs the door's current clip backwards, at -0.5 by default. It is set
    // before ResetInteraction, as is the new sound.
    if (theDoor) {
        if (host::Animation* doorAnim = theDoor->animation.anim)
            if (host::AnimationState* s =
                    doorAnim->clip() ? doorAnim->GetState(doorAnim->clip()->name()) : nullptr)
                s->SetSpeed(-newAnimationSpeed);
        if (newDoorSound) theDoor->specialRemoteAudio = newDoorSound;
        theDoor->ResetInteraction(0);
        // Set after the reset so that the flag holds whatever the reset does to it; Finished
        // clears it.
        theDoor->interactDone = true;
    }
    // The tune has been playing during the door's wait, so only its remainder is waited for here.
    // With the default times a 20 second tune brings darkness at 22, the apparition at 26,
    // darkness again at 30 and the end at 31; an 8 second tune is already over, and darkness falls
    // at 13.
    if (own) co_await host::While([own] { return own->isPlaying(); });
    co_await host::Seconds(creepyCounterDarkness);
    SetDarkness(true, true);
    if (GameHandler* level = Game::handler)
        if (level->musicManager) level->musicManager->PlayShockingClip(afterDark);
    co_await host::Seconds(creepyCounterWaitInDark);
    if (projector) projector->SetActive(true);
    if (voziruv) voziruv->SetActive(true);
    SetDarkness(false, false);
    co_await host::Seconds(creepyCounterWaitAfterDark);
    SetDarkness(true, false);
    co_await host::Seconds(creepyCounterFinish);
    Finished();
}

void ShockerSequenceKidroom::Finished() {
    if (number) number->SetActive(true);
    if (doorBlock)
        if (auto* block = doorBlock->GetComponent<Interaction>()) block->RemoteUse(0);
    SetPlayerMoves(true);
    // Both figures go before the darkness is lifted below, so the player does not see them vanish.
    if (projector) projector->SetActive(false);
    if (voziruv) voziruv->SetActive(false);
    if (theDoor) theDoor->interactDone = false;
    SetDarkness(false, false);
    // The sequence's own clip player, whoever started it: through a trigger there is
    // no interaction to reach it by, and the rest must still happen.
    if (auto* anim = GetComponent<host::Animation>()) anim->Stop();
    if (activateAfterAll) activateAfterAll->SetActive(true);
}
