#pragma once
// A bus of a mixer that sources play through: its volume is a mixer parameter in
// dB (moved by snapshots), multiplied down the chain of parent groups, so a
// snapshot that lowers "AmbientVolume" lowers every source routed to the ambient
// group or to a group under it. Content (JSON, see docs/animation-audio.md)
// loaded through the asset cache under the class name "AudioMixerGroup".
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Asset.h"

namespace host {

class AudioMixer;

class AudioMixerGroup : public Asset {
public:
    /// Name of the mixer whose parameters set this group's volume.
    const std::string& mixerName() const { return mixerName_; }
    /// Mixer parameter holding the group's volume in dB; empty: always 0 dB.
    const std::string& volumeParameter() const { return volumeParameter_; }
    /// The group this one feeds into, or null for a top group.
    const AudioMixerGroup* parent() const { return parent_; }

    static AudioMixerGroup* Create(std::string_view path, std::string name, std::string mixer,
                                   std::string volumeParameter,
                                   const AudioMixerGroup* parent = nullptr);

    void Set(std::string mixer, std::string volumeParameter, const AudioMixerGroup* parent) {
        mixerName_ = std::move(mixer);
        volumeParameter_ = std::move(volumeParameter);
        parent_ = parent;
    }

private:
    std::string mixerName_;
    std::string volumeParameter_;
    const AudioMixerGroup* parent_ = nullptr;
};

/// 10^(dB/20); -80 dB and below is silence, as mixers treat their floor.
float DecibelsToGain(float dB);

std::unique_ptr<AudioMixerGroup> LoadAudioMixerGroup(const std::string& fullPath,
                                                     std::string& error);

}  // namespace host
