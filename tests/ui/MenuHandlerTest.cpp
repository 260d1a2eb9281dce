// The main menu on the shipped scene: the new-game question, Continue and its
// stand-in, the two switches with their labels, the VR notice, the device rule
// for desktops, the version line and the analytics events.
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/input/InputFeed.h"
#include "host/services/Analytics.h"
#include "host/services/Application.h"
#include "host/services/Localization.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UiService.h"
#include "support/GameFixture.h"
#include "ui/MenuHandler.h"
#include "ui/MenuNavigation.h"
#include "ui/ModalPanel.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsPanel.h"

using namespace host;

namespace {

// Runs the menu of the real scene. The accessors look their objects up on each call, because the
// tests load scenes in between and a kept pointer could belong to the scene before.
class MenuHandlerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        // The tests compare whole English sentences, so the language may not depend on the
        // machine.
        ASSERT_TRUE(Localization::SetLanguage("English", error)) << error;
        // Events() counts all recorded events of a name, so each test has to begin with an empty
        // list.
        AnalyticsService::Get().Clear();
    }
    GameMasterScript* master() { return GameMasterScript::control; }
    MenuHandler* menu() { return FindObjectOfType<MenuHandler>(); }
    ModalPanel* dialog() { return ModalPanel::Instance(); }
    /// Opens the menu on a device with these sensors.
    void OpenMenu(bool accelerometer = true, bool gyroscope = true) {
        // The sensors are set before the scene loads, because the menu settles its VR and
        // controller modes for the device as it comes up.
        InputFeed::Capabilities(accelerometer, gyroscope);
        Load("MainMenu");
        ASSERT_NE(menu(), nullptr);
    }
    /// Leaves a saved game behind (a save point in Chapter4), back in the menu.
    void SaveAGame() {
        OpenMenu();
        master()->currentLevel = 3;
        Load("Chapter4");
        master()->SaveMyGame("SaveHall");
        Load("MainMenu");
        // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
        // OpenMenu() and Click().
        ASSERT_TRUE(master()->canContinue);
    }
    // Asks for the state in the hierarchy, so a component under a hidden parent counts as not
    // shown.
    bool Shown(Component* c) { return c->gameObject()->activeInHierarchy(); }
    int Events(const std::string& name) {
        int n = 0;
        for (auto& e : AnalyticsService::Get().events()) n += e.name == name;
        return n;
    }
    void Click(const char* path) {
        std::string error;
        ASSERT_TRUE(UiService::ExecuteClick(path, error)) << error;
    }
};

// Runs the same steps without and with a save. `saved` is also the expected value after No, since
// refusing must change nothing in either case.
TEST_F(MenuHandlerTest, NewGameAlwaysAsksAndOnlyYesDeletesTheSave) {
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "with a saved game" : "without one");
        if (saved)
            SaveAGame();
        else
            OpenMenu();
        Click("MenuCanvas/NewGameButton");
        ASSERT_TRUE(dialog()->isOpen());
        EXPECT_EQ(dialog()->question->text(),
                  "- A new game deletes the saved game.\n- Do you want to start a new game?\n\n");
        EXPECT_EQ(ModalPanel::LabelOf(dialog()->yesButton)->text(), "Yes");
        EXPECT_EQ(ModalPanel::LabelOf(dialog()->noButton)->text(), "No");
        EXPECT_FALSE(dialog()->cancelButton->gameObject()->activeSelf());

        Click("DialogCanvas/Panel/Box/NoButton");
        Step(3);
        EXPECT_FALSE(dialog()->isOpen());
        EXPECT_EQ(Scene(), "MainMenu");
        EXPECT_EQ(FileExists("DunSaveGame.dat"), saved) << "refusing leaves the save alone";
        EXPECT_EQ(master()->canContinue, saved);
        EXPECT_EQ(Events("newGame"), 0);

        Click("MenuCanvas/NewGameButton");
        Click("DialogCanvas/Panel/Box/YesButton");
        // Checked straight after the click, with no frame between: the event and the deletion
        // belong to the click, the scene change follows later.
        EXPECT_EQ(Events("newGame"), 1);
        EXPECT_FALSE(FileExists("DunSaveGame.dat"));
        EXPECT_FALSE(master()->canContinue);
        EXPECT_TRUE(StepUntilScene("IntroScene"));
        // Clears the "newGame" event of this round, or the check for 0 events in the second round
        // would fail.
        AnalyticsService::Get().Clear();
    }
}

