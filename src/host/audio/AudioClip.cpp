/*
 * Builds sound clips from a length, from samples in memory, or from a .wav or JSON file, and
 * installs the audio loaders in the asset cache. LoadAudioClip chooses by file ending: a WAV goes
 * to OpenWav, anything else is read as a descriptor, which either points at a WAV or states the
 * length alone. Registration runs during static initialisation, and each loader is added only if
 * its class name has none yet.
 */
#include "host/audio/AudioClip.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/audio/AudioFiles.h"
#include "host/audio/AudioMixerGroup.h"
#include "host/audio/AudioMixerSnapshot.h"
#include "host/core/AssetCache.h"

namespace host {

// Unusable input is replaced rather than refused: a negative length becomes 0, and channels or
// frequency below 1 become 1 and 44100.
void AudioClip::SetLength(float seconds, int channels, int frequency) {
    length_ = seconds < 0 ? 0 : seconds;
    channels_ = channels > 0 ? channels : 1;
    frequency_ = frequency > 0 ? frequency : 44100;
    // Adding 0.5 rounds to the nearest frame: 0.0126 s at 1000 per second is 12.6, which gives 13.
    frames_ = static_cast<int>(length_ * static_cast<float>(frequency_) + 0.5f);
}

AudioClip* AudioClip::Create(std::string_view path, std::string name, float length, int channels,
                             int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetLength(length, channels, frequency);
    clip->SetIdentity(std::string(path), std::move(name));
    // Ownership leaves this function with the move, so callers get the plain pointer that the
    // cache returns and must not delete it.
    return static_cast<AudioClip*>(AssetCache::Get().Add("AudioClip", path, std::move(clip)));
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> interleaved, int channels,
                                                  int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->channels_ = channels > 0 ? channels : 1;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    // Counted before the vector is moved out below. Whole frames only: 7 values in 2 channels give
    // 3 frames, while data_ keeps the seventh value.
    clip->frames_ = static_cast<int>(interleaved.size() / clip->channels_);
    clip->length_ = static_cast<float>(clip->frames_) / static_cast<float>(clip->frequency_);
    clip->data_ = std::move(interleaved);
    return clip;
}

namespace {

// A long bed or tune kept short on disk: its samples repeated (or cut) to `seconds`.
std::unique_ptr<AudioClip> RepeatTo(const AudioClip& c, float seconds) {
    const size_t ch = static_cast<size_t>(c.channels());
    // Asking for data() decodes a WAV clip right away, so a descriptor that repeats its file gives
    // up the late reading of samples.
    const size_t have = c.data().size() / ch;
    const size_t want = static_cast<size_t>(seconds * static_cast<float>(c.frequency()) + 0.5f);
    // Starts out as zeros, so a source without frames yields silence of the asked length; the test
    // have > 0 keeps the modulo below from dividing by zero.
    std::vector<float> out(want * ch);
    // The source index wraps round: with 4 frames and 10 wanted, the frames used are 0 1 2 3 0 1 2
    // 3 0 1.
    for (size_t f = 0; f < want && have > 0; ++f)
        for (size_t k = 0; k < ch; ++k) out[f * ch + k] = c.data()[(f % have) * ch + k];
    return AudioClip::FromSamples(std::move(out), c.channels(), c.frequency());
}

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// {"name": "...", "length": 2.5, "channels": 1, "frequency": 44100} or {"file": "sounds/x.wav"},
// optionally with a "length" the file's samples are repeated to.
std::unique_ptr<AudioClip> LoadDescriptor(const std::string& full, std::string& error) {
    const std::string rel = audio_files::Relative(full);
    auto fail = [&](const std::string& path, const std::string& what) {
        error = rel + ": " + path + ": " + what;
        return nullptr;
    };
    nlohmann::json j;
    if (!audio_files::ReadObject(full, rel, j, error)) return nullptr;
    if (auto extra =
            audio_files::UnknownMember(j, {"name", "length", "channels", "frequency", "file"}))
        return fail("/" + *extra, "unknown member");
    std::string name;
    // Members are tested with contains first, because operator[] on this non-const object would
    // insert a null for a missing key. The type is tested before get, which throws on a mismatch.
    if (j.contains("name")) {
        if (!j["name"].is_string()) return fail("/name", "expected a text");
        name = j["name"].get<std::string>();
    }
    std::unique_ptr<AudioClip> clip;
    if (j.contains("file")) {
        if (!j["file"].is_string()) return fail("/file", "expected a path under content/");
        std::string file = j["file"].get<std::string>();
        if (!AssetCache::IsSafeRelativePath(file))
            return fail("/file", "must stay inside content/");
        clip = OpenWav(AssetCache::Get().root() + "/" + file, file, error);
        if (!clip) return nullptr;
        if (j.contains("length")) {
            if (!j["length"].is_number() || j["length"].get<float>() <= 0)
                return fail("/length", "expected a number of seconds above 0");
            clip = RepeatTo(*clip, j["length"].get<float>());
        }
    } else {
        if (!j.contains("length")) return fail("/length", "missing (or give a WAV \"file\")");
        // Without a file a length of 0 is accepted and gives a clip with no frames, whereas a
        // repeated WAV needs more than 0.
        if (!j["length"].is_number() || j["length"].get<float>() < 0)
            return fail("/length", "expected a number of seconds, 0 or more");
        int channels = 1, frequency = 44100;
        if (j.contains("channels")) {
            if (!j["channels"].is_number_integer() || j["channels"].get<int>() < 1)
                return fail("/channels", "expected a whole number, 1 or more");
            channels = j["channels"].get<int>();
        }
        if (j.contains("frequency")) {
            if (!j["frequency"].is_number_integer() || j["frequency"].get<int>() < 1)
                return fail("/frequency", "expected a whole number of samples per second");
            frequency = j["frequency"].get<int>();
        }
        clip = std::make_unique<AudioClip>();
        clip->SetLength(j["length"].get<float>(), channels, frequency);
    }
    // The identity is the descriptor's path, not that of the WAV it points at; without a name it
    // is left alone here.
    if (!name.empty()) clip->SetIdentity(rel, name);
    return clip;
}

}  // namespace

std::unique_ptr<AudioClip> LoadAudioClip(const std::string& fullPath, std::string& error) {
    if (EndsWith(fullPath, ".wav") || EndsWith(fullPath, ".WAV"))
        return OpenWav(fullPath, audio_files::Relative(fullPath), error);
    return LoadDescriptor(fullPath, error);
}

void RegisterAudioAssetLoaders() {
    AssetCache& cache = AssetCache::Get();
    if (!cache.HasLoader("AudioClip"))
        cache.RegisterLoader("AudioClip", [](const std::string& path, std::string& error) {
            return std::unique_ptr<Asset>(LoadAudioClip(path, error));
        });
    if (!cache.HasLoader("AudioMixerSnapshot"))
        cache.RegisterLoader("AudioMixerSnapshot", [](const std::string& path, std::string& error) {
            return std::unique_ptr<Asset>(LoadAudioMixerSnapshot(path, error));
        });
    if (!cache.HasLoader("AudioMixerGroup"))
        cache.RegisterLoader("AudioMixerGroup", [](const std::string& path, std::string& error) {
            return std::unique_ptr<Asset>(LoadAudioMixerGroup(path, error));
        });
}

namespace {
// Scene files may name sounds before any source exists.
[[maybe_unused]] const bool registered = (RegisterAudioAssetLoaders(), true);
}  // namespace

}  // namespace host
