// Playing on a desktop: the pause overlay, the captured pointer, the settings
// screen with its stored values (applied again on the next start), and mouse
// look that turns as far per pixel at any frame rate.
#include <cmath>

#include "flow/GameMasterScript.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Transform.h"
#include "host/input/InputFeed.h"
#include "host/services/Application.h"
#include "host/services/Camera.h"
#include "host/services/DisplaySettings.h"
#include "host/services/Localization.h"
#include "host/storage/PlayerPrefs.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UiService.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/GameFixture.h"
#include "ui/GameSettings.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsPanel.h"

using namespace host;

namespace {

// Runs the real scenes and drives them through simulated keys, axes and clicks on object paths.
// Settings, display and application state are reached through static calls and outlive a scene,
// which is why they are put back after each test.
class SettingsTest : public testing_support::GameTest {
protected:
    // The tests compare displayed texts such as the captions, so the language is fixed before
    // anything loads.
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(Localization::SetLanguage("English", error)) << error;
    }
    void TearDown() override {
        GameSettings{}.Apply();  // the next test starts from the defaults
        DisplaySettings::Reset();
        Application::Reset();
        GameTest::TearDown();
    }
    GameMasterScript* master() { return GameMasterScript::control; }
    // Searched for on each call instead of being cached, so after a scene change the result is the
    // current object. It is null when there is none.
    PauseMenu* pause() { return FindObjectOfType<PauseMenu>(); }
    /// The menu, then Chapter3 played with keys and mouse.
    void EnterChapter() {
        Load("MainMenu");
        // Set between the two loads, so that Chapter3 starts with it already on.
        master()->controllerSupport = true;
        Load("Chapter3");
        Step();
    }
    // Holds the key for one step and releases it for another, so a second Tap of the same key
    // counts as a new press.
    void Tap(KeyCode k) {
        InputFeed::Key(k, true);
        Step();
        InputFeed::Key(k, false);
        Step();
    }
    // The ASSERT leaves only this helper: a click that is refused marks the test as failed, but
    // the test goes on with its next line.
    void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(UiService::ExecuteClick(path, error)) << error;
    }
    // Returns null when no object has the tag or the object has no controller, so most callers
    // check it before use.
    PlayerController* player() {
        GameObject* go = GameObject::FindWithTag("Player");
        return go ? go->GetComponent<PlayerController>() : nullptr;
    }
};

