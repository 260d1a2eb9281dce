#pragma once
// A sound emitter on an object: one main clip (Play, Pause, Stop, loop) and any
// number of one-shots layered on top (PlayOneShot).
//
// Time runs in game time (scaled deltaTime), ticked by the audio service in the
// audio phase, in every backend: a clip of length L played at pitch p stops
// L / |p| seconds later unless it loops; pitch 0 holds it. While the global
// pause (AudioListener::SetPause) is on, sources neither advance nor stop, and
// isPlaying stays as it was; Pause() on the source itself makes isPlaying false
// until UnPause (or Play, which restarts).
//
// isPlaying is true while the main clip plays (or waits for its delay) or any
// one-shot of this source is still sounding: "wait while the source plays"
// then also waits for one-shots. Stop ends the main clip and the one-shots.
//
// Disabling the source (or its object) stops it; enabling it plays the clip
// again when playOnAwake is set.
//
// What is heard: volume x the gain of its mixer group (and the group's parents,
// as the mixer's snapshots set them), faded by distance as its rolloff says when
// positional. Volume, pitch, mute, distances, blend and rolloff reach a playing
// voice at once; the group gain and the position follow every audio phase.
#include <vector>

#include "host/audio/AudioOutput.h"
#include "host/audio/Spatial.h"
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/reflect/Describe.h"

namespace host {

class AudioClip;
class AudioMixerGroup;
class AudioService;

class AudioSource : public Component {
public:
    /// Every sound started: the source, the clip, and whether it is a one-shot (for
    /// tools that follow a run; a delayed play reports when it is asked for).
    static inline Event<const AudioSource&, const AudioClip&, bool> played;

    AudioSource();
    ~AudioSource() override;

    AudioClip* clip() const { return clip_; }
    /// Changing the clip stops the main clip (one-shots go on).
    void SetClip(AudioClip* c);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
    bool loop() const { return loop_; }
    void SetLoop(bool l);
    /// 0..1 (clamped).
    float volume() const { return volume_; }
    void SetVolume(float v);
    /// Playback rate; negative plays at |pitch|.
    float pitch() const { return pitch_; }
    void SetPitch(float p);
    bool mute() const { return mute_; }
    void SetMute(bool m);
    /// 0 flat (2D) .. 1 fully positional (3D).
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);
    /// Distances in scene units where the positional rolloff begins and ends.
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode m);
    /// The mixer group it plays through; null plays straight to the master.
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* g);
    /// Keeps playing through the global pause (interface sounds).
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool i) { ignoreListenerPause_ = i; }

    /// Seconds into the main clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float t);

    /// Plays the clip from the start (restarting it if it plays). No clip: nothing.
    /// A disabled source logs a warning and plays nothing.
    void Play();
    /// Plays the clip after `delay` seconds of game time (isPlaying meanwhile).
    void PlayDelayed(float delay);
    /// Plays `c` once at volume x `volumeScale`, over whatever plays; does not
    /// touch the main clip or `time`. A null clip logs an error.
    void PlayOneShot(AudioClip* c, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;

    // Hooks.
    void OnEnable();
    void OnDisable();

    /// Advances by `dt` seconds of game time (the audio service calls it).
    void Tick(float dt);
    /// Global pause changed: pauses or resumes this source's voices.
    void ApplyGlobalPause(bool paused);

    static void Describe(reflect::TypeBuilder<AudioSource>& t);

private:
    enum class Main { Stopped, Delayed, Playing };
    struct OneShot {
        AudioClip* clip;
        float scale;
        double time;
        VoiceId voice;
    };
    AudioOutput* Output() const;
    bool HeldByPause() const;
    void StartMainVoice();
    void StopMainVoice();
    VoiceDesc MakeVoice(AudioClip* c, bool oneShot, float scale, float start) const;
    void PushParameters();
    void PushLevels(float gain);
    void PushSpatial();
    void AdvanceOneShots(double step);
    bool HasVoices() const { return voice_ || !oneShots_.empty(); }
    /// Volume x mixer group gain; 0 when muted.
    float Gain() const;

    AudioClip* clip_ = nullptr;
    bool playOnAwake_ = true;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    AudioMixerGroup* group_ = nullptr;
    bool ignoreListenerPause_ = false;

    Main main_ = Main::Stopped;
    bool paused_ = false;
    double time_ = 0;
    double delayLeft_ = 0;
    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    float pushedGain_ = -1, pushedPitch_ = 0;
    Vector3 pushedPosition_;
    bool registered_ = false;
};

}  // namespace host
