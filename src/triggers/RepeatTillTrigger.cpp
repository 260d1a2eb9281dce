/*
 * Runs a prop's clip and sounds in a routine until an end condition holds, then restores the prop.
 * StartHorrorTrigger saves and raises the sound distance and picks the routine: WaitForPlayer
 * polls the end zone and hands over to StopIT, while DoTillPlayer polls the interaction's
 * interactDone. Both paths finish in ResetToOld. The routines share propAnim, isLoop and
 * reverseFirst, so these must be set before a routine starts.
 */
#include "triggers/RepeatTillTrigger.h"

#include <algorithm>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/animation/AnimationState.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "interaction/Interaction.h"
#include "player/PlayerInventory.h"
#include "triggers/DeactivateTrigger.h"

HOST_COMPONENT_DESCRIBED(RepeatTillTrigger);

void RepeatTillTrigger::Describe(host::reflect::TypeBuilder<RepeatTillTrigger>& t) {
    t.Field("myTrigger", &RepeatTillTrigger::myTrigger);
    t.Field("myPreperat", &RepeatTillTrigger::myPreperat);
    t.Field("normalAudio", &RepeatTillTrigger::normalAudio);
    t.Field("reverseAudio", &RepeatTillTrigger::reverseAudio);
    t.Field("soundBoost", &RepeatTillTrigger::soundBoost);
    t.Field("animSpeed", &RepeatTillTrigger::animSpeed);
    t.Field("reverseFirst", &RepeatTillTrigger::reverseFirst);
    t.Field("onlyOneWay", &RepeatTillTrigger::onlyOneWay);
    t.Field("repeatTillInteraction", &RepeatTillTrigger::repeatTillInteraction);
    t.Field("needTwoAudioSources", &RepeatTillTrigger::needTwoAudioSources);
    t.Field("waitForAudioEnd", &RepeatTillTrigger::waitForAudioEnd);
    t.Field("waitTillAgain", &RepeatTillTrigger::waitTillAgain);
    t.Message("ResetToOld", &RepeatTillTrigger::ResetToOld);
}

// Sources are numbered in the order GetComponents returns them on the prop: 0 is the main one, 1
// the optional second. An index past the end gives null, which callers test for.
host::AudioSource* RepeatTillTrigger::Source(size_t _index) const {
    if (!myPreperat) return nullptr;
    auto sources = myPreperat->gameObject()->GetComponents<host::AudioSource>();
    return _index < sources.size() ? sources[_index] : nullptr;
}

Interaction* RepeatTillTrigger::PropInteraction() const {
    return myPreperat ? myPreperat->GetComponent<Interaction>() : nullptr;
}

host::AnimationState* RepeatTillTrigger::Clip() const {
    if (!propAnim || !propAnim->clip()) return nullptr;
    return propAnim->GetState(propAnim->clip()->name());
}

bool RepeatTillTrigger::StartHorrorTrigger() {
    if (!repeatTillInteraction) {
        // Without an assigned zone, the first child is taken as the end zone.
        if (!myTrigger && transform()->childCount() > 0)
            myTrigger = transform()->GetChild(0)->GetComponent<DeactivateTrigger>();
        if (myTrigger) {
            myTrigger->iamActive = true;
            GameHandler* level = Game::handler;
            if (PlayerInventory* inventory = level ? level->playerInventory : nullptr) {
                // The zone is listed with the inventory once, however often the trigger fires.
                auto& ends = inventory->currEndTrigger;
                if (std::find(ends.begin(), ends.end(), host::Ref<DeactivateTrigger>(myTrigger)) ==
                    ends.end())
                    ends.push_back(myTrigger);
            }
        }
    }
    propAnim = myPreperat ? myPreperat->GetComponent<host::Animation>() : nullptr;
    if (host::AudioSource* first = Source(0)) {
        // The old distance has to be read before the boost overwrites it, as ResetToOld puts it
        // back from here.
        oldSound = first->minDistance();
        first->SetMinDistance(soundBoost);
    }
    if (host::AudioSource* second = Source(1)) second->SetMinDistance(soundBoost);
    // A clip already running now is taken as a loop. The routines then skip their waits for the
    // clip to stop, which might never end.
    if (propAnim && propAnim->isPlaying()) isLoop = true;
    if (repeatTillInteraction)
        StartRoutine("DoTillPlayer", DoTillPlayer());
    else
        StartRoutine("WaitForPlayer", WaitForPlayer());
    return true;
}

void RepeatTillTrigger::PlayBackwards() {
    if (host::AnimationState* clip = Clip()) {
        // A negative speed needs the time at the clip's end, or there would be nothing left to
        // play. A clip of 2 seconds at animSpeed 2 starts at 2 and reaches 0 after 1 second.
        clip->SetTime(clip->length());
        clip->SetSpeed(-animSpeed);
    }
    if (propAnim) propAnim->Play();
}