TEST_F(SettingsTest, PauseOnPStartAndFocusLossInChaptersOnly) {
    Load("MainMenu");
    ASSERT_NE(pause(), nullptr);
    Tap(KeyCode::P);
    EXPECT_FALSE(pause()->isPaused()) << "the menu has nothing to pause";
    EXPECT_FALSE(DisplaySettings::cursorLocked()) << "the pointer is free in menus";

    master()->controllerSupport = true;
    Load("Chapter3");
    Step();
    EXPECT_TRUE(DisplaySettings::cursorLocked()) << "keys and mouse: the pointer is captured";
    Tap(KeyCode::P);
    ASSERT_TRUE(pause()->isPaused());
    // Pausing stops game time and sound through two separate switches, and resuming has to restore
    // both.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(GameObject::Find("GameMaster/GameOverlay/Pause")->activeSelf());
    EXPECT_FALSE(DisplaySettings::cursorLocked()) << "paused: the pointer is free";
    Click("GameMaster/GameOverlay/Pause/ResumeButton");
    EXPECT_FALSE(pause()->isPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());

    InputFeed::Button("Pause", true);
    Step();
    // Released without a step of its own; the Tap below supplies the next one. That Tap also shows
    // that P ends a pause begun with the other button.
    InputFeed::Button("Pause", false);
    EXPECT_TRUE(pause()->isPaused()) << "the pad's Start button";
    Tap(KeyCode::P);
    EXPECT_FALSE(pause()->isPaused());

    // No step follows, so the pause has to happen inside the focus change itself. Regaining the
    // focus must not undo it.
    Application::SetFocused(false);
    EXPECT_TRUE(pause()->isPaused()) << "losing the focus pauses";
    Application::SetFocused(true);
    EXPECT_TRUE(pause()->isPaused()) << "...and the player resumes";

    // Escape is still the back key, paused or not; the menu runs at full speed again.
    Tap(KeyCode::Escape);
    // The game is still paused here with a time scale of 0, so the way back to the menu must not
    // depend on scaled time.
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    Step();
    EXPECT_FALSE(pause()->isPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(DisplaySettings::cursorLocked());
}

TEST_F(SettingsTest, PauseOverlayLeadsToTheMenuAndQuits) {
    EnterChapter();
    Tap(KeyCode::P);
    Click("GameMaster/GameOverlay/Pause/MainMenuButton");
    EXPECT_TRUE(StepUntilScene("MainMenu"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The first click left the chapter, so it has to be entered and paused again before the other
    // button can be tried.
    EnterChapter();
    Tap(KeyCode::P);
    Click("GameMaster/GameOverlay/Pause/QuitButton");
    EXPECT_TRUE(Application::quitRequested()) << "Quit is shown on a desktop";
}

TEST_F(SettingsTest, TheWindowsOwnFullScreenSwitchIsKeptInTheSettings) {
    Load("MainMenu");
    EXPECT_FALSE(DisplaySettings::fullScreen());
    DisplaySettings::SetFullScreen(true);  // F11 or Alt+Enter in the window
    // The switch was made on the display and not through the settings, so a step is needed for the
    // game to notice it and store it.
    Step();
    EXPECT_TRUE(GameSettings::Current().fullscreen);
    EXPECT_EQ(PlayerPrefs::GetInt("fullscreen"), 1);
    Click("MenuCanvas/SettingsButton");
    // On a row with two states, More flips the value: the 1 stored above becomes 0, with no step
    // in between.
    Click("GameMaster/GameOverlay/Settings/Box/Fullscreen/More");
    EXPECT_FALSE(DisplaySettings::fullScreen()) << "and the screen switches it back";
    EXPECT_EQ(PlayerPrefs::GetInt("fullscreen"), 0);
}

// The menu's settings button goes through its relay (the click, the panel, the guard):
// a second press while the panel opens is not taken, and half a second later it is.
TEST_F(SettingsTest, TheMenusSettingsButtonRestsAfterAPress) {
    Load("MainMenu");
    auto* button = GameObject::Find("MenuCanvas/SettingsButton")->GetComponent<host::Button>();
    ASSERT_NE(button, nullptr);
    Click("MenuCanvas/SettingsButton");
    EXPECT_TRUE(FindObjectOfType<SettingsPanel>()->isOpen());
    EXPECT_FALSE(button->interactable());
    std::string error;
    // Called directly because the Click helper would fail the test on a refused click, and a
    // refusal is what is expected here.
    EXPECT_FALSE(UiService::ExecuteClick("MenuCanvas/SettingsButton", error));
    StepSeconds(0.6);
    EXPECT_TRUE(button->interactable());
}

TEST_F(SettingsTest, SettingsAreStoredAndAppliedOnTheNextStart) {
    Load("MainMenu");
    Click("MenuCanvas/SettingsButton");
    auto* panel = FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isOpen());
    // The value is shown with two decimals. Each press of More adds 0.25, so the two presses below
    // lead from 2.60 to 3.10.
    EXPECT_EQ(panel->sensitivityValue->text(), "2.60");
    const std::string box = "GameMaster/GameOverlay/Settings/Box/";
    Click(box + "Sensitivity/More");
    Click(box + "Sensitivity/More");
    Click(box + "InvertY/More");
    Click(box + "MasterVolume/Less");
    Click(box + "Photosensitive/More");
    Click(box + "Language/More");
    EXPECT_EQ(panel->sensitivityValue->text(), "3.10");
    EXPECT_EQ(panel->masterValue->text(), "90 %");
    // Invert was switched on before the language changed, so its row has to be written again in
    // German for this to hold.
    EXPECT_EQ(panel->invertValue->text(), "An") << "the screen follows the new language";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.9f) << "applied at once";
    Click(box + "BackButton");
    EXPECT_FALSE(panel->isOpen());

    // The next start reads the stored preferences from the disk, with a new game master.
    Object::Destroy(GameObject::FindWithTag("Gamemaster"));
    // Lets the destroyed game master go before the menu is loaded again.
    Step();
    // Drops the preferences held in memory, so that the load below has to read what was really
    // written.
    PlayerPrefs::Unload();
    // Puts the live values back to the defaults, so that what is found later can only come from
    // the store. This relies on Apply leaving the stored preferences alone; otherwise the defaults
    // would overwrite them here.
    GameSettings{}.Apply();
    const GameSettings stored = GameSettings::Load();
    EXPECT_FLOAT_EQ(stored.lookSensitivity, 3.1f);
    EXPECT_TRUE(stored.invertY);
    EXPECT_TRUE(stored.photosensitive);
    // Never touched on the screen, so it must come back with its default.
    EXPECT_FALSE(stored.subtitles);
    EXPECT_EQ(stored.language, "German");
    Load("MainMenu");  // the overlay applies them at start
    master()->controllerSupport = true;
    Load("Chapter3");
    Step();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.9f);
    EXPECT_EQ(Localization::language(), "German");
    ASSERT_NE(player(), nullptr);
    EXPECT_FLOAT_EQ(player()->rotBoost, 3.1f) << "the look speed of the stored ctrlSense";
}

