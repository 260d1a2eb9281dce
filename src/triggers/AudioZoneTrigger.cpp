/*
 * Reacts to the player's capsule crossing the zone, with visibility and audio handled
 * independently. Start finds the ambient source and the handler; entering queues the connected
 * objects for showing and then, if trackAudio is set, changes track and mix. Leaving queues the
 * same objects for hiding. A missing source, handler or snapshot just drops its own part of the
 * work.
 */
#include "triggers/AudioZoneTrigger.h"

#include "atmosphere/VisibleHandler.h"
#include "flow/Game.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixerSnapshot.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/physics/CapsuleCollider.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(AudioZoneTrigger) {
    t.Field("zone", &AudioZoneTrigger::zone);
    t.Field("time", &AudioZoneTrigger::time);
    t.Field("ambientToPlay", &AudioZoneTrigger::ambientToPlay);
    t.Field("ambientAudioSource", &AudioZoneTrigger::ambientAudioSource);
    t.Field("connectedElement", &AudioZoneTrigger::connectedElement);
    t.Field("visibleHandler", &AudioZoneTrigger::visibleHandler);
    t.Field("trackAudio", &AudioZoneTrigger::trackAudio);
    t.Field("forestSpecial", &AudioZoneTrigger::forestSpecial);
}

void AudioZoneTrigger::Start() {
    // The tagged object is looked up only for a zone with its own track; if none is found, the
    // source keeps its earlier value.
    if (ambientToPlay)
        if (host::GameObject* ambient = host::GameObject::FindWithTag("AmbientManager"))
            ambientAudioSource = ambient->GetComponent<host::AudioSource>();
    if (!forestSpecial) visibleHandler = GetComponentInParent<VisibleHandler>();
}

bool AudioZoneTrigger::IsPlayersBody(host::Collider& other) {
    if (!other.CompareTag("Player")) return false;
    host::Transform* player = Game::player;
    // The address is compared because other colliders of the player may carry the same tag;
    // without this, they would trigger the zone too.
    return player && &other == player->GetComponent<host::CapsuleCollider>();
}

void AudioZoneTrigger::OnTriggerEnter(host::Collider& other) {
    if (!IsPlayersBody(other)) return;
    if (!forestSpecial) {
        // The objects go into the queue before the handler is called, so the call already finds
        // them there.
        AddToHandler(connectedElement);
        if (visibleHandler) visibleHandler->ChangeTheVisables(true, false);
    }
    if (!trackAudio) return;
    // A source that already holds this track is left alone, so neighbouring zones sharing a track
    // do not disturb it. The mixer move below happens either way.
    if (ambientToPlay && ambientAudioSource && ambientAudioSource->clip() != ambientToPlay) {
        ambientAudioSource->SetClip(ambientToPlay);
        if (!ambientAudioSource->isPlaying()) ambientAudioSource->Play();
    }
    if (zone) zone->TransitionTo(time);
}

void AudioZoneTrigger::OnTriggerExit(host::Collider& other) {
    if (forestSpecial || !IsPlayersBody(other)) return;
    RemoveFromHandler(connectedElement);
    if (visibleHandler) visibleHandler->ChangeTheVisables(false, true);
}

void AudioZoneTrigger::AddToHandler(const std::vector<host::GameObject*>& list) {
    if (connectedElement.empty() || !visibleHandler) return;
    visibleHandler->toEnable.insert(visibleHandler->toEnable.end(), list.begin(), list.end());
}

void AudioZoneTrigger::RemoveFromHandler(const std::vector<host::GameObject*>& list) {
    if (connectedElement.empty() || !visibleHandler) return;
    visibleHandler->toDisable.insert(visibleHandler->toDisable.end(), list.begin(), list.end());
}
