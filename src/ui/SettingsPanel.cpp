/*
 * Edits the player's settings through a working copy and shows the values as text. Open copies the
 * current settings; a button changes the copy and calls Changed, which applies and stores it and
 * redraws the rows. There is no confirm or cancel step, so a change counts at once. Close hides
 * the panel and calls PlayerPrefs::Save.
 */
#include "ui/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flow/Game.h"
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Transform.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Localization.h"
#include "host/services/VR.h"
#include "host/storage/PlayerPrefs.h"
#include "host/ui/Text.h"
#include "player/PlayerController.h"

using namespace host;

HOST_COMPONENT(SettingsPanel) {
    t.Field("panel", &SettingsPanel::panel);
    t.Field("inputModeValue", &SettingsPanel::inputModeValue);
    t.Field("sensitivityValue", &SettingsPanel::sensitivityValue);
    t.Field("invertValue", &SettingsPanel::invertValue);
    t.Field("masterValue", &SettingsPanel::masterValue);
    t.Field("musicValue", &SettingsPanel::musicValue);
    t.Field("fullscreenValue", &SettingsPanel::fullscreenValue);
    t.Field("vsyncValue", &SettingsPanel::vsyncValue);
    t.Field("photosensitiveValue", &SettingsPanel::photosensitiveValue);
    t.Field("subtitlesValue", &SettingsPanel::subtitlesValue);
    t.Field("languageValue", &SettingsPanel::languageValue);
    t.Message("Open", &SettingsPanel::Open);
    t.Message("Close", &SettingsPanel::Close);
    t.Message("ToggleInputMode", &SettingsPanel::ToggleInputMode);
    t.Message("SenseUp", &SettingsPanel::SenseUp);
    t.Message("SenseDown", &SettingsPanel::SenseDown);
    t.Message("ToggleInvert", &SettingsPanel::ToggleInvert);
    t.Message("MasterUp", &SettingsPanel::MasterUp);
    t.Message("MasterDown", &SettingsPanel::MasterDown);
    t.Message("MusicUp", &SettingsPanel::MusicUp);
    t.Message("MusicDown", &SettingsPanel::MusicDown);
    t.Message("ToggleFullscreen", &SettingsPanel::ToggleFullscreen);
    t.Message("ToggleVSync", &SettingsPanel::ToggleVSync);
    t.Message("TogglePhotosensitive", &SettingsPanel::TogglePhotosensitive);
    t.Message("ToggleSubtitles", &SettingsPanel::ToggleSubtitles);
    t.Message("NextLanguage", &SettingsPanel::NextLanguage);
}

namespace {
// NextLanguage cycles in this order and compares with Localization::language(), so the spelling
// has to match the names used there.
constexpr const char* kLanguages[] = {"English", "German"};

void Show(Text* _text, const std::string& _value) {
    if (_text) _text->SetText(_value);
}
std::string Number(float _v, const char* _format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, _format, static_cast<double>(_v));
    return buf;
}
}  // namespace

bool SettingsPanel::isOpen() const {
    return panel && panel->activeSelf();
}

void SettingsPanel::Open() {
    settings = GameSettings::Current();
    if (panel) panel->SetActive(true);
    Refresh();
}

void SettingsPanel::Close() {
    // Also covers a missing panel, so the next line can use it. PauseMenu::Resume calls Close each
    // time, and this check avoids a save when the settings were not open.
    if (!isOpen()) return;
    panel->SetActive(false);
    if (auto s = PlayerPrefs::Save(); !s)
        Log::Error("Could not store the settings: " + s.ToString());
}

std::string SettingsPanel::OnOff(bool _on) {
    return Localization::Get(_on ? "Settings/On" : "Settings/Off");
}

void SettingsPanel::Refresh() {
    // The copy of a closed panel may be old, for example after PauseMenu::Update has changed
    // fullscreen, so it is renewed first.
    if (!isOpen()) settings = GameSettings::Current();
    Show(inputModeValue,
         Localization::Get(settings.touchSticks ? "Settings/TouchSticks" : "Settings/KeysMouse"));
    Show(sensitivityValue, Number(settings.lookSensitivity, "%.2f"));
    Show(invertValue, OnOff(settings.invertY));
    Show(masterValue, Number(std::round(settings.masterVolume * 100), "%.0f %%"));
    Show(musicValue, Number(std::round(settings.musicVolume * 100), "%.0f %%"));
    Show(fullscreenValue, OnOff(settings.fullscreen));
    Show(vsyncValue, OnOff(settings.vsync));
    Show(photosensitiveValue, OnOff(settings.photosensitive));
    Show(subtitlesValue, OnOff(settings.subtitles));
    Show(languageValue, Localization::language());
}

// The toggles and steps below all end here. Refresh comes last, so its texts are looked up after
// Apply. The look sensitivity also goes straight to the player of a running chapter, except while
// VR is enabled, when rotBoost keeps its value.
void SettingsPanel::Changed() {
    settings.Apply();
    settings.Store();
    // A running chapter follows the look settings at once.
    if (Transform* player = Game::player)
        if (auto* pc = player->gameObject()->GetComponent<PlayerController>(); pc && !VR::enabled())
            pc->rotBoost = settings.lookSensitivity;
    Refresh();
}

// Choosing touch sticks sets controllerSupport to false. MenuHandler::ControllerModeByDevice
// checks touchSticks too, so the menu does not force controller mode against this choice.
void SettingsPanel::ToggleInputMode() {
    settings.touchSticks = !settings.touchSticks;
    // Without an accelerometer the game master's controller flag follows the choice;
    // the player controller takes it at the next chapter.
    if (GameMasterScript* master = GameMasterScript::control;
        master && !SystemInfo::supportsAccelerometer())
        master->controllerSupport = !settings.touchSticks;
    Changed();
}

void SettingsPanel::StepSense(float _by) {
    settings.lookSensitivity = std::clamp(settings.lookSensitivity + _by, GameSettings::kMinSense,
                                          GameSettings::kMaxSense);
    Changed();
}

void SettingsPanel::StepVolume(float& _volume, float _by) {
    // Whole steps, so ten presses reach the ends exactly.
    _volume = std::clamp(std::round((_volume + _by) * 10) / 10, 0.0f, 1.0f);
    Changed();
}

// This toggle and the four below flip one field of the working copy; the game sees it when Changed
// applies the copy.
void SettingsPanel::ToggleInvert() {
    settings.invertY = !settings.invertY;
    Changed();
}
void SettingsPanel::ToggleFullscreen() {
    settings.fullscreen = !settings.fullscreen;
    Changed();
}
void SettingsPanel::ToggleVSync() {
    settings.vsync = !settings.vsync;
    Changed();
}
void SettingsPanel::TogglePhotosensitive() {
    settings.photosensitive = !settings.photosensitive;
    Changed();
}
void SettingsPanel::ToggleSubtitles() {
    settings.subtitles = !settings.subtitles;
    Changed();
}

void SettingsPanel::NextLanguage() {
    const std::string& now = Localization::language();
    size_t i = 0;
    while (i < std::size(kLanguages) && now != kLanguages[i]) ++i;
    // English is entry 0 and leads to entry 1, German; from there 2 % 2 wraps back to 0. A
    // language not in the list ends the search at i = 2, and 3 % 2 gives German.
    settings.language = kLanguages[(i + 1) % std::size(kLanguages)];
    Changed();
}
