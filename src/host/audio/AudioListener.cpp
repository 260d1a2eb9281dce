/*
 * Forwards the global pause and volume to the current engine's AudioService and keeps the enabled
 * listeners entered there, with OnEnable adding and OnDisable removing each one.
 */
#include "host/audio/AudioListener.h"

#include "host/audio/AudioService.h"
#include "host/core/Engine.h"
#include "host/reflect/TypeInfo.h"

namespace host {

void AudioListener::Describe(reflect::TypeBuilder<AudioListener>&) {}
HOST_COMPONENT_DESCRIBED(AudioListener);

bool AudioListener::pause() {
    return Engine::Current().GetService<AudioService>().paused();
}
void AudioListener::SetPause(bool p) {
    Engine::Current().GetService<AudioService>().SetPaused(p);
}
float AudioListener::volume() {
    return Engine::Current().GetService<AudioService>().volume();
}
void AudioListener::SetVolume(float v) {
    Engine::Current().GetService<AudioService>().SetVolume(v);
}

void AudioListener::OnEnable() {
    Engine::Current().GetService<AudioService>().Add(this);
}

void AudioListener::OnDisable() {
    // FindService may return null; with no service there is no entry to remove.
    if (auto* s = Engine::Current().FindService<AudioService>()) s->Remove(this);
}

}  // namespace host
