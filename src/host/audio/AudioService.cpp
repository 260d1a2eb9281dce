/*
 * Runs the audio phase of a frame and owns the mixers and the output that sources play into. The
 * order within a phase matters: mixers advance first, then group gains are recomputed from them,
 * then the listener is sent to the output, then sources tick and read those gains, and last the
 * output advances by the same time step. Sources and listeners are held as plain pointers and are
 * not owned.
 */
#include "host/audio/AudioService.h"

#include <algorithm>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioMixerGroup.h"
#include "host/audio/AudioSource.h"
#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"

namespace host {

AudioService::AudioService() {
    RegisterAudioAssetLoaders();
    auto headless = std::make_unique<HeadlessAudioOutput>();
    headless_ = headless.get();
    output_ = std::move(headless);
    Engine::Current().SubscribePhase(FramePhase::Audio, this);
}

AudioService::~AudioService() = default;

void AudioService::SetOutput(std::unique_ptr<AudioOutput> o) {
    if (!o) return;
    headless_ = dynamic_cast<HeadlessAudioOutput*>(o.get());
    output_ = std::move(o);
}

void AudioService::SetPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    // An entry can be null while the phase runs, because Remove then blanks it in place.
    for (AudioSource* s : sources_)
        if (s) s->ApplyGlobalPause(p);
}

void AudioService::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

// Mixers are held by unique_ptr, so a returned reference stays valid when the list grows.
AudioMixer& AudioService::Mixer(std::string_view name) {
    for (auto& m : mixers_)
        if (m->name() == name) return *m;
    mixers_.push_back(std::make_unique<AudioMixer>(std::string(name)));
    return *mixers_.back();
}

float AudioService::ComputeGroupGain(const AudioMixerGroup* group) {
    float gain = 1;
    // Bounded, so a mistaken cycle of groups made in code cannot hang the frame.
    for (int depth = 0; group && depth < 16; ++depth, group = group->parent()) {
        if (group->volumeParameter().empty()) continue;
        float dB = 0;
        // Two levels at -20 dB multiply to 0.1 * 0.1 = 0.01, the same as -40 dB in one step.
        if (Mixer(group->mixerName()).GetFloat(group->volumeParameter(), dB))
            gain *= DecibelsToGain(dB);
    }
    return gain;
}

float AudioService::GroupGain(const AudioMixerGroup* group) {
    if (!group) return 1;
    for (const GroupLevel& g : groups_)
        if (g.group == group) return g.gain;
    groups_.push_back({group, ComputeGroupGain(group)});
    return groups_.back().gain;
}

void AudioService::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioService::Remove(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it == sources_.end()) return;
    // Erasing during the tick would shift later sources under the running index and skip one.
    if (running_) {
        *it = nullptr;
        holes_ = true;
    } else {
        sources_.erase(it);
    }
}

// Order counts here: the earliest listener still in the list is the one used.
void AudioService::Add(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void AudioService::Remove(AudioListener* l) {
    std::erase(listeners_, l);
}

int AudioService::sourceCount() const {
    return static_cast<int>(
        std::count_if(sources_.begin(), sources_.end(), [](auto* s) { return s; }));
}

void AudioService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Audio) return;
    const float dt = Time::deltaTime();
    for (auto& m : mixers_) m->Tick(dt);
    for (GroupLevel& g : groups_) g.gain = ComputeGroupGain(g.group);
    output_->BeginPhase();
    if (AudioListener* l = listener())
        output_->SetListener(l->transform()->position(), l->transform()->rotation(), volume_);
    running_ = true;
    // Indexed, with the size read again on each pass, since a source's Tick may add sources and
    // move the vector's storage.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (AudioSource* s = sources_[i]) s->Tick(dt);
    running_ = false;
    if (holes_) {
        std::erase(sources_, nullptr);
        holes_ = false;
    }
    output_->Advance(dt);
}

}  // namespace host
