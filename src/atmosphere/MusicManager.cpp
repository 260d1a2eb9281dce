/*
 * Plays the level's event clips through two audio sources that Awake picks from its own object.
 * Each public Play method pairs one clip with one channel and hands both to OneShot, which holds
 * the null checks. Awake must run first, as until then both channels are null and nothing sounds.
 */
#include "atmosphere/MusicManager.h"

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT_DESCRIBED(MusicManager);

void MusicManager::Describe(host::reflect::TypeBuilder<MusicManager>& t) {
    t.Field("DrawingFoundClip", &MusicManager::DrawingFoundClip);
    t.Field("horrorAmbient", &MusicManager::horrorAmbient);
    t.Field("solvedTheMech", &MusicManager::solvedTheMech);
    t.Field("usedKey", &MusicManager::usedKey);
    t.Field("itemRecieved", &MusicManager::itemRecieved);
    // The messages registered here take no argument; PlayShockingClip needs a clip and is left to
    // direct callers.
    t.Message("PlayDrawingFoundClip", &MusicManager::PlayDrawingFoundClip);
    t.Message("PlayHorrorAmbientClip", &MusicManager::PlayHorrorAmbientClip);
    t.Message("PlaySolvedTheMechClip", &MusicManager::PlaySolvedTheMechClip);
    t.Message("PlayUsedKeyClip", &MusicManager::PlayUsedKeyClip);
    t.Message("PlayItemRecievedClip", &MusicManager::PlayItemRecievedClip);
}

void MusicManager::Awake() {
    auto sources = gameObject()->GetComponents<host::AudioSource>();
    // The order of the sources on the object decides their role, so swapping them swaps the
    // channels.
    if (!sources.empty()) audioInteract = sources[0];
    // With a single source the shock channel stays null, and horror and shock clips are silent.
    if (sources.size() > 1) audioShock = sources[1];
}

void MusicManager::OneShot(host::AudioSource* _channel, host::AudioClip* _clip) {
    if (_channel && _clip) _channel->PlayOneShot(_clip);
}

void MusicManager::PlayDrawingFoundClip() {
    OneShot(audioInteract, DrawingFoundClip);
}
void MusicManager::PlayHorrorAmbientClip() {
    OneShot(audioShock, horrorAmbient);
}
void MusicManager::PlaySolvedTheMechClip() {
    OneShot(audioInteract, solvedTheMech);
}
void MusicManager::PlayShockingClip(host::AudioClip* _shockClip) {
    OneShot(audioShock, _shockClip);
}
void MusicManager::PlayUsedKeyClip() {
    OneShot(audioInteract, usedKey);
}
void MusicManager::PlayItemRecievedClip() {
    OneShot(audioInteract, itemRecieved);
}
