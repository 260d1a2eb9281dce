#include "host/audio/AudioOutput.h"

#include <algorithm>

#include "host/audio/AudioClip.h"
#include "host/core/Time.h"

namespace host {

HeadlessAudioOutput::Voice* HeadlessAudioOutput::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void HeadlessAudioOutput::Record(Kind kind, const Voice& v) {
    log_.push_back(
        {kind, v.id, v.clip, v.oneShot, v.loop, v.volume, v.pitch, Time::timeAsDouble()});
}

VoiceId HeadlessAudioOutput::StartVoice(const VoiceDesc& d) {
    Voice v{next_++, d.clip->name(), d.oneShot, d.loop, d.volume, d.pitch};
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
    if (Voice* v = Find(id)) Record(paused ? Kind::Pause : Kind::Resume, *v);
}

void HeadlessAudioOutput::SetVoiceVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}

void HeadlessAudioOutput::SetVoicePitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = pitch;
}

int HeadlessAudioOutput::Count(Kind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const Entry& e) {
        return e.kind == kind && e.clip == clip;
    }));
}

}  // namespace host
