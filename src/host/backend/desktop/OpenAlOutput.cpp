/*
 * Plays the engine's voices through OpenAL sources. StartVoice takes the clip's cached buffer from
 * BufferFor, sets up a source and records it under a fresh id; the setters look that id up and do
 * nothing for an unknown or silent voice. Without a successful Open, context_ stays null and
 * voices still get ids, but no source. Parameter changes made between BeginPhase and Advance are
 * held back where the driver can defer them. ApplySpatial is the one place that decides between
 * positional and flat setup.
 */
#include "host/backend/desktop/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/audio/AudioClip.h"

namespace host::desktop {

namespace {

/// OpenAL's right-handed space: the engine's with Z mirrored.
void Mirror(Vector3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

OpenAlOutput::~OpenAlOutput() {
    if (!context_) return;
    // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
    // The context must then stop being current before it is destroyed, and the device is closed
    // last.
    for (auto& [id, voice] : voices_)
        if (ALuint src = voice.source) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
    for (auto& [key, buf] : buffers_)
        if (buf) alDeleteBuffers(1, &buf);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenAlOutput::Open(std::string& error, HrtfMode hrtf) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return false;
    }
    // "Don't care" leaves it to OpenAL Soft: on for headphones, off for speakers.
    ALCint attributes[3] = {0, 0, 0};
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
        attributes[0] = ALC_HRTF_SOFT;
        attributes[1] = hrtf == HrtfMode::On    ? ALC_TRUE
                        : hrtf == HrtfMode::Off ? ALC_FALSE
                                                : ALC_DONT_CARE_SOFT;
    }
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the sound device refused a context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    // The members are set only once everything has succeeded, so a failed Open leaves the object
    // in its silent state.
    device_ = device;
    context_ = context;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    perSourceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
    deferred_ = alIsExtensionPresent("AL_SOFT_deferred_updates");
    // Without this switch OpenAL ignores a source's own distance model and uses the inverse one
    // set above for all.
    if (perSourceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
    return true;
}

bool OpenAlOutput::hrtfEnabled() const {
    if (!device_ || !alcIsExtensionPresent(static_cast<ALCdevice*>(device_), "ALC_SOFT_HRTF"))
        return false;
    // The mode given to Open is only a request, so the device is asked what it really does.
    ALCint on = ALC_FALSE;
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_HRTF_SOFT, 1, &on);
    return on == ALC_TRUE;
}

void OpenAlOutput::ApplySpatial(uint32_t src, float blend, float minDistance, float maxDistance,
                                AudioRolloffMode rolloff, Vector3 position) {
    const bool positional = blend >= 0.5f;
    // A flat voice is relative to the listener at offset 0 and has rolloff 0, so neither movement
    // nor distance changes it.
    alSourcei(src, AL_SOURCE_RELATIVE, positional ? AL_FALSE : AL_TRUE);
    float p[3] = {0, 0, 0};
    if (positional) Mirror(position, p);
    alSourcefv(src, AL_POSITION, p);
    // The reference distance is kept above 0 and the maximum never below it. With 2 and 10, a
    // voice 6 away has gain 2 / (2 + 4) = 0.33 in the inverse model and 1 - 4 / 8 = 0.5 in the
    // linear one.
    const float lo = std::max(minDistance, 0.01f);
    alSourcef(src, AL_REFERENCE_DISTANCE, lo);
    alSourcef(src, AL_MAX_DISTANCE, std::max(maxDistance, lo));
    alSourcef(src, AL_ROLLOFF_FACTOR, positional ? 1.0f : 0.0f);
    if (perSourceModel_)
        alSourcei(src, AL_DISTANCE_MODEL,
                  rolloff == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                      : AL_INVERSE_DISTANCE_CLAMPED);
}

uint32_t OpenAlOutput::BufferFor(const AudioClip& clip) {
    const auto& data = clip.data();
    const auto key = std::make_tuple(&clip, data.data(), data.size());
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
    ALuint buf = 0;
    // Only mono and stereo have a format here; other channel counts leave the buffer at 0, and the
    // voice is silent.
    const ALenum format = clip.channels() == 1   ? AL_FORMAT_MONO16
                          : clip.channels() == 2 ? AL_FORMAT_STEREO16
                                                 : 0;
    if (format && clip.frequency() > 0) {
        // Clamping keeps loud samples inside 16 bits: 1.2 would scale to 39320 and not fit.
        // alBufferData copies the data, so this vector can go when the block ends.
        std::vector<int16_t> pcm(data.size());
        for (size_t i = 0; i < data.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
        alGenBuffers(1, &buf);
        alBufferData(buf, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buf);
            buf = 0;
        }
    }
    // A clip that gave no buffer is remembered as 0 too, so it is not converted again at each
    // start.
    buffers_.emplace(key, buf);
    return buf;
}

VoiceId OpenAlOutput::StartVoice(const VoiceDesc& d) {
    const VoiceId id = next_++;
    ALuint src = 0;
    const ALuint buf = d.clip && !d.clip->data().empty() && context_ ? BufferFor(*d.clip) : 0;
    if (buf) {
        alGenSources(1, &src);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
        alSourcei(src, AL_LOOPING, d.loop ? AL_TRUE : AL_FALSE);
        alSourcef(src, AL_GAIN, std::clamp(d.volume, 0.0f, 1.0f));
        // A negative pitch plays forwards at the same speed, -1.5 as 1.5, and 0 becomes 0.05,
        // because OpenAL accepts only pitches above 0.
        alSourcef(src, AL_PITCH, std::clamp(std::fabs(d.pitch), 0.05f, 4.0f));
        ApplySpatial(src, d.spatialBlend, d.minDistance, d.maxDistance, d.rolloff, d.position);
        if (d.startTime > 0) alSourcef(src, AL_SEC_OFFSET, d.startTime);
        alSourcePlay(src);
    }
    // Silent voices are recorded too, so their ids stay valid for StopVoice and voiceCount.
    voices_.emplace(id, Voice{src, d.spatialBlend >= 0.5f});
    return id;
}

uint32_t OpenAlOutput::SourceOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.source;
}

