/*
 * Simulates a sound device: it keeps the live voices in a list, logs their starts, stops, pauses
 * and resumes, and works out on demand what the listener's ears get from them. Once recording has
 * been started, Advance mixes the live voices into an interleaved stereo buffer and then moves
 * their clip positions on. Setters change the stored state at once, so the next query or mix uses
 * it. A voice that reaches its end stays in the list until StopVoice removes it. The buffer can be
 * written out as a WAV file.
 */
#include "host/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "host/audio/AudioClip.h"
#include "host/core/Time.h"

namespace host {

// The result points into voices_, so starting or stopping a voice can make it invalid.
HeadlessAudioOutput::Voice* HeadlessAudioOutput::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const HeadlessAudioOutput::Voice* HeadlessAudioOutput::FindVoice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const HeadlessAudioOutput::Voice* HeadlessAudioOutput::FindVoiceOf(std::string_view clip) const {
    for (const Voice& v : voices_)
        if (v.clipName == clip) return &v;
    return nullptr;
}

void HeadlessAudioOutput::Record(Kind kind, const Voice& v) {
    log_.push_back(
        {kind, v.id, v.clipName, v.oneShot, v.loop, v.volume, v.pitch, Time::timeAsDouble()});
}

VoiceId HeadlessAudioOutput::StartVoice(const VoiceDesc& d) {
    // Ids count up from 1, which leaves 0 free for AudioSource to mean no voice. The values are
    // given by position and must follow the field order of Voice.
    Voice v{next_++,       d.sourceId,    d.clip,    d.clip->name(),     d.oneShot,
            d.loop,        false,         d.volume,  std::fabs(d.pitch), d.spatialBlend,
            d.minDistance, d.maxDistance, d.rolloff, d.position,         d.startTime};
    voices_.push_back(v);
    Record(Kind::Start, v);
    return v.id;
}

void HeadlessAudioOutput::StopVoice(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    Record(Kind::Stop, *it);
    voices_.erase(it);
}

void HeadlessAudioOutput::SetVoicePaused(VoiceId id, bool paused) {
    if (Voice* v = Find(id)) {
        v->paused = paused;
        Record(paused ? Kind::Pause : Kind::Resume, *v);
    }
}

void HeadlessAudioOutput::SetVoiceVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}

void HeadlessAudioOutput::SetVoicePitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = std::fabs(pitch);
}

void HeadlessAudioOutput::SetVoicePosition(VoiceId id, Vector3 position) {
    if (Voice* v = Find(id)) v->position = position;
}

void HeadlessAudioOutput::SetVoiceSpatial(VoiceId id, float blend, float minDistance,
                                          float maxDistance, AudioRolloffMode rolloff) {
    if (Voice* v = Find(id)) {
        v->spatialBlend = blend;
        v->minDistance = minDistance;
        v->maxDistance = maxDistance;
        v->rolloff = rolloff;
    }
}

void HeadlessAudioOutput::SetListener(Vector3 position, Quaternion rotation, float volume) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    listenerVolume_ = volume;
}

ChannelGains HeadlessAudioOutput::Gains(const Voice& v) const {
    if (v.paused) return {};
    // A clip with its own stereo image is played as it is, as the device does.
    if (v.clip && v.clip->channels() > 1)
        return {v.volume * listenerVolume_, v.volume * listenerVolume_};
    return Spatialize(v.volume * listenerVolume_, v.spatialBlend, v.position, v.minDistance,
                      v.maxDistance, v.rolloff, listenerPosition_, listenerRotation_);
}

ChannelGains HeadlessAudioOutput::Heard(VoiceId id) const {
    const Voice* v = FindVoice(id);
    return v ? Gains(*v) : ChannelGains{};
}

ChannelGains HeadlessAudioOutput::HeardFromSource(uint64_t sourceId) const {
    ChannelGains sum;
    for (const Voice& v : voices_)
        if (v.sourceId == sourceId) {
            const ChannelGains g = Gains(v);
            sum.left += g.left;
            sum.right += g.right;
        }
    return sum;
}

