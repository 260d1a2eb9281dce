/*
 * Plays the audio source of its object on a message, and does nothing if there is none.
 */
#include "atmosphere/PlayAnimAudio.h"

#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(PlayAnimAudio) {
    t.Message("PlayTheAudio", &PlayAnimAudio::PlayTheAudio);
}

void PlayAnimAudio::PlayTheAudio() {
    if (auto* source = GetComponent<host::AudioSource>()) source->Play();
}
