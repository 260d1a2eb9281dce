/*
 * Moves the player's settings between stored preferences, a plain value object and the host. Load
 * builds a copy with defaults and range limits, Store writes one back, and Apply passes it to the
 * host and makes it current. Storing and applying are separate: Apply writes no preferences, and
 * Store changes nothing in the running game.
 */
#include "ui/GameSettings.h"

#include <algorithm>

#include "host/audio/AudioListener.h"
#include "host/core/Log.h"
#include "host/services/DisplaySettings.h"
#include "host/services/Localization.h"
#include "host/storage/PlayerPrefs.h"

using host::PlayerPrefs;

namespace {
// Preferences hold switches as integers, and any value other than 0 counts as on.
bool Flag(const char* key, bool fallback) {
    return PlayerPrefs::GetInt(key, fallback ? 1 : 0) != 0;
}
float Unit(const char* key) {
    return std::clamp(PlayerPrefs::GetFloat(key, 1.0f), 0.0f, 1.0f);
}
}  // namespace

GameSettings GameSettings::Load() {
    GameSettings s;
    s.touchSticks = Flag("touchSticks", false);
    // Zero stands for a missing key, so a stored 0 gives the default 2.6 as well; other values are
    // limited, 0.2 becoming 0.5 and 12 becoming 8.
    const float sense = PlayerPrefs::GetFloat("ctrlSense", 0.0f);
    s.lookSensitivity = sense != 0 ? std::clamp(sense, kMinSense, kMaxSense) : kDefaultSense;
    s.invertY = Flag("invertY", false);
    s.masterVolume = Unit("masterVolume");
    s.musicVolume = Unit("musicVolume");
    s.fullscreen = Flag("fullscreen", false);
    s.vsync = Flag("vsync", true);
    s.photosensitive = Flag("photosensitive", false);
    s.subtitles = Flag("subtitles", false);
    s.language = PlayerPrefs::GetString("language", "");
    return s;
}

void GameSettings::Store() const {
    PlayerPrefs::SetInt("touchSticks", touchSticks);
    PlayerPrefs::SetFloat("ctrlSense", lookSensitivity);
    PlayerPrefs::SetInt("invertY", invertY);
    PlayerPrefs::SetFloat("masterVolume", masterVolume);
    PlayerPrefs::SetFloat("musicVolume", musicVolume);
    PlayerPrefs::SetInt("fullscreen", fullscreen);
    PlayerPrefs::SetInt("vsync", vsync);
    PlayerPrefs::SetInt("photosensitive", photosensitive);
    PlayerPrefs::SetInt("subtitles", subtitles);
    PlayerPrefs::SetString("language", language);
}

void GameSettings::Apply() const {
    host::AudioListener::SetVolume(masterVolume);
    host::DisplaySettings::SetFullScreen(fullscreen);
    host::DisplaySettings::SetVSync(vsync);
    host::DisplaySettings::SetTargetFrameRate(kFrameCap);
    const std::string want = language.empty() ? host::Localization::SystemLanguage() : language;
    // A failed change is only logged: the settings still become current, with the requested
    // language name in them.
    if (want != host::Localization::language()) {
        std::string error;
        if (!host::Localization::SetLanguage(want, error))
            host::Log::Warning("Settings: language " + want + " is not available: " + error);
    }
    CurrentMutable() = *this;
}

GameSettings& GameSettings::CurrentMutable() {
    // Load runs once, on the first call; after that only Apply replaces the value.
    static GameSettings current = Load();
    return current;
}

const GameSettings& GameSettings::Current() {
    return CurrentMutable();
}