int HeadlessAudioOutput::Count(Kind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Entry& e) {
        return e.kind == kind && e.clip == clip;
    }));
}

// --- recording -------------------------------------------------------------------------

void HeadlessAudioOutput::StartRecording(int sampleRate) {
    recordRate_ = std::max(sampleRate, 8000);
    recordDue_ = 0;
}

// Adds one voice to frames already zeroed or partly filled by other voices, reading the clip with
// linear interpolation. Nothing is limited here; sums beyond 1 are clamped when the file is
// written.
void HeadlessAudioOutput::Mix(const Voice& v, size_t first, size_t frames) {
    const AudioClip& c = *v.clip;
    const auto& data = c.data();
    const size_t clipFrames = static_cast<size_t>(c.samples());
    const size_t ch = static_cast<size_t>(c.channels());
    if (data.empty() || clipFrames == 0 || v.paused) return;
    const ChannelGains g = Gains(v);
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 recorded at 22050 Hz steps by 2.
    const double step = v.pitch * c.frequency() / static_cast<double>(recordRate_);
    double pos = v.time * c.frequency();
    float* out = recorded_.data() + first * 2;
    for (size_t i = 0; i < frames; ++i, pos += step) {
        if (v.loop) pos = std::fmod(pos, static_cast<double>(clipFrames));
        const size_t a = static_cast<size_t>(pos);
        if (a >= clipFrames) break;
        // The last frame blends into the first when looping and into itself otherwise, so the
        // neighbour is not read past the end.
        const size_t b = a + 1 < clipFrames ? a + 1 : (v.loop ? 0 : a);
        // At pos 10.25, a is 10 and f is 0.25, so the result is three quarters of frame 10 and one
        // quarter of frame 11.
        const float f = static_cast<float>(pos - static_cast<double>(a));
        const float l = data[a * ch] + (data[b * ch] - data[a * ch]) * f;
        const float r = ch > 1 ? data[a * ch + 1] + (data[b * ch + 1] - data[a * ch + 1]) * f : l;
        out[i * 2] += l * g.left;
        out[i * 2 + 1] += r * g.right;
    }
}

void HeadlessAudioOutput::Advance(double seconds) {
    if (recordRate_ > 0 && seconds > 0) {
        recordDue_ += seconds * recordRate_;
        // 22050 Hz over 1/60 s owes 367.5 frames: 367 are mixed now, and the half carried over
        // makes the next such call mix 368.
        const size_t frames = static_cast<size_t>(recordDue_);
        recordDue_ -= static_cast<double>(frames);
        const size_t first = recorded_.size() / 2;
        recorded_.resize(recorded_.size() + frames * 2, 0.0f);
        // Mixed before the loop below moves the clip times, so the new frames begin where each
        // voice stood at the start of this step.
        for (const Voice& v : voices_) Mix(v, first, frames);
    }
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.time += seconds * v.pitch;
        const double length = v.clip ? v.clip->length() : 0.0;
        // A zero length is excluded because fmod by 0 gives NaN.
        if (v.loop && length > 0) v.time = std::fmod(v.time, length);
    }
}

bool HeadlessAudioOutput::WriteRecording(const std::string& path, std::string& error) const {
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be written";
        return false;
    }
    // Little-endian whatever the machine, as RIFF wants.
    auto u16 = [&](uint16_t x) {
        const char b[2] = {static_cast<char>(x & 0xFF), static_cast<char>(x >> 8)};
        f.write(b, 2);
    };
    auto u32 = [&](uint32_t x) {
        u16(static_cast<uint16_t>(x & 0xFFFF));
        u16(static_cast<uint16_t>(x >> 16));
    };
    const uint32_t rate = static_cast<uint32_t>(std::max(recordRate_, 8000));
    // Two bytes for each stored float; both channels are already counted in the size.
    const uint32_t bytes = static_cast<uint32_t>(recorded_.size() * 2);
    f.write("RIFF", 4);
    // 36 bytes follow this field before the samples: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // A sample of 0.5 becomes 16384, and 2.0 is clamped to 32767.
    for (float s : recorded_)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    if (!f) {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

}  // namespace host