host::Routine RepeatTillTrigger::WaitForPlayer() {
    for (;;) {
        // The zone is tested once per movement, so a movement under way and its pause are
        // completed before StopIT takes over.
        if (myTrigger && myTrigger->playerIsInMe) {
            StartRoutine("StopIT", StopIT());
            co_return;
        }
        if (!isLoop && propAnim) co_await host::While([this] { return propAnim->isPlaying(); });
        host::AudioSource* first = Source(0);
        if (reverseFirst) {
            PlayBackwards();
            if (reverseAudio && first) {
                host::AudioSource* second = Source(1);
                // A looping source that is already playing keeps its sound; it gets the reverse
                // clip only when silent.
                if (first->loop()) {
                    if (!first->isPlaying()) {
                        first->SetClip(reverseAudio);
                        first->Play();
                    }
                } else {
                    // The second source is used only if it exists and needTwoAudioSources is set;
                    // otherwise the backward sound replaces the clip on the first.
                    host::AudioSource* target = second && needTwoAudioSources ? second : first;
                    target->SetClip(reverseAudio);
                    target->Play();
                }
            }
            // Flipping the flag makes the next pass go the other way: starting from true, the prop
            // moves backward, forward, backward. With onlyOneWay the flag keeps its value.
            if (!onlyOneWay) reverseFirst = false;
        } else {
            if (host::AnimationState* clip = Clip()) clip->SetSpeed(animSpeed);
            if (propAnim) propAnim->Play();
            if (normalAudio && first) {
                first->SetClip(normalAudio);
                first->Play();
            }
            if (!onlyOneWay) reverseFirst = true;
        }
        if (waitTillAgain > 0) co_await host::Seconds(waitTillAgain);
        // A looping prop is paced by the clip's length, on top of waitTillAgain: 3 seconds and a
        // clip of 2 make 5. The length is not divided by animSpeed.
        if (isLoop)
            if (host::AnimationState* clip = Clip()) co_await host::Seconds(clip->length());
        // Guarantees a pause in every pass. A prop with no clip player and no wait time would
        // otherwise loop forever within one frame.
        co_await host::NextFrame();
    }
}

host::Routine RepeatTillTrigger::StopIT() {
    if (!isLoop && propAnim) co_await host::While([this] { return propAnim->isPlaying(); });
    // When the directions alternate, a set flag means the last movement went forward, so one more
    // backward run returns the prop to its start.
    if (reverseFirst) {
        PlayBackwards();
        if (reverseAudio)
            if (host::AudioSource* first = Source(0)) {
                first->SetClip(reverseAudio);
                first->Play();
            }
    }
    if (!isLoop && propAnim) co_await host::While([this] { return propAnim->isPlaying(); });
    if (waitForAudioEnd) {
        if (host::AudioSource* first = Source(0))
            co_await host::While([first] { return first->isPlaying(); });
        if (needTwoAudioSources)
            if (host::AudioSource* second = Source(1)) {
                co_await host::While([second] { return second->isPlaying(); });
                // The second source's clip is cleared here because ResetToOld deals with the first
                // source only.
                second->SetClip(nullptr);
            }
    }
    ResetToOld();
}

host::Routine RepeatTillTrigger::DoTillPlayer() {
    Interaction* prop = PropInteraction();
    // An earlier use would end the loop before its first pass, so the mark is cleared first. A
    // prop without an Interaction skips the loop and goes on to the reset.
    if (prop && prop->interactDone) prop->interactDone = false;
    while (prop && !prop->interactDone) {
        host::AudioSource* first = Source(0);
        // The pace here comes from the sound, not the clip: the next movement waits until the
        // first source is silent.
        if (first) co_await host::While([first] { return first->isPlaying(); });
        if (host::AnimationState* clip = Clip()) clip->SetSpeed(1);
        if (propAnim) propAnim->Play();
        if (normalAudio && first) {
            first->SetClip(normalAudio);
            first->Play();
        }
        if (waitTillAgain > 0) co_await host::Seconds(waitTillAgain);
        co_await host::NextFrame();
    }
    if (waitForAudioEnd)
        if (host::AudioSource* first = Source(0))
            co_await host::While([first] { return first->isPlaying(); });
    ResetToOld();
}

void RepeatTillTrigger::ResetToOld() {
    host::AudioSource* first = Source(0);
    if (Interaction* prop = PropInteraction()) {
        prop->interactDone = false;
        if (first) first->SetMinDistance(oldSound);
    }
    // PlayBackwards may have left the speed negative, and near mode leaves it at animSpeed, so
    // later plays need the normal speed back.
    if (host::AnimationState* clip = Clip()) clip->SetSpeed(1);
    if (first) {
        first->Pause();
        first->SetClip(nullptr);
    }
}
