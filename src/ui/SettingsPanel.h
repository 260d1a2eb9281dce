#pragma once
// The settings screen: one row per setting, each with a value text and buttons
// that step or switch it. Every change is applied at once and kept in the stored
// preferences (see GameSettings); Close writes them to disk.
#include <string>

#include "host/core/Component.h"
#include "ui/GameSettings.h"

namespace host {
class GameObject;
class Text;
}  // namespace host

class SettingsPanel : public host::Component {
public:
    host::GameObject* panel = nullptr;  ///< the screen's root, shown while open
    host::Text* inputModeValue = nullptr;
    host::Text* sensitivityValue = nullptr;
    host::Text* invertValue = nullptr;
    host::Text* masterValue = nullptr;
    host::Text* musicValue = nullptr;
    host::Text* fullscreenValue = nullptr;
    host::Text* vsyncValue = nullptr;
    host::Text* photosensitiveValue = nullptr;
    host::Text* subtitlesValue = nullptr;
    host::Text* languageValue = nullptr;

    static constexpr float kSenseStep = 0.25f;
    static constexpr float kVolumeStep = 0.1f;

    bool isOpen() const;
    void Open();
    void Close();
    /// Shows the current settings in the value texts.
    void Refresh();

    void ToggleInputMode();
    void SenseUp() { StepSense(kSenseStep); }
    void SenseDown() { StepSense(-kSenseStep); }
    void ToggleInvert();
    void MasterUp() { StepVolume(settings.masterVolume, kVolumeStep); }
    void MasterDown() { StepVolume(settings.masterVolume, -kVolumeStep); }
    void MusicUp() { StepVolume(settings.musicVolume, kVolumeStep); }
    void MusicDown() { StepVolume(settings.musicVolume, -kVolumeStep); }
    void ToggleFullscreen();
    void ToggleVSync();
    void TogglePhotosensitive();
    void ToggleSubtitles();
    void NextLanguage();

private:
    void StepSense(float _by);
    void StepVolume(float& _volume, float _by);
    void Changed();
    static std::string OnOff(bool _on);

    GameSettings settings;
};
