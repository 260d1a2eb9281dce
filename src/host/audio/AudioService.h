#pragma once
// The sound side of the engine: owns the list of enabled sources and listeners,
// the global pause, the mixers, and the output that voices go to. Ticked in the
// audio phase (after animation and navigation, before LateUpdate).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/AudioOutput.h"
#include "host/core/Service.h"

namespace host {

class AudioSource;
class AudioListener;
class AudioMixer;
class AudioMixerGroup;

class AudioService : public Service {
public:
    AudioService();
    ~AudioService() override;
    void OnPhase(FramePhase phase) override;

    /// Voices go here; headless by default. Install the device output before any
    /// source plays (voices already started stay on the old output's log).
    AudioOutput& output() { return *output_; }
    void SetOutput(std::unique_ptr<AudioOutput> o);
    /// The headless output when it is the one in use, else null.
    HeadlessAudioOutput* headless() { return headless_; }

    /// The global pause: paused sources keep their place and stay "playing".
    bool paused() const { return paused_; }
    void SetPaused(bool p);
    /// Master volume 0..1.
    float volume() const { return volume_; }
    void SetVolume(float v);

    /// The mixer of that name, made on first use (its parameters start empty).
    AudioMixer& Mixer(std::string_view name);
    const std::vector<std::unique_ptr<AudioMixer>>& mixers() const { return mixers_; }

    /// Linear gain of a mixer group and its parents from the mixers' values as of
    /// the start of this audio phase (at once for a group not seen before); 1 for null.
    float GroupGain(const AudioMixerGroup* group);

    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void Add(AudioListener* l);
    void Remove(AudioListener* l);
    /// The first enabled listener, or null.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    int sourceCount() const;

private:
    std::unique_ptr<AudioOutput> output_;
    HeadlessAudioOutput* headless_ = nullptr;
    bool paused_ = false;
    float volume_ = 1;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<std::unique_ptr<AudioMixer>> mixers_;
    struct GroupLevel {
        const AudioMixerGroup* group;
        float gain;
    };
    float ComputeGroupGain(const AudioMixerGroup* group);
    std::vector<GroupLevel> groups_;
    bool running_ = false;
    bool holes_ = false;
};

}  // namespace host