TEST_F(MenuHandlerTest, ContinueShowsOnlyWithASavedGame) {
    OpenMenu();
    EXPECT_FALSE(Shown(menu()->continueButton));
    EXPECT_TRUE(Shown(menu()->notContBtn));
    EXPECT_EQ(menu()->notContBtn->text(), "No saved game") << "localized, no raw key";

    SaveAGame();
    EXPECT_TRUE(Shown(menu()->continueButton));
    EXPECT_FALSE(Shown(menu()->notContBtn));
    Click("MenuCanvas/ContinueButton");
    EXPECT_EQ(Events("continue"), 1);
    // The way back leads through the loading scene to Chapter4, the level SaveAGame() saved in.
    EXPECT_TRUE(StepUntilScene("Loading"));
    EXPECT_TRUE(StepUntilScene("Chapter4"));
}

// Each switch is checked in three places that must agree: the flag on the game master, the menu's
// own answer and the label. No scene is loaded after OpenMenu(), so the reference to the menu
// stays valid.
TEST_F(MenuHandlerTest, SwitchesFlipTheFlagsAndTheirLabels) {
    OpenMenu();
    MenuHandler& m = *menu();
    EXPECT_EQ(m.vrStatusText->text(), "Off");
    EXPECT_EQ(m.ctrlStatusText->text(), "Off");
    Click("MenuCanvas/ControllerButton");
    EXPECT_TRUE(master()->controllerSupport);
    EXPECT_TRUE(m.IsWithGamepad());
    EXPECT_EQ(m.ctrlStatusText->text(), "On");
    EXPECT_EQ(m.ctrlStatusText->color(), m.enabledToggleColor);
    Click("MenuCanvas/ControllerButton");
    EXPECT_EQ(m.ctrlStatusText->text(), "Off");
    EXPECT_EQ(m.ctrlStatusText->color(), m.disabledToggleColor);
    EXPECT_FALSE(dialog()->isOpen()) << "the controller switch asks nothing";

    // With a gyroscope VR goes on and off without a word.
    Click("MenuCanvas/VRButton");
    EXPECT_TRUE(master()->VirtualReality());
    EXPECT_TRUE(m.IsVR());
    EXPECT_EQ(m.vrStatusText->text(), "On");
    EXPECT_FALSE(dialog()->isOpen());
    Click("MenuCanvas/VRButton");
    EXPECT_FALSE(master()->VirtualReality());
    EXPECT_FALSE(dialog()->isOpen());
}

// The accelerometer is present, so the menu still offers VR. Only the missing gyroscope brings up
// the question.
TEST_F(MenuHandlerTest, VrWithoutAGyroscopeWarnsAndItsRefusalSwitchesVrOff) {
    OpenMenu(true, false);
    MenuHandler& m = *menu();
    Click("MenuCanvas/VRButton");
    ASSERT_TRUE(dialog()->isOpen());
    EXPECT_EQ(dialog()->question->text(),
              "No gyroscope found. \nThis device cannot follow your head. Play in the headset "
              "anyway?");
    EXPECT_EQ(ModalPanel::LabelOf(dialog()->yesButton)->text(), "OK");
    EXPECT_EQ(ModalPanel::LabelOf(dialog()->noButton)->text(), "VR off");
    // No has to undo the switch that opened the dialog, flag and label alike, and must not raise
    // the question a second time.
    Click("DialogCanvas/Panel/Box/NoButton");
    EXPECT_FALSE(master()->VirtualReality());
    EXPECT_EQ(m.vrStatusText->text(), "Off");
    EXPECT_FALSE(dialog()->isOpen()) << "switching off asks nothing";

    // VR is off again here, so this click switches it on and asks once more, this time for the
    // answer Yes.
    Click("MenuCanvas/VRButton");
    Click("DialogCanvas/Panel/Box/YesButton");
    EXPECT_TRUE(master()->VirtualReality()) << "accepting keeps VR on";
    EXPECT_EQ(m.vrStatusText->text(), "On");
}

