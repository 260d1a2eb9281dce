/*
 * Slams a list of doors one after another at shrinking pauses while a delayed melody plays.
 * StartTheShocker launches two independent routines, one for the melody and one for the doors. The
 * door routine passes each entry to DoorGoCrazy, which saves the audio distance it overwrites and
 * marks the door as done, and it ends in Finish, which undoes both. What joins the two is
 * oldSoundMinDist: its index must match that of horrorDoors, so DoorGoCrazy adds exactly one entry
 * per call.
 */
#include "triggers/ShockerSequenceAllDoorClose.h"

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

HOST_COMPONENT_DESCRIBED(ShockerSequenceAllDoorClose);

void ShockerSequenceAllDoorClose::Describe(
    host::reflect::TypeBuilder<ShockerSequenceAllDoorClose>& t) {
    t.Field("myInteraction", &ShockerSequenceAllDoorClose::myInteraction);
    t.Field("horrorDoors", &ShockerSequenceAllDoorClose::horrorDoors);
    t.Field("doorCloseSound", &ShockerSequenceAllDoorClose::doorCloseSound);
    t.Field("soundMinDist", &ShockerSequenceAllDoorClose::soundMinDist);
    t.Field("oldSoundMinDist", &ShockerSequenceAllDoorClose::oldSoundMinDist);
    t.Field("doorCloseInterval", &ShockerSequenceAllDoorClose::doorCloseInterval);
    t.Field("maxDoorCloseInterval", &ShockerSequenceAllDoorClose::maxDoorCloseInterval);
    t.Field("horrorDoorsCounter", &ShockerSequenceAllDoorClose::horrorDoorsCounter);
    t.Field("melody", &ShockerSequenceAllDoorClose::melody);
    t.Field("melodyDelay", &ShockerSequenceAllDoorClose::melodyDelay);
    t.Field("isDone", &ShockerSequenceAllDoorClose::isDone);
    t.Message("StartTheShocker", &ShockerSequenceAllDoorClose::StartTheShocker);
    t.Message("Finish", &ShockerSequenceAllDoorClose::Finish);
}

void ShockerSequenceAllDoorClose::StartTheShocker() {
    if (isDone) return;
    StartRoutine("CrazyHorrorMelody", CrazyHorrorMelody());
    StartRoutine("CrazyHorror", CrazyHorror());
    isDone = true;
}

host::Routine ShockerSequenceAllDoorClose::CrazyHorrorMelody() {
    co_await host::Seconds(melodyDelay);
    if (!melody) co_return;
    if (GameHandler* level = Game::handler)
        if (level->musicManager) level->musicManager->PlayShockingClip(melody);
}

host::Routine ShockerSequenceAllDoorClose::CrazyHorror() {
    while (horrorDoorsCounter < static_cast<int32_t>(horrorDoors.size())) {
        DoorGoCrazy(horrorDoors[static_cast<size_t>(horrorDoorsCounter)]);
        co_await host::Seconds(doorCloseInterval);
        // The test comes before the multiplication, so the final pause lands below the limit: with
        // the defaults 2 and 0.3 the pauses run 2, 1.4, 0.98, 0.686, 0.48, 0.336, 0.235 and then
        // stay there.
        if (doorCloseInterval > maxDoorCloseInterval) doorCloseInterval *= 0.7f;
        ++horrorDoorsCounter;
        co_await host::NextFrame();
    }
    Finish();
}

void ShockerSequenceAllDoorClose::DoorGoCrazy(Interaction* _door) {
    if (!_door) {
        oldSoundMinDist.push_back(0);  // keeps the list in step with the doors
        return;
    }
    auto* source = _door->GetComponent<host::AudioSource>();
    if (source) {
        source->SetClip(doorCloseSound);
        // Has to be read before the next line overwrites it, since Finish restores the distance
        // from this entry.
        oldSoundMinDist.push_back(source->minDistance());
        source->SetMinDistance(soundMinDist);
    } else {
        oldSoundMinDist.push_back(0);
    }
    if (auto* anim = _door->GetComponent<host::Animation>()) {
        if (host::AnimationState* closing = anim->GetState("fermeture"))
            closing->SetSpeed(doorSpeed);
        anim->Play("fermeture");
    }
    if (source) source->Play();
    // Finish resets interactDone but not these two, so they stay at None after the scene.
    _door->keyValue.keyState = KeyState::None;
    _door->activeAtStoryState = StoryStates::None;
    _door->interactDone = true;
}

void ShockerSequenceAllDoorClose::Finish() {
    for (size_t i = 0; i < horrorDoors.size(); ++i) {
        Interaction* door = horrorDoors[i];
        if (!door) continue;
        // Finish is also a message and may arrive before all doors have slammed; the size test
        // then leaves out the sources whose distance was not saved yet.
        if (auto* source = door->GetComponent<host::AudioSource>();
            source && i < oldSoundMinDist.size())
            source->SetMinDistance(oldSoundMinDist[i]);
        door->interactDone = false;
    }
}
