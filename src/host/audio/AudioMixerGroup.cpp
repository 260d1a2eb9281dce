/*
 * Turns decibels into linear gain and builds mixer groups, either from values given in code or
 * from a JSON file. The file loader checks member by member and stops at the first problem,
 * leaving the error as file, member path and reason. A parent named in the file is loaded through
 * the asset cache, so reading one group can lead to reading the chain above it first. The group
 * keeps a plain pointer to its parent and does not own it.
 */
#include "host/audio/AudioMixerGroup.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "host/audio/AudioFiles.h"
#include "host/core/AssetCache.h"

namespace host {

float DecibelsToGain(float dB) {
    // -20 dB gives 0.1 and 0 dB gives 1. At -80 dB the formula would still give 0.0001, so the
    // floor is cut to exact silence.
    return dB <= -80.0f ? 0.0f : std::pow(10.0f, dB / 20.0f);
}

AudioMixerGroup* AudioMixerGroup::Create(std::string_view path, std::string name, std::string mixer,
                                         std::string volumeParameter,
                                         const AudioMixerGroup* parent) {
    auto g = std::make_unique<AudioMixerGroup>();
    g->SetIdentity(std::string(path), std::move(name));
    g->Set(std::move(mixer), std::move(volumeParameter), parent);
    return static_cast<AudioMixerGroup*>(
        AssetCache::Get().Add("AudioMixerGroup", path, std::move(g)));
}

// {"name": "Ambient", "mixer": "Master", "volume": "AmbientVolume",
//  "parent": "sounds/mixer/groups/master.json"}
std::unique_ptr<AudioMixerGroup> LoadAudioMixerGroup(const std::string& full, std::string& error) {
    const std::string rel = audio_files::Relative(full);
    auto fail = [&](const std::string& path, const std::string& what) {
        error = rel + ": " + path + ": " + what;
        return nullptr;
    };
    nlohmann::json j;
    if (!audio_files::ReadObject(full, rel, j, error)) return nullptr;
    if (auto extra = audio_files::UnknownMember(j, {"name", "mixer", "volume", "parent"}))
        return fail("/" + *extra, "unknown member");
    if (!j.contains("mixer") || !j["mixer"].is_string() || j["mixer"].get<std::string>().empty())
        return fail("/mixer", "expected the mixer's name");
    std::string volume;
    if (j.contains("volume")) {
        if (!j["volume"].is_string()) return fail("/volume", "expected a parameter name");
        volume = j["volume"].get<std::string>();
    }
    const AudioMixerGroup* parent = nullptr;
    if (j.contains("parent")) {
        if (!j["parent"].is_string()) return fail("/parent", "expected a group's path");
        const std::string p = j["parent"].get<std::string>();
        // Catches a file that names itself by the same relative path; a longer loop is left to the
        // depth limit below.
        if (p == rel) return fail("/parent", "a group cannot feed into itself");
        std::string why;
        // A cycle through other files ends here: the cache has not got this group yet,
        // so loading it again would recurse; refuse any parent chain deeper than 16.
        static thread_local int depth = 0;
        // Tested before the increment, so this return leaves the counter balanced for the loads
        // still waiting further up.
        if (depth > 16) return fail("/parent", "the chain of parent groups is too deep");
        ++depth;
        parent =
            static_cast<const AudioMixerGroup*>(AssetCache::Get().Load("AudioMixerGroup", p, why));
        --depth;
        if (!parent) return fail("/parent", why);
    }
    auto g = std::make_unique<AudioMixerGroup>();
    g->Set(j["mixer"].get<std::string>(), std::move(volume), parent);
    if (j.contains("name")) {
        if (!j["name"].is_string()) return fail("/name", "expected a text");
        g->SetIdentity(rel, j["name"].get<std::string>());
    }
    return g;
}

}  // namespace host