// The order matters: the modes are stored while the sensors exist, then the sensors go and the
// menu is loaded again. So the stored choice and the device rule disagree, and the rule must win.
TEST_F(MenuHandlerTest, WithoutAnAccelerometerTheMenuPlaysWithKeysWhateverWasStored) {
    OpenMenu();
    master()->SetVirtualReality(true);
    master()->controllerSupport = false;
    master()->SavePrio(2);  // the stored modes say: headset, no controller
    InputFeed::Capabilities(false, false);
    Load("MainMenu");
    MenuHandler& m = *menu();
    EXPECT_FALSE(master()->VirtualReality());
    EXPECT_TRUE(master()->controllerSupport);
    // The menu's own toggle fields must follow the forced modes too, not just the flags on the
    // game master.
    EXPECT_FALSE(m.toggleVRBool);
    EXPECT_TRUE(m.toggleCTRLBool);
    EXPECT_EQ(m.vrStatusText->text(), "Off");
    EXPECT_EQ(m.ctrlStatusText->text(), "On");
    // With the modes fixed by the device, both switches and their labels are hidden.
    for (Component* c :
         {static_cast<Component*>(m.ctrlButn), static_cast<Component*>(m.vrButn),
          static_cast<Component*>(m.vrStatusText), static_cast<Component*>(m.ctrlStatusText)})
        EXPECT_FALSE(Shown(c)) << c->gameObject()->name();
}

TEST_F(MenuHandlerTest, VersionLineFadeAndLinks) {
    OpenMenu();
    MenuHandler& m = *menu();
    EXPECT_EQ(m.versionText->text(), "Version " + Application::version());
    // The black starts opaque. It stops catching clicks between 1.9 and 2.1 s, but is fully faded
    // only by 7.2 s.
    EXPECT_EQ(m.blackGroup->rendererAlpha(), 1.0f);
    StepSeconds(1.9);
    EXPECT_TRUE(m.blackGroup->raycastTarget()) << "the black holds the buttons for 2 s";
    StepSeconds(0.2);
    EXPECT_FALSE(m.blackGroup->raycastTarget());
    StepSeconds(5.1);
    EXPECT_EQ(m.blackGroup->rendererAlpha(), 0.0f);

    // The list of opened addresses may already hold entries, so the checks count from its present
    // size.
    const size_t before = Application::openedURLs().size();
    Click("MenuCanvas/Info/FacebookButton");
    Click("MenuCanvas/Info/PrivacyButton");
    Click("MenuCanvas/Info/MoreGamesButton");
    ASSERT_EQ(Application::openedURLs().size(), before + 3);
    // rfind() with position 0 matches only at the very start, so this tests for the prefix.
    for (size_t i = before; i < before + 3; ++i)
        EXPECT_EQ(Application::openedURLs()[i].rfind("https://", 0), 0u);
}

