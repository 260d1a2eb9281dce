#pragma once
// The look-sensitivity slider: shows, stores and applies the player's look
// speed, kept in the stored preference "ctrlSense". In the main menu every change
// is stored at once; in a level a change only turns the player's look speed until
// the confirm button stores it. In the headset the panel is offered only in the menu.
#include "host/core/Component.h"

namespace host {
class GameObject;
class Slider;
}  // namespace host

class GameMasterScript;
class PlayerController;

class ControllerSense : public host::Component {
public:
    static constexpr const char* kPrefKey = "ctrlSense";
    static constexpr float kMenuDefault = 2.6f;

    host::GameObject* activate = nullptr;  ///< the panel with the slider and its confirm button
    bool displayable = true;               ///< the panel may be shown at all
    PlayerController* senseRef = nullptr;  ///< the level's player controller; none in the menu
    host::Slider* mySlide = nullptr;       ///< the slider on this object (found at start)
    GameMasterScript* myMaster = nullptr;  ///< found at start
    bool menuDisplay = false;  ///< what the next ChangeDisplayable does: show (true) or hide

    /// Shows the panel if it may be shown.
    void GotMyTrigger();
    /// Shows or hides the panel in turn (a menu button).
    void ChangeDisplayable();
    /// Applies the slider's value (bound to the slider).
    void UpdateSense();
    /// Stores the value and closes the panel (the confirm button).
    void OkPressed();

    // Hook.
    void Start();

private:
    float SliderValue() const;
    void ShowPanel(bool _show);
};
