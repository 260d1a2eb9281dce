/*
 * Plays one main clip and overlapping one-shots as voices on the audio service's output. The main
 * clip is stopped, delayed or playing; its position is kept here and advanced by Tick, which also
 * decides when a voice has ended and tells the output to stop it. The source's own pause and the
 * service's global pause are tracked apart, and either can hold the voices, unless the source
 * ignores the global one. Setters for levels and spatial settings push to live voices at once,
 * while Tick picks up changes from mixers and movement by comparing with the values last pushed.
 * Enabling registers the source with the service; disabling stops it and takes it out.
 */
#include "host/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixerGroup.h"
#include "host/audio/AudioService.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"

HOST_ENUM(host::AudioRolloffMode, {{"Logarithmic", 0}, {"Linear", 1}});

namespace host {

void AudioSource::Describe(reflect::TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_);
    t.Field("playOnAwake", &AudioSource::playOnAwake_);
    t.Field("loop", &AudioSource::loop_);
    t.Field("volume", &AudioSource::volume_);
    t.Field("pitch", &AudioSource::pitch_);
    t.Field("mute", &AudioSource::mute_);
    t.Field("spatialBlend", &AudioSource::spatialBlend_);
    t.Field("minDistance", &AudioSource::minDistance_);
    t.Field("maxDistance", &AudioSource::maxDistance_);
    t.Field("rolloffMode", &AudioSource::rolloffMode_);
    t.Field("outputAudioMixerGroup", &AudioSource::group_);
    t.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause_);
    t.Message("Play", &AudioSource::Play);
    t.Message("Pause", &AudioSource::Pause);
    t.Message("UnPause", &AudioSource::UnPause);
    t.Message("Stop", &AudioSource::Stop);
}
HOST_COMPONENT_DESCRIBED(AudioSource);

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

AudioOutput* AudioSource::Output() const {
    auto* service = Engine::Current().FindService<AudioService>();
    return service ? &service->output() : nullptr;
}

bool AudioSource::HeldByPause() const {
    if (ignoreListenerPause_) return false;
    auto* service = Engine::Current().FindService<AudioService>();
    return service && service->paused();
}

// --- settings --------------------------------------------------------------------------

void AudioSource::SetClip(AudioClip* c) {
    // Setting the same clip again leaves playback alone. A different one stops the main voice,
    // while one-shots play on.
    if (c == clip_) return;
    if (main_ != Main::Stopped) {
        StopMainVoice();
        main_ = Main::Stopped;
    }
    clip_ = c;
    time_ = 0;
}

void AudioSource::SetLoop(bool l) {
    loop_ = l;
}
void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    PushLevels(Gain());
}
void AudioSource::SetPitch(float p) {
    pitch_ = p;
    PushLevels(Gain());
}
void AudioSource::SetMute(bool m) {
    mute_ = m;
    PushLevels(Gain());
}
void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* g) {
    group_ = g;
    PushLevels(Gain());
}
void AudioSource::SetSpatialBlend(float b) {
    spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
    PushSpatial();
}
void AudioSource::SetMinDistance(float d) {
    minDistance_ = d < 0 ? 0 : d;
    PushSpatial();
}
void AudioSource::SetMaxDistance(float d) {
    maxDistance_ = d;
    PushSpatial();
}
void AudioSource::SetRolloffMode(AudioRolloffMode m) {
    rolloffMode_ = m;
    PushSpatial();
}

float AudioSource::Gain() const {
    // Mute wins over volume and group. Otherwise a volume of 0.5 in a group at gain 0.1 gives
    // 0.05.
    if (mute_) return 0.0f;
    if (!group_) return volume_;
    auto* service = Engine::Current().FindService<AudioService>();
    return service ? volume_ * service->GroupGain(group_) : volume_;
}

void AudioSource::SetTime(float t) {
    float length = clip_ ? clip_->length() : 0.0f;
    // Must be set before the restart below, because StartMainVoice reads time_. It is held between
    // 0 and the clip's length, so it is 0 without a clip.
    time_ = std::clamp(static_cast<double>(t), 0.0, static_cast<double>(length));
    if (voice_) {  // seek: the output starts again at the new place
        StopMainVoice();
        StartMainVoice();
    }
}

// --- voices ----------------------------------------------------------------------------

