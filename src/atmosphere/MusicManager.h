#pragma once
// The level's musical stingers, played as one-shots that overlap rather than cut
// each other: an interaction channel (picture found, puzzle solved, key used, item
// received) and a shock channel (horror ambience and shock stingers). The channels
// are the first and second audio source of the object tagged "MusicManager".
#include "host/core/Component.h"
#include "host/reflect/Describe.h"

namespace host {
class AudioClip;
class AudioSource;
}  // namespace host

class MusicManager : public host::Component {
public:
    host::AudioClip* DrawingFoundClip = nullptr;
    host::AudioClip* horrorAmbient = nullptr;
    host::AudioClip* solvedTheMech = nullptr;
    host::AudioClip* usedKey = nullptr;
    host::AudioClip* itemRecieved = nullptr;

    static void Describe(host::reflect::TypeBuilder<MusicManager>& t);
    void Awake();

    void PlayDrawingFoundClip();
    void PlayHorrorAmbientClip();
    void PlaySolvedTheMechClip();
    void PlayShockingClip(host::AudioClip* _shockClip);
    void PlayUsedKeyClip();
    void PlayItemRecievedClip();

private:
    /// One-shot of `_clip` on `_channel`; a missing clip or channel plays nothing.
    static void OneShot(host::AudioSource* _channel, host::AudioClip* _clip);

    host::AudioSource* audioInteract = nullptr;
    host::AudioSource* audioShock = nullptr;
};
