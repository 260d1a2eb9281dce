/*
 * Stores target values for one mixer and passes them to it on request. A snapshot holds the
 * mixer's name rather than a pointer, and looks the mixer up in the current engine's audio service
 * at the time of the transition. Snapshots come from code, which adds them to the asset cache, or
 * from a JSON file, where the first bad member ends the load with an error that gives its path.
 */
#include "host/audio/AudioMixerSnapshot.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/audio/AudioFiles.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioService.h"
#include "host/core/AssetCache.h"
#include "host/core/Engine.h"

namespace host {

AudioMixer* AudioMixerSnapshot::audioMixer() const {
    return &Engine::Current().GetService<AudioService>().Mixer(mixerName_);
}

void AudioMixerSnapshot::TransitionTo(float timeToReach) const {
    audioMixer()->TransitionTo(*this, timeToReach);
}

// Overwrites an existing entry, so values added through here hold a parameter at most once; Create
// takes its list as given, without this merging.
void AudioMixerSnapshot::SetValue(std::string parameter, float value) {
    for (auto& v : values_)
        if (v.first == parameter) {
            v.second = value;
            return;
        }
    values_.emplace_back(std::move(parameter), value);
}

AudioMixerSnapshot* AudioMixerSnapshot::Create(std::string_view path, std::string name,
                                               std::string mixer,
                                               std::vector<std::pair<std::string, float>> values) {
    auto s = std::make_unique<AudioMixerSnapshot>();
    s->SetIdentity(std::string(path), std::move(name));
    s->mixerName_ = std::move(mixer);
    s->values_ = std::move(values);
    return static_cast<AudioMixerSnapshot*>(
        AssetCache::Get().Add("AudioMixerSnapshot", path, std::move(s)));
}

// {"name": "Cellar", "mixer": "Main", "parameters": {"MusicVolume": -12, "AmbientVolume": 0}}
std::unique_ptr<AudioMixerSnapshot> LoadAudioMixerSnapshot(const std::string& full,
                                                           std::string& error) {
    const std::string rel = audio_files::Relative(full);
    auto fail = [&](const std::string& path, const std::string& what) {
        error = rel + ": " + path + ": " + what;
        return nullptr;
    };
    nlohmann::json j;
    if (!audio_files::ReadObject(full, rel, j, error)) return nullptr;
    if (auto extra = audio_files::UnknownMember(j, {"name", "mixer", "parameters"}))
        return fail("/" + *extra, "unknown member");
    auto s = std::make_unique<AudioMixerSnapshot>();
    // The contains test comes first because operator[] on a non-const json object would insert a
    // null member for a missing key.
    if (!j.contains("mixer") || !j["mixer"].is_string() || j["mixer"].get<std::string>().empty())
        return fail("/mixer", "expected the mixer's name");
    s->SetMixerName(j["mixer"].get<std::string>());
    if (!j.contains("parameters") || !j["parameters"].is_object())
        return fail("/parameters", "expected an object of parameter values");
    // nlohmann::json keeps object members sorted by key, so AmbientVolume is stored before
    // MusicVolume whatever their order in the file.
    for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it) {
        if (!it->is_number()) return fail("/parameters/" + it.key(), "expected a number");
        s->SetValue(it.key(), it->get<float>());
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) return fail("/name", "expected a text");
        s->SetIdentity(rel, j["name"].get<std::string>());
    }
    return s;
}

}  // namespace host
