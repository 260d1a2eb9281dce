/*
 * Plays two kinds of sound on one shared audio source, each called by message. Both set the
 * source's clip before playing, so the source keeps the clip of the latest call.
 */
#include "atmosphere/FlickerSound.h"

#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Random.h"

using namespace host;

HOST_COMPONENT(FlickerSound) {
    t.Field("shortNoise", &FlickerSound::shortNoise);
    t.Field("scareJump", &FlickerSound::scareJump);
    t.Field("player", &FlickerSound::player);
    t.Message("PlayFlickerAudio", &FlickerSound::PlayFlickerAudio);
    t.Message("PlayJSAudio", &FlickerSound::PlayJSAudio);
}

AudioSource* FlickerSound::Source() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    return audioSource;
}

void FlickerSound::PlayFlickerAudio() {
    AudioSource* source = Source();
    if (!source || shortNoise.empty()) return;
    // The list size is the upper bound, so the pick relies on Range leaving that bound out; the
    // empty check above keeps the range from being 0 to 0.
    source->SetClip(
        shortNoise[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(shortNoise.size())))]);
    source->Play();
}

void FlickerSound::PlayJSAudio() {
    // The scene passes a jump scare before its animation calls this; without one
    // there is nothing to play.
    if (!tmpTrig) return;
    // The record stays in tmpTrig, so another call plays the same scare until a new one is passed.
    scareJump = tmpTrig->audioScare;
    AudioSource* source = Source();
    if (!source) return;
    source->SetClip(scareJump);
    source->Play();
}
