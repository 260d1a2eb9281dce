#pragma once
// Where the audio service sends sound: one voice per playing clip (a source's
// main clip, or one of its one-shots). The desktop backend implements it on a
// sound device; headless runs use HeadlessAudioOutput, which plays nothing and
// keeps a log of what would have been heard, for tests.
//
// Playback time is kept by the audio service, not by the output: a voice is
// started and stopped by the service when game time says so, in every backend.
#include <cstdint>
#include <string>
#include <vector>

#include "host/math/Quaternion.h"
#include "host/math/Vector.h"

namespace host {

class AudioClip;

using VoiceId = uint32_t;

struct VoiceDesc {
    const AudioClip* clip = nullptr;  ///< never null; its samples may be empty
    float startTime = 0;              ///< seconds into the clip
    bool loop = false;
    bool oneShot = false;
    float volume = 1;        ///< 0..1, mute and one-shot scale already applied
    float pitch = 1;         ///< playback rate
    float spatialBlend = 0;  ///< 0 flat, 1 fully positional
    Vector3 position;
    float minDistance = 1, maxDistance = 500;
    uint64_t sourceId = 0;  ///< instance id of the AudioSource
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual VoiceId StartVoice(const VoiceDesc& desc) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoicePaused(VoiceId voice, bool paused) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void SetVoicePitch(VoiceId voice, float pitch) = 0;
    virtual void SetVoicePosition(VoiceId voice, Vector3 position) = 0;
    virtual void SetListener(Vector3 position, Quaternion rotation, float volume) = 0;
};

/// Plays nothing; records starts, stops, pauses and resumes.
class HeadlessAudioOutput : public AudioOutput {
public:
    enum class Kind { Start, Stop, Pause, Resume };
    struct Entry {
        Kind kind;
        VoiceId voice;
        std::string clip;  ///< clip name
        bool oneShot;
        bool loop;
        float volume;
        float pitch;
        double time;  ///< game time of the change
    };

    VoiceId StartVoice(const VoiceDesc& desc) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoicePosition(VoiceId, Vector3) override {}
    void SetListener(Vector3 position, Quaternion, float volume) override {
        listenerPosition_ = position;
        listenerVolume_ = volume;
    }

    const std::vector<Entry>& log() const { return log_; }
    void ClearLog() { log_.clear(); }
    /// Voices started and not yet stopped.
    int activeVoices() const { return static_cast<int>(voices_.size()); }
    /// Count of log entries of that kind for that clip name.
    int Count(Kind kind, std::string_view clip) const;
    Vector3 listenerPosition() const { return listenerPosition_; }
    float listenerVolume() const { return listenerVolume_; }

private:
    struct Voice {
        VoiceId id;
        std::string clip;
        bool oneShot, loop;
        float volume, pitch;
    };
    Voice* Find(VoiceId id);
    void Record(Kind kind, const Voice& v);

    std::vector<Voice> voices_;
    std::vector<Entry> log_;
    VoiceId next_ = 1;
    Vector3 listenerPosition_;
    float listenerVolume_ = 1;
};

}  // namespace host