TEST_F(MenuHandlerTest, KeysAndPadWalkTheMenusWithoutAMouse) {
    OpenMenu(false, false);
    // Press and release get a frame each, so that the next tap of the same key is seen as a new
    // press.
    auto tap = [&](KeyCode k) {
        InputFeed::Key(k, true);
        Step();
        InputFeed::Key(k, false);
        Step();
    };
    // Gives the name of the selected control in whichever navigation leads at the moment, or "-"
    // when there is none.
    auto selected = [] {
        MenuNavigation* n = MenuNavigation::Leading();
        return n && n->selected() ? n->selected()->gameObject()->name() : std::string("-");
    };
    tap(KeyCode::Return);
    EXPECT_FALSE(dialog()->isOpen()) << "nothing is selected before a direction is pushed";
    tap(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "NewGameButton") << "the first push selects where the menu starts";
    GameObject* newGame = GameObject::Find("MenuCanvas/NewGameButton");
    EXPECT_EQ(Selectable::TintOf(*newGame->GetComponent<Image>()),
              newGame->GetComponent<Button>()->highlightedColor)
        << "the selection shows as the hover does";
    tap(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "SettingsButton") << "the hidden Continue is skipped";
    // Up goes back from Settings to New Game, so that Return opens the dialog.
    tap(KeyCode::UpArrow);
    tap(KeyCode::Return);
    ASSERT_TRUE(dialog()->isOpen());
    // In a freshly opened dialog the first push only selects Yes. It takes the second to move on
    // to No.
    tap(KeyCode::RightArrow);
    EXPECT_EQ(selected(), "YesButton") << "the dialog leads while it is open";
    tap(KeyCode::RightArrow);
    EXPECT_EQ(selected(), "NoButton");
    InputFeed::Button("A", true);  // Space, E or the pad's A
    Step();
    InputFeed::Button("A", false);
    Step();
    EXPECT_FALSE(dialog()->isOpen());
    EXPECT_EQ(Scene(), "MainMenu") << "No only closes";
    EXPECT_EQ(selected(), "NewGameButton") << "back on the menu where it was";

    // The selection is still on New Game, so one step down reaches Settings without a first push
    // to select anything.
    tap(KeyCode::DownArrow);
    tap(KeyCode::Return);  // Settings
    auto* settings = FindObjectOfType<SettingsPanel>();
    ASSERT_TRUE(settings->isOpen());
    tap(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "More");
    // The first push selected "More", the second moves on to the button that raises the
    // sensitivity.
    tap(KeyCode::DownArrow);
    tap(KeyCode::Return);  // a step up of the look sensitivity
    EXPECT_EQ(settings->sensitivityValue->text(), "2.85");
    // Left moves to the button beside it that lowers the value. One step is 0.25, so 2.85 goes
    // back to 2.60.
    tap(KeyCode::LeftArrow);
    tap(KeyCode::Return);
    EXPECT_EQ(settings->sensitivityValue->text(), "2.60");
}

TEST_F(MenuHandlerTest, InterfaceFitsSmallAndPortraitWindowsWithoutOverlap) {
    // Every button of the menu, the dialog, the pause overlay and the settings lies
    // inside the window, and no two buttons of one screen overlap.
    OpenMenu(false, false);
    // Opens the dialog and switches both panels on by hand, so that all four screens are laid out
    // at the same time and each window size can be checked in one pass.
    menu()->NewGamePressed();
    auto* overlay = FindObjectOfType<PauseMenu>();
    overlay->pausePanel->SetActive(true);
    overlay->settings->panel->SetActive(true);
    // The comparisons are strict, so buttons that merely touch do not overlap: 0 to 10 and 10 to
    // 20 fail at 10 < 10.
    auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    struct Size {
        int w, h;
    };
    // The sizes cover a small landscape window, its portrait counterpart, a common wide one and an
    // extra wide one.
    for (Size s : {Size{800, 450}, Size{450, 800}, Size{1920, 1080}, Size{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        InputFeed::ScreenSize(s.w, s.h);
        for (const char* root :
             {"MenuCanvas", "DialogCanvas/Panel/Box", "GameMaster/GameOverlay/Pause",
              "GameMaster/GameOverlay/Settings/Box"}) {
            GameObject* go = GameObject::Find(root);
            ASSERT_NE(go, nullptr) << root;
            // The list starts empty for each screen: buttons of different screens may lie over one
            // another, since only those of one screen are compared.
            std::vector<std::pair<std::string, Rect>> buttons;
            for (Button* b : go->GetComponentsInChildren<Button>()) {
                const Rect r = b->GetComponent<Image>()->screenRect();
                const std::string name = b->gameObject()->name();
                // The margin of 0.01 absorbs rounding in the layout for buttons that end right at
                // the edge.
                EXPECT_TRUE(r.x >= -0.01f && r.y >= -0.01f && r.xMax() <= float(s.w) + 0.01f &&
                            r.yMax() <= float(s.h) + 0.01f)
                    << name << " leaves the window";
                // Compares with the buttons collected so far and adds this one afterwards, so each
                // pair is tested once and no button against itself.
                for (auto& [otherName, other] : buttons)
                    EXPECT_FALSE(overlaps(r, other))
                        << name << " on " << otherName << " in " << root;
                buttons.emplace_back(name, r);
            }
            // With fewer than two buttons the overlap check would pass without having compared
            // anything.
            EXPECT_GE(buttons.size(), 2u) << root;
        }
    }
}

}  // namespace