VoiceDesc AudioSource::MakeVoice(AudioClip* c, bool oneShot, float scale, float start) const {
    VoiceDesc d;
    d.clip = c;
    d.startTime = start;
    d.loop = !oneShot && loop_;
    d.oneShot = oneShot;
    // A one-shot's own scale is applied on top of the source's gain: 0.5 * 0.5 gives 0.25. The
    // main voice passes 1.
    d.volume = Gain() * scale;
    d.pitch = std::abs(pitch_);
    d.spatialBlend = spatialBlend_;
    d.position = transform()->position();
    d.minDistance = minDistance_;
    d.maxDistance = maxDistance_;
    d.rolloff = rolloffMode_;
    d.sourceId = instanceId();
    return d;
}

void AudioSource::StartMainVoice() {
    AudioOutput* out = Output();
    if (!out || !clip_) return;
    voice_ = out->StartVoice(MakeVoice(clip_, false, 1, static_cast<float>(time_)));
    // A voice started under either pause must be held at once, or it would sound until the next
    // pause change.
    if (HeldByPause() || paused_) out->SetVoicePaused(voice_, true);
    // Remembers what the voice started with, so PushParameters sends something only after a
    // change.
    pushedGain_ = Gain();
    pushedPitch_ = pitch_;
    pushedPosition_ = transform()->position();
}

void AudioSource::StopMainVoice() {
    if (!voice_) return;
    if (AudioOutput* out = Output()) out->StopVoice(voice_);
    voice_ = 0;
}

// --- control ---------------------------------------------------------------------------

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip_) return;
    // Raised before the source changes any state, so a handler still sees it as it was.
    if (played.size()) played.Invoke(*this, *clip_, false);
    StopMainVoice();
    // Play after Pause restarts; the one-shots paused with it resume.
    if (paused_) {
        // Must be cleared before StartMainVoice, which would otherwise start the new voice paused.
        paused_ = false;
        if (AudioOutput* out = Output())
            for (OneShot& o : oneShots_) out->SetVoicePaused(o.voice, HeldByPause());
    }
    main_ = Main::Playing;
    time_ = 0;
    StartMainVoice();
}

