#pragma once
// Where the audio service sends sound: one voice per playing clip (a source's
// main clip, or one of its one-shots). The desktop backend implements it on a
// sound device; headless runs use HeadlessAudioOutput, which mixes in memory
// only when asked to record and otherwise keeps what would have been heard, per
// voice and per ear, for tests.
//
// Playback time is kept by the audio service, not by the output: a voice is
// started and stopped by the service when game time says so, in every backend.
// Every setter takes effect at once on a playing voice, and takes an unknown or
// stopped voice without complaint.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/Spatial.h"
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
    float volume = 1;        ///< 0..1: mute, one-shot scale and mixer groups already applied
    float pitch = 1;         ///< playback rate
    float spatialBlend = 0;  ///< 0 flat, 1 fully positional
    Vector3 position;
    float minDistance = 1, maxDistance = 500;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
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
    /// Blend, distances (scene units) and rolloff of a voice.
    virtual void SetVoiceSpatial(VoiceId voice, float spatialBlend, float minDistance,
                                 float maxDistance, AudioRolloffMode rolloff) = 0;
    virtual void SetListener(Vector3 position, Quaternion rotation, float volume) = 0;
    /// Start of the audio phase, before the listener and the voices are updated.
    virtual void BeginPhase() {}
    /// End of the audio phase: `seconds` of game time have been played.
    virtual void Advance(double /*seconds*/) {}
};

/// Plays nothing aloud. Keeps the state of every voice, so tests can ask what each
/// ear hears of it (Spatialize with the listener's pose and master volume), logs
/// starts, stops, pauses and resumes, and on request mixes every voice into a
/// stereo recording at game time (StartRecording), e.g. of a whole playtest.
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
    struct Voice {
        VoiceId id;
        uint64_t sourceId;
        const AudioClip* clip;
        std::string clipName;
        bool oneShot, loop, paused;
        float volume, pitch, spatialBlend, minDistance, maxDistance;
        AudioRolloffMode rolloff;
        Vector3 position;
        double time;  ///< seconds into the clip
    };

    VoiceId StartVoice(const VoiceDesc& desc) override;
    void StopVoice(VoiceId voice) override;
    void SetVoicePaused(VoiceId voice, bool paused) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoicePosition(VoiceId voice, Vector3 position) override;
    void SetVoiceSpatial(VoiceId voice, float spatialBlend, float minDistance, float maxDistance,
                         AudioRolloffMode rolloff) override;
    void SetListener(Vector3 position, Quaternion rotation, float volume) override;
    void Advance(double seconds) override;

    const std::vector<Entry>& log() const { return log_; }
    void ClearLog() { log_.clear(); }
    /// Voices started and not yet stopped.
    int activeVoices() const { return static_cast<int>(voices_.size()); }
    const std::vector<Voice>& voices() const { return voices_; }
    /// The live voice, or null.
    const Voice* FindVoice(VoiceId id) const;
    /// The first live voice playing a clip of that name, or null.
    const Voice* FindVoiceOf(std::string_view clip) const;
    /// What each ear hears of a voice now (0 for a paused or unknown one).
    ChannelGains Heard(VoiceId id) const;
    /// The sum over the live voices of one audio source (its instance id).
    ChannelGains HeardFromSource(uint64_t sourceId) const;
    /// Count of log entries of that kind for that clip name.
    int Count(Kind kind, std::string_view clip) const;
    Vector3 listenerPosition() const { return listenerPosition_; }
    Quaternion listenerRotation() const { return listenerRotation_; }
    float listenerVolume() const { return listenerVolume_; }

    /// Mixes from now on into interleaved stereo at `sampleRate` (silence for
    /// clips without samples).
    void StartRecording(int sampleRate = 22050);
    bool recording() const { return recordRate_ > 0; }
    const std::vector<float>& recorded() const { return recorded_; }
    int recordingRate() const { return recordRate_; }
    /// Writes the recording as a 16-bit stereo WAV file; false with `error`.
    bool WriteRecording(const std::string& path, std::string& error) const;

private:
    Voice* Find(VoiceId id);
    void Record(Kind kind, const Voice& v);
    ChannelGains Gains(const Voice& v) const;
    void Mix(const Voice& v, size_t firstFrame, size_t frames);

    std::vector<Voice> voices_;
    std::vector<Entry> log_;
    VoiceId next_ = 1;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_ = Quaternion::identity();
    float listenerVolume_ = 1;
    int recordRate_ = 0;
    double recordDue_ = 0;  ///< frames owed to the recording, fraction carried over
    std::vector<float> recorded_;
};

}  // namespace host
