#pragma once
// The sound device: an AudioOutput on OpenAL Soft. Each voice with samples is an
// OpenAL source playing the clip's buffer (made once per clip); a clip known only
// by its length plays silence, its timing kept by the audio service as everywhere.
//
// Positional voices (spatial blend of a half or more) are placed in the world and
// fade between their min and max distance as their rolloff says (inverse or
// linear, per voice); flat ones play at the listener. Positions are handed over
// with Z mirrored, as OpenAL is right-handed and the engine left-handed.
//
// HRTF (binaural rendering for headphones): by default OpenAL Soft turns it on
// when the device says headphones are plugged in; it can be forced on or off.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "host/audio/AudioOutput.h"

namespace host::desktop {

/// Whether positional sound goes through HRTF.
enum class HrtfMode { Auto, On, Off };

class OpenAlOutput : public AudioOutput {
public:
    OpenAlOutput() = default;
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    /// Opens the default device; false with `error` when there is no sound device.
    bool Open(std::string& error, HrtfMode hrtf = HrtfMode::Auto);
    /// Whether the device renders through HRTF now.
    bool hrtfEnabled() const;

    VoiceId StartVoice(const VoiceDesc& desc) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoicePosition(VoiceId voice, Vector3 position) override;
    void SetVoiceSpatial(VoiceId voice, float spatialBlend, float minDistance, float maxDistance,
                         AudioRolloffMode rolloff) override;
    void SetListener(Vector3 position, Quaternion rotation, float volume) override;
    /// The audio phase's changes reach the mixer together, at its end.
    void BeginPhase() override;
    void Advance(double seconds) override;

    /// Voices started and not yet stopped (silent ones included).
    size_t voiceCount() const { return voices_.size(); }
    /// Whether the device is playing the voice now (false for silent voices).
    bool IsAudible(VoiceId voice) const;

private:
    uint32_t BufferFor(const AudioClip& clip);
    struct Voice {
        uint32_t source;  // 0: a silent voice
        bool positional;
    };
    uint32_t SourceOf(VoiceId voice) const;
    void ApplySpatial(uint32_t src, float blend, float minDistance, float maxDistance,
                      AudioRolloffMode rolloff, Vector3 position);

    // OpenAL's device and context, kept opaque so its headers stay in the source file.
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool perSourceModel_ = false;  // AL_EXT_source_distance_model
    bool deferred_ = false;        // AL_SOFT_deferred_updates
    // By clip and its sample storage, so a clip whose samples were replaced gets a new buffer.
    std::map<std::tuple<const AudioClip*, const float*, size_t>, uint32_t> buffers_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace host::desktop