void AudioSource::PlayDelayed(float delay) {
    if (delay <= 0) return Play();
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (!clip_) return;
    if (played.size()) played.Invoke(*this, *clip_, false);
    StopMainVoice();
    paused_ = false;
    // No main voice exists during the delay; Tick starts one when delayLeft_ runs out.
    main_ = Main::Delayed;
    time_ = 0;
    delayLeft_ = delay;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Log::Error("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    if (played.size()) played.Invoke(*this, *c, true);
    AudioOutput* out = Output();
    if (!out) return;
    VoiceId v = out->StartVoice(MakeVoice(c, true, volumeScale, 0));
    if (HeldByPause() || paused_) out->SetVoicePaused(v, true);
    // Tracked so that Tick can end it. The scale is kept because later volume changes must be
    // multiplied by it again.
    oneShots_.push_back({c, volumeScale, 0, v});
}

void AudioSource::Pause() {
    // A pending delay counts as playing and can be paused too, which freezes its countdown because
    // Tick returns early.
    if (paused_ || !isPlaying()) return;
    paused_ = true;
    if (AudioOutput* out = Output()) {
        if (voice_) out->SetVoicePaused(voice_, true);
        for (OneShot& o : oneShots_) out->SetVoicePaused(o.voice, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // The global pause still holds the voices; ApplyGlobalPause resumes them when it ends, now
    // that paused_ is false.
    if (HeldByPause()) return;
    if (AudioOutput* out = Output()) {
        if (voice_) out->SetVoicePaused(voice_, false);
        for (OneShot& o : oneShots_) out->SetVoicePaused(o.voice, false);
    }
}

void AudioSource::Stop() {
    StopMainVoice();
    main_ = Main::Stopped;
    paused_ = false;
    time_ = 0;
    if (AudioOutput* out = Output())
        for (OneShot& o : oneShots_) out->StopVoice(o.voice);
    oneShots_.clear();
}

// True during a delay and also under the global pause, which is not looked at here.
bool AudioSource::isPlaying() const {
    return !paused_ && (main_ != Main::Stopped || !oneShots_.empty());
}

void AudioSource::ApplyGlobalPause(bool paused) {
    // A source paused by its own Pause must stay silent when the global pause ends.
    if (ignoreListenerPause_ || paused_) return;
    AudioOutput* out = Output();
    if (!out) return;
    if (voice_) out->SetVoicePaused(voice_, paused);
    for (OneShot& o : oneShots_) out->SetVoicePaused(o.voice, paused);
}

// --- per frame -------------------------------------------------------------------------

void AudioSource::Tick(float dt) {
    // A silent source has nothing to advance or push: levels hold many of them.
    if (main_ == Main::Stopped && oneShots_.empty()) return;
    if (paused_ || HeldByPause()) return;
    // Clip seconds rather than game seconds: 0.02 s at pitch 1.5 moves the clip 0.03 s.
    const double step = static_cast<double>(dt) * std::abs(pitch_);
    if (main_ == Main::Delayed) {
        delayLeft_ -= dt;
        if (delayLeft_ <= 0) {
            main_ = Main::Playing;
            time_ = 0;
            StartMainVoice();
        }
    } else if (main_ == Main::Playing && clip_) {
        const double length = clip_->length();
        time_ += step;
        if (time_ >= length) {
            // A 2 s loop at 2.05 wraps to 0.05, keeping the overshoot. A looping clip of length 0
            // goes to the stop branch, since fmod by 0 would give NaN.
            if (loop_ && length > 0) {
                time_ = std::fmod(time_, length);
            } else {
                StopMainVoice();
                main_ = Main::Stopped;
                time_ = 0;
            }
        }
    }
    AdvanceOneShots(step);
    PushParameters();
}

void AudioSource::AdvanceOneShots(double step) {
    AudioOutput* out = Output();
    for (size_t i = 0; i < oneShots_.size();) {
        OneShot& o = oneShots_[i];
        o.time += step;
        if (o.time >= o.clip->length()) {
            if (out) out->StopVoice(o.voice);
            // The last entry fills the gap and i stays put, so the moved one is advanced in this
            // same pass; order among one-shots is not kept.
            oneShots_[i] = oneShots_.back();
            oneShots_.pop_back();
        } else {
            ++i;
        }
    }
}

void AudioSource::PushLevels(float gain) {
    AudioOutput* out = HasVoices() ? Output() : nullptr;
    if (!out) return;
    if (voice_) {
        out->SetVoiceVolume(voice_, gain);
        out->SetVoicePitch(voice_, std::abs(pitch_));
    }
    for (OneShot& o : oneShots_) {
        out->SetVoiceVolume(o.voice, gain * o.scale);
        out->SetVoicePitch(o.voice, std::abs(pitch_));
    }
    pushedGain_ = gain;
    pushedPitch_ = pitch_;
}

void AudioSource::PushSpatial() {
    // Nothing is lost without voices: MakeVoice reads the current settings when the next one
    // starts.
    AudioOutput* out = HasVoices() ? Output() : nullptr;
    if (!out) return;
    if (voice_)
        out->SetVoiceSpatial(voice_, spatialBlend_, minDistance_, maxDistance_, rolloffMode_);
    for (OneShot& o : oneShots_)
        out->SetVoiceSpatial(o.voice, spatialBlend_, minDistance_, maxDistance_, rolloffMode_);
    // A voice that just became positional needs its place in the world.
    pushedPosition_ = transform()->position();
    if (voice_) out->SetVoicePosition(voice_, pushedPosition_);
    for (OneShot& o : oneShots_) out->SetVoicePosition(o.voice, pushedPosition_);
}

// Once per audio phase: what the mixer and the object's movement changed.
void AudioSource::PushParameters() {
    if (!HasVoices()) return;
    const float gain = Gain();
    // A fading mixer changes the gain without a setter being called on this source, so the gain is
    // compared here.
    if (gain != pushedGain_ || pitch_ != pushedPitch_) PushLevels(gain);
    if (spatialBlend_ <= 0) return;
    const Vector3 p = transform()->position();
    if (p == pushedPosition_) return;
    pushedPosition_ = p;
    AudioOutput* out = Output();
    if (!out) return;
    if (voice_) out->SetVoicePosition(voice_, p);
    for (OneShot& o : oneShots_) out->SetVoicePosition(o.voice, p);
}

// --- hooks -----------------------------------------------------------------------------

void AudioSource::OnEnable() {
    // Registered before Play, since voices started there need Tick to end them.
    Engine::Current().GetService<AudioService>().Add(this);
    registered_ = true;
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Ends one-shots and a pending delay as well, so nothing is left playing for a source that
    // Tick no longer reaches.
    Stop();
    if (registered_)
        if (auto* service = Engine::Current().FindService<AudioService>()) service->Remove(this);
    registered_ = false;
}

}  // namespace host
