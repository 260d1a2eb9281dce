/*
 * Plays the second audio source of its object on a message, and does nothing when there are fewer
 * than two.
 */
#include "atmosphere/PendulumAudio.h"

#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(PendulumAudio) {
    t.Message("PlayPendulum", &PendulumAudio::PlayPendulum);
}

void PendulumAudio::PlayPendulum() {
    auto sources = gameObject()->GetComponents<host::AudioSource>();
    if (sources.size() > 1) sources[1]->Play();
}
