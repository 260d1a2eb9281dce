#pragma once
// A stored mix: target values for some parameters of one mixer (volumes in dB,
// cut-offs...). Content (JSON, see docs/animation-audio.md) loaded through the
// asset cache under the class name "AudioMixerSnapshot".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/core/Asset.h"

namespace host {

class AudioMixer;

class AudioMixerSnapshot : public Asset {
public:
    /// Name of the mixer this snapshot belongs to.
    const std::string& mixerName() const { return mixerName_; }
    const std::vector<std::pair<std::string, float>>& values() const { return values_; }

    /// The mixer in the current engine (made on first use).
    AudioMixer* audioMixer() const;
    /// Moves the mixer's parameters to this snapshot over `timeToReach` seconds of game time.
    void TransitionTo(float timeToReach) const;

    void SetMixerName(std::string n) { mixerName_ = std::move(n); }
    void SetValue(std::string parameter, float value);

    static AudioMixerSnapshot* Create(std::string_view path, std::string name, std::string mixer,
                                      std::vector<std::pair<std::string, float>> values);

private:
    std::string mixerName_;
    std::vector<std::pair<std::string, float>> values_;
};

std::unique_ptr<AudioMixerSnapshot> LoadAudioMixerSnapshot(const std::string& fullPath,
                                                           std::string& error);

}  // namespace host
