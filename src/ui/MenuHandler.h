#pragma once
// The main menu: fades the screen in from black, shows the two play-mode switches
// (VR headset, paired controller) with their status labels, offers Continue only
// when there is a saved game, asks through the dialog before a new game deletes
// the saved game, warns when VR is switched on without a gyroscope, and shows the
// version. The flags and the scene changes belong to the game master; the menu
// only sets the flags and calls NewGame() and Continue(). Texts come from the
// localization table by term key.
#include <string>

#include "host/core/Component.h"
#include "host/core/Routine.h"
#include "host/math/Color.h"

namespace host {
class AnalyticsEventTracker;
class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace host

class GameMasterScript;
class ModalPanel;

class MenuHandler : public host::Component {
public:
    ModalPanel* modalPanel = nullptr;  ///< fetched at creation
    bool toggleVRBool = false;
    bool toggleCTRLBool = false;
    host::Text* vrStatusText = nullptr;
    host::Text* ctrlStatusText = nullptr;
    host::Color enabledToggleColor;
    host::Color disabledToggleColor;
    host::AudioClip* selectSound = nullptr;
    host::AudioSource* audioSource = nullptr;  ///< found at start
    host::Image* blackGroup = nullptr;         ///< full-screen black, faded out at start
    host::Sprite* shareTexture = nullptr;
    std::string facebookPageURL;  ///< empty: the project's own address setting
    std::string gPlusURL;
    host::Button* continueButton = nullptr;
    host::Text* notContBtn = nullptr;  ///< shown instead of Continue without a saved game
    host::GameObject* MoreApps = nullptr;
    host::Text* versionText = nullptr;
    host::Button* vrButn = nullptr;
    host::Button* ctrlButn = nullptr;
    GameMasterScript* master = nullptr;  ///< found at start
    std::string onMode = "Menu/On_mode";
    std::string offMode = "Menu/Off_mode";
    std::string newGameFirstDialog = "DialogWindows/NewGameFirstDialog";
    std::string newGameSecondDialog = "DialogWindows/NewGameSecondDialog";
    std::string newGameYes = "DialogWindows/NewGameYes";
    std::string newGameNo = "DialogWindows/NewGameNo";
    std::string vrNotiHead = "DialogWindows/VrNotiHead";
    std::string vrNotiContent = "DialogWindows/VrNotiContent";
    std::string vrNotiAccept = "Menu/Confirm_Ok";
    std::string vrNotiDeny = "DialogWindows/VrNotiDeny";
    host::AnalyticsEventTracker* newGameAnalytic = nullptr;
    host::AnalyticsEventTracker* continueAnalytic = nullptr;

    bool IsVR() const;
    bool IsWithGamepad() const;

    /// Waits `_delay` s, then fades the image to `_alpha` over `_time` s (game time);
    /// with `_toggleRayCastTarget` the image stops catching pointers when the fade starts.
    host::Routine UiFadeObject(host::Image* _img, float _delay, float _time, float _alpha,
                               bool _toggleRayCastTarget);
    void PlayButtonSound();
    void NewGamePressed();
    void FacebookButtonPressed();
    void CreditsPressed() {}
    void TheContinue();
    void TheNewGame();
    void EmptyVoid() {}
    void ToggleVR();
    void ToggleCTRL();

    /// Whether this device plays with keys, mouse and pads rather than touch or the
    /// headset: it has no accelerometer (every desktop) and this is no editing tool.
    /// The player may still ask for the on-screen sticks in the settings.
    static bool ControllerModeByDevice();

    // Hooks.
    void Awake();
    void Start();

private:
    std::string Localized(const std::string& _tag) const;
    void TrackButtonPressedAnalytics(host::AnalyticsEventTracker* _tracker);
    void ShowSwitch(host::Text* _label, bool _on);
    static void Hide(host::Component* _c);
};
