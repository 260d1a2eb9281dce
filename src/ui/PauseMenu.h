#pragma once
// The pause overlay of a chapter and the home of the settings screen. It lives on
// the game master's object, so it outlives every scene like the game master does.
//
// In a chapter, P, the pad's Start button ("Pause") and the window losing the focus
// pause the game (time stands, sound pauses) and show Resume, Settings, Main menu
// and Quit. Escape keeps its meaning: the back key. While a chapter plays with keys
// and mouse the pointer is captured; in menus, paused, or without focus it is free.
#include "host/core/Component.h"

namespace host {
class GameObject;
}
class SettingsPanel;

class PauseMenu : public host::Component {
public:
    host::GameObject* pausePanel = nullptr;  ///< shown while paused
    SettingsPanel* settings = nullptr;       ///< the settings screen

    bool isPaused() const { return paused; }

    void Pause();
    void Resume();
    void OpenSettings();
    /// Leaves the chapter for the main menu (as the back button does).
    void ToMainMenu();
    void QuitGame();

    // Hooks.
    void Awake();
    void Update();
    void OnDestroy();

private:
    static bool InChapter();
    void UpdatePointerCapture() const;
    void OnFocus(bool _focused);

    bool paused = false;
    float timeScaleBefore = 1;
    int focusListener = 0;
    bool live = true;  ///< false for the copy that a reload of the menu brings along
    static inline PauseMenu* instance = nullptr;
};
