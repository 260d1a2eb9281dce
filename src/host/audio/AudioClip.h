#pragma once
// A sound: its length, channel count and sample rate, and its samples when
// there is sound to play. Loaded through the asset cache under the class name
// "AudioClip" from a WAV file (PCM 8/16/24/32-bit or 32-bit float) or from a JSON
// descriptor that gives the length alone or points at a WAV file (see
// docs/animation-audio.md).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Asset.h"

namespace host {

class AudioClip : public Asset {
public:
    /// Seconds.
    float length() const { return length_; }
    int channels() const { return channels_; }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// Sample frames (one value per channel each), as the platform counts them.
    int samples() const { return frames_; }
    /// Interleaved samples in -1..1; empty for a clip known only by its length. A clip
    /// read from a WAV file decodes its samples here, on the first call.
    const std::vector<float>& data() const;
    bool hasData() const { return !data_.empty() || pending_ != nullptr; }

    /// A clip of that length without samples, registered in the asset cache under `path`.
    static AudioClip* Create(std::string_view path, std::string name, float length,
                             int channels = 1, int frequency = 44100);
    /// A clip holding these interleaved samples (not registered anywhere).
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> interleaved, int channels,
                                                  int frequency);
    void SetLength(float seconds, int channels, int frequency);

    /// Where a WAV file's samples lie: the checked header is read when the clip loads,
    /// the samples when they are first asked for (a scene's load reads headers only).
    struct WavSamples {
        std::string path, name;
        std::size_t offset = 0;  // of the first sample in the file
        std::size_t values = 0;  // interleaved samples
        uint16_t tag = 0, bits = 0;
    };
    /// A clip whose samples are still in the file, decoded on first use.
    static std::unique_ptr<AudioClip> FromWavFile(WavSamples samples, int channels, int frequency);

private:
    void DecodeWav() const;

    float length_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
    mutable std::vector<float> data_;
    mutable std::shared_ptr<const WavSamples> pending_;
};

/// Reads a RIFF/WAVE file; null with `error` (naming `displayName`) on failure.
std::unique_ptr<AudioClip> ReadWav(const std::string& fullPath, const std::string& displayName,
                                   std::string& error);
/// The same, but reads only the header now and the samples when first asked for (the
/// file must stay): what the asset cache uses, so a scene's load reads no samples.
std::unique_ptr<AudioClip> OpenWav(const std::string& fullPath, const std::string& displayName,
                                   std::string& error);
/// The same from bytes in memory.
std::unique_ptr<AudioClip> ParseWav(const uint8_t* bytes, size_t size,
                                    const std::string& displayName, std::string& error);

/// Loads a .wav or .json sound; null with `error` on failure.
std::unique_ptr<AudioClip> LoadAudioClip(const std::string& fullPath, std::string& error);

/// Installs the audio module's loaders ("AudioClip", "AudioMixerSnapshot",
/// "AudioMixerGroup"); idempotent,
/// also done at static initialisation.
void RegisterAudioAssetLoaders();

}  // namespace host