void OpenAlOutput::StopVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (ALuint src = it->second.source) {
        alSourceStop(src);
        alDeleteSources(1, &src);
    }
    voices_.erase(it);
}

void OpenAlOutput::SetVoicePaused(VoiceId voice, bool paused) {
    // alSourcePlay continues a paused source from where it stopped.
    if (ALuint src = SourceOf(voice)) paused ? alSourcePause(src) : alSourcePlay(src);
}

void OpenAlOutput::SetVoiceVolume(VoiceId voice, float volume) {
    if (ALuint src = SourceOf(voice)) alSourcef(src, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlOutput::SetVoicePitch(VoiceId voice, float pitch) {
    if (ALuint src = SourceOf(voice))
        alSourcef(src, AL_PITCH, std::clamp(std::fabs(pitch), 0.05f, 4.0f));
}

void OpenAlOutput::SetVoicePosition(VoiceId voice, Vector3 position) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source || !it->second.positional)
        return;  // flat voices stay at the listener
    const ALuint src = it->second.source;
    float p[3];
    Mirror(position, p);
    alSourcefv(src, AL_POSITION, p);
}

void OpenAlOutput::SetVoiceSpatial(VoiceId voice, float spatialBlend, float minDistance,
                                   float maxDistance, AudioRolloffMode rolloff) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source) return;
    const ALuint src = it->second.source;
    it->second.positional = spatialBlend >= 0.5f;
    float p[3];
    alGetSourcefv(src, AL_POSITION, p);
    // The source holds the mirrored position, so z is negated back here and ApplySpatial mirrors
    // it again; z 3 is stored as -3, read as 3 and stored as -3.
    ApplySpatial(src, spatialBlend, minDistance, maxDistance, rolloff, {p[0], p[1], -p[2]});
}

void OpenAlOutput::SetListener(Vector3 position, Quaternion rotation, float volume) {
    if (!context_) return;
    float p[3];
    Mirror(position, p);
    alListenerfv(AL_POSITION, p);
    // OpenAL expects six floats, the facing direction and then up. A forward of (0, 0, 1) becomes
    // (0, 0, -1), OpenAL's default facing.
    float orientation[6];
    Mirror(rotation * Vector3::forward(), orientation);
    Mirror(rotation * Vector3::up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlOutput::BeginPhase() {
    if (context_ && deferred_) alDeferUpdatesSOFT();
}

// Releases what BeginPhase held back, so each BeginPhase needs an Advance after it. The seconds
// are unused, as the device runs on its own clock.
void OpenAlOutput::Advance(double) {
    if (context_ && deferred_) alProcessUpdatesSOFT();
}

bool OpenAlOutput::IsAudible(VoiceId voice) const {
    ALuint src = SourceOf(voice);
    if (!src) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    // Paused and finished sources count as not audible, though their voices still exist.
    return state == AL_PLAYING;
}

}  // namespace host::desktop