TEST_F(SettingsTest, MouseLookTurnsAsFarPerPixelAtAnyFrameRateAndCanBeInverted) {
    EnterChapter();
    ASSERT_NE(player(), nullptr);
    PlayerController& pc = *player();
    // Makes sure that the controller is in the mode the mouse drives; otherwise the angles below
    // would say nothing about mouse look.
    ASSERT_TRUE(pc.remoteControll && !pc.virtualControl);
    // Moves the mouse for one frame of length dt, then lets a second frame pass with the axis at
    // rest, and returns the total turn in degrees. Yaw is read from neckX around y, and pitch from
    // neckY around x.
    auto turn = [&](double dt, const char* axis) {
        const Vector3 yaw0 = pc.neckX->localEulerAngles(), pitch0 = pc.neckY->localEulerAngles();
        InputFeed::Axis(axis, 2.0f);  // 20 pixels in this frame
        engine.Step(dt);
        InputFeed::Axis(axis, 0.0f);
        engine.Step(dt);
        const Vector3 yaw1 = pc.neckX->localEulerAngles(), pitch1 = pc.neckY->localEulerAngles();
        // Angles wrap at 360, so a plain difference could be off by a full turn. From 359 to 1 it
        // gives -358, which the remainder turns into 2.
        auto delta = [](float a, float b) { return std::remainder(b - a, 360.0f); };
        return std::string(axis) == "Mouse X" ? delta(yaw0.y, yaw1.y) : delta(pitch0.x, pitch1.x);
    };
    const float at60 = turn(1.0 / 60, "Mouse X");
    // This frame is three times as long as the one before. If the turn were scaled by frame time,
    // the same movement would turn three times as far.
    const float at20 = turn(1.0 / 20, "Mouse X");
    EXPECT_GT(at60, 0.5f) << "moving right turns right";
    EXPECT_NEAR(at20, at60, 1e-3f);
    const float up = turn(1.0 / 60, "Mouse Y");
    EXPECT_LT(up, 0.0f) << "moving up looks up (a negative pitch)";
    // Current() is copied, changed and applied, so the other settings keep their values.
    GameSettings s = GameSettings::Current();
    s.invertY = true;
    s.Apply();
    EXPECT_NEAR(turn(1.0 / 60, "Mouse Y"), -up, 1e-3f);
}

TEST_F(SettingsTest, PhotosensitivityKeepsTheGrainFaint) {
    EnterChapter();
    PlayerController& pc = *player();
    auto* health = pc.GetComponent<PlayerHealth>();
    ASSERT_TRUE(health && pc.grainImage);
    // Sets the same loss of life for both runs and returns the alpha of the grain after one step,
    // so the two results differ only by the setting.
    auto grainAt = [&](bool soft) {
        GameSettings s = GameSettings::Current();
        s.photosensitive = soft;
        s.Apply();
        health->life = 50;  // half the life lost
        // Without this, the step could give life back before the alpha is read.
        health->regainAmount = 0;
        Step();
        return pc.grainImage->color().a;
    };
    const float normal = grainAt(false);
    EXPECT_NEAR(normal, 0.5f, 0.01f);
    // With half the life lost the normal alpha is about 0.5, so the faint one should be about 0.5
    // * 0.35 = 0.175.
    EXPECT_NEAR(grainAt(true), normal * 0.35f, 0.01f);
}

TEST_F(SettingsTest, SubtitlesCaptionSoundsWithTheirSideWhenSwitchedOn) {
    EnterChapter();
    Text* caption = GameObject::Find("GameMaster/GameOverlay/Subtitle")->GetComponent<Text>();
    const Transform* view = Camera::main()->transform();
    AudioClip* sting = AudioClip::Create("test/sting", "SightSting", 1);
    AudioClip* unnamed = AudioClip::Create("test/other", "NoCaption", 1);
    // Plays a clip at an offset from the camera and returns the caption right after Play, without
    // a step. A blend of 1 places the sound in space, and 0 makes it flat.
    auto play = [&](Vector3 offset, AudioClip* clip, float blend = 1) {
        GameObject* go = GameObject::Create("Sound");
        go->transform()->SetPosition(view->position() + offset);
        auto* src = go->AddComponent<AudioSource>();
        src->SetSpatialBlend(blend);
        src->SetClip(clip);
        src->Play();
        return caption->text();
    };
    EXPECT_EQ(play(view->right() * 3, sting), "") << "off by default";
    GameSettings s = GameSettings::Current();
    s.subtitles = true;
    s.Apply();
    EXPECT_EQ(play(view->right() * 3, sting), "[A sharp sting, right]");
    EXPECT_EQ(play(-view->forward() * 3, sting), "[A sharp sting, behind]");
    // Three units forward and one to the left is about 18 degrees off the view direction, which
    // still counts as ahead.
    EXPECT_EQ(play(view->forward() * 3 - view->right(), sting), "[A sharp sting, ahead]");
    EXPECT_EQ(play(-view->right() * 3, sting, 0), "[A sharp sting]") << "a flat sound has no side";
    LogCapture log;
    // Emptied first, since the caption of the previous sound is still showing and would hide the
    // result. A clip without a term must also stay silent in the log.
    caption->SetText("");
    EXPECT_EQ(play(view->right(), unnamed), "") << "a clip without a caption term";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Written by hand so that there is a text to clear; three seconds are enough for it to go.
    caption->SetText("[x]");
    StepSeconds(3);
    EXPECT_EQ(caption->text(), "") << "a caption goes after a while";
}

}  // namespace
