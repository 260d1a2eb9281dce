/*
 * Stops and restarts a chapter and keeps the pointer capture in step. Update polls the pause keys,
 * the chapter state and the window mode, and a focus listener pauses when the window loses the
 * focus. Pause and Resume work as a pair around timeScaleBefore, since both change the global time
 * scale and audio pause.
 */
#include "ui/PauseMenu.h"

#include "flow/GameMasterScript.h"
#include "host/audio/AudioListener.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Application.h"
#include "host/services/DisplaySettings.h"
#include "ui/GameSettings.h"
#include "ui/SettingsPanel.h"

using namespace host;

HOST_COMPONENT(PauseMenu) {
    t.Field("pausePanel", &PauseMenu::pausePanel);
    t.Field("settings", &PauseMenu::settings);
    t.Message("Pause", &PauseMenu::Pause);
    t.Message("Resume", &PauseMenu::Resume);
    t.Message("OpenSettings", &PauseMenu::OpenSettings);
    t.Message("ToMainMenu", &PauseMenu::ToMainMenu);
    t.Message("QuitGame", &PauseMenu::QuitGame);
}

void PauseMenu::Awake() {
    // The first copy keeps the role. Because instance still points to it, OnDestroy of the second
    // copy returns at once and leaves the first one's listener and pause alone.
    if (instance && instance != this) {
        live = false;  // goes with the second game master it came with
        return;
    }
    instance = this;
    GameSettings::Load().Apply();
    focusListener = Application::AddFocusListener([this](bool f) { OnFocus(f); });
}

void PauseMenu::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    Application::RemoveFocusListener(focusListener);
    if (paused) Resume();
    // Comes after Resume, which sets the capture itself and could lock the cursor again.
    DisplaySettings::SetCursorLocked(false);
}

bool PauseMenu::InChapter() {
    const GameMasterScript* master = GameMasterScript::control;
    // Level 3 is the first that counts as a chapter; without a game master the answer is false.
    return master && master->currentLoadedLevel > 2;
}

void PauseMenu::OnFocus(bool _focused) {
    if (!_focused && InChapter() && !paused) Pause();
}

void PauseMenu::Update() {
    if (!live) return;
    const bool chapter = InChapter();
    if (paused && !chapter) Resume();  // the chapter was left (the back key)
    if (chapter && (Input::GetKeyDown(KeyCode::P) || Input::GetButtonDown("Pause"))) {
        if (paused)
            Resume();
        else
            Pause();
    }
    // F11 and Alt+Enter switch the window directly; keep the stored setting with it.
    if (DisplaySettings::fullScreen() != GameSettings::Current().fullscreen) {
        GameSettings s = GameSettings::Current();
        s.fullscreen = DisplaySettings::fullScreen();
        s.Apply();
        s.Store();
        if (settings) settings->Refresh();
    }
    // Recomputed each frame, because the level, the controller flag and the settings panel can
    // change without a call to this class.
    UpdatePointerCapture();
}

void PauseMenu::UpdatePointerCapture() const {
    const GameMasterScript* master = GameMasterScript::control;
    const bool keysAndMouse = master && master->controllerSupport && !master->VirtualReality();
    const bool settingsOpen = settings && settings->isOpen();
    DisplaySettings::SetCursorLocked(InChapter() && keysAndMouse && !paused && !settingsOpen);
}

void PauseMenu::Pause() {
    // A second Pause must not get past this check: it would store the scale 0, and Resume would
    // then leave time standing.
    if (paused || !InChapter()) return;
    paused = true;
    timeScaleBefore = Time::timeScale();
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    if (pausePanel) pausePanel->SetActive(true);
    UpdatePointerCapture();
}

void PauseMenu::Resume() {
    // Settings and overlay are closed even when the game is not paused; the steps after the check
    // undo what Pause did.
    if (settings) settings->Close();
    if (pausePanel) pausePanel->SetActive(false);
    if (!paused) return;
    paused = false;
    Time::SetTimeScale(timeScaleBefore);
    AudioListener::SetPause(false);
    UpdatePointerCapture();
}

void PauseMenu::OpenSettings() {
    if (settings) settings->Open();
    UpdatePointerCapture();
}

void PauseMenu::ToMainMenu() {
    Resume();
    if (GameMasterScript* master = GameMasterScript::control) master->ManuallyBackbuttonPressed();
}

void PauseMenu::QuitGame() {
    Application::Quit();
}
