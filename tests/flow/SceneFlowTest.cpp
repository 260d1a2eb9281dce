// The scene flow of a run through the shipped content: new game, intro, loading,
// chapters, back key, continue, and the save files written on the way.
#include "flow/EndState.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "flow/LoadingScript.h"
#include "flow/save/SaveFiles.h"
#include "host/input/InputFeed.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "support/GameFixture.h"

using namespace host;

namespace {

// Drives the shipped scenes with simulated input and counts changes of the active scene, so a test
// can tell one load of a scene from two.
class SceneFlowTest : public testing_support::GameTest {
protected:
    GameMasterScript* master() { return GameMasterScript::control; }
    int sceneLoads = 0;
    int connection = 0;
    void SetUp() override {
        GameTest::SetUp();
        connection =
            engine.activeSceneChanged.Connect([this](host::Scene, host::Scene) { ++sceneLoads; });
    }
    // The key is held for one frame. The release is queued after that step and is seen in the next
    // one, so two taps in a row count as two separate presses.
    void Tap(KeyCode k) {
        InputFeed::Key(k, true);
        Step();
        InputFeed::Key(k, false);
    }
    void TapButton(const char* name) {
        InputFeed::Button(name, true);
        Step();
        InputFeed::Button(name, false);
    }
    // A failed read marks the test as failed but returns an empty record, so the caller's
    // comparisons still run instead of reading a missing value.
    PrioGameData GameInfo() {
        auto data = ReadSaveFile<PrioGameData>(GameInfoPath());
        EXPECT_TRUE(data) << data.status().ToString();
        return data ? *data : PrioGameData{};
    }
};

// The saved level is one below the chapter that opens next: level 2 leads to Chapter3, and the
// loading scene then raises the level to 3. Finishing Chapter3 saves 3, which leads to Chapter4,
// and so on. After Chapter5 the level is 5, no chapter follows it, and the loading scene returns
// to the menu.
TEST_F(SceneFlowTest, NewGameThroughIntroLoadingAndChaptersBackToTheMenu) {
    Load("MainMenu");
    ASSERT_NE(master(), nullptr);
    master()->NewGame();
    ASSERT_TRUE(StepUntilScene("IntroScene"));
    EXPECT_EQ(master()->currentLevel, 2);
    TapButton("A");
    ASSERT_TRUE(StepUntilScene("Loading"));
    EXPECT_EQ(GameInfo().currentLevel, 2) << "skipping the intro writes the game info";
    // Skipping the intro writes just the game info; there is no progress inside a chapter yet.
    EXPECT_FALSE(FileExists("DunSaveGame.dat"));
    ASSERT_TRUE(StepUntilScene("Chapter3", 1.1));
    Step();
    EXPECT_EQ(Game::state, TheStates::Normal);

    master()->NextChapter();
    ASSERT_TRUE(StepUntilScene("Loading"));
    Step();
    auto* loading = FindObjectOfType<LoadingScript>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->skull->activeSelf()) << "the waiting picture after a chapter";
    EXPECT_FALSE(loading->progressPanel->activeSelf());
    EXPECT_EQ(GameInfo().currentLevel, 3);
    EXPECT_EQ(GameInfo().currentPart, "Chapter3");
    auto save = ReadSaveFile<TheSaveGame>(SaveGamePath());
    ASSERT_TRUE(save);
    // The end of a chapter writes a save with empty lists, so the next chapter does not get the
    // doors and triggers of the previous one applied to it.
    EXPECT_TRUE(save->iActs.empty() && save->trigs.empty());
    ASSERT_TRUE(StepUntilScene("Chapter4"));
    master()->NextChapter();
    ASSERT_TRUE(StepUntilScene("Loading"));
    ASSERT_TRUE(StepUntilScene("Chapter5"));

    master()->NextChapter();  // past the last chapter: no scene follows, back to the menu
    ASSERT_TRUE(StepUntilScene("Loading"));
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    EXPECT_EQ(master()->currentLevel, 5) << "left unchanged when no scene follows";
    EXPECT_TRUE(master()->canContinue);
}

// The fade runs from 4 s to 6 s. At 3.9 s nothing is visible, at 5.0 s the alpha is about half,
// and at 6.1 s the fade is over and the text is opaque.
TEST_F(SceneFlowTest, IntroFadesTheStudioNameInAfterFourSeconds) {
    Load("MainMenu");
    master()->NewGame();
    ASSERT_TRUE(StepUntilScene("IntroScene"));
    auto* studio = GameObject::Find("IntroCanvas/Studio")->GetComponent<Text>();
    ASSERT_NE(studio, nullptr);
    StepSeconds(3.9);
    EXPECT_EQ(studio->visibleAlpha(), 0.0f);
    StepSeconds(1.1);  // one second into the two-second fade
    EXPECT_NEAR(studio->visibleAlpha(), 0.5f, 0.05f);
    StepSeconds(1.1);
    EXPECT_NEAR(studio->visibleAlpha(), 1.0f, 1e-3f);
}

// After a defeat the level is not raised: level 3 opens Chapter3 again, where the normal path
// would go on to Chapter4.
TEST_F(SceneFlowTest, DefeatReloadsTheSameChapterThroughTheLoadingScene) {
    Load("MainMenu");
    master()->currentLevel = 3;
    Load("Chapter3");
    master()->playerDefeated = true;
    Game::handler->NewGameState(Game::handler->endState);
    EXPECT_EQ(Game::state, TheStates::End);
    StepSeconds(3.9);
    EXPECT_EQ(Scene(), "Chapter3") << "the defeat sequence waits 4 s";
    ASSERT_TRUE(StepUntilScene("Loading", 0.2));
    // The flag has to be cleared here, or the next ordinary chapter change would be taken for a
    // defeat and repeat the chapter.
    EXPECT_FALSE(master()->playerDefeated) << "the loading scene takes the defeat branch once";
    EXPECT_FALSE(FileExists("DunGameInfo.dat")) << "a defeat saves nothing";
    ASSERT_TRUE(StepUntilScene("Chapter3", 1.1));
    EXPECT_EQ(master()->currentLevel, 3);
}

// The second press arrives when the way to the menu has already begun and must not start another
// load. The difference in the load counter shows this, since the final scene would look the same
// either way.
TEST_F(SceneFlowTest, BackKeyTwiceLoadsTheMenuOnce) {
    Load("MainMenu");
    master()->currentLevel = 2;
    Load("Chapter3");
    int before = sceneLoads;
    Tap(KeyCode::Escape);
    Tap(KeyCode::Escape);
    StepSeconds(0.5);
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(sceneLoads - before, 1);

    // Outside a chapter the back key does nothing.
    Tap(KeyCode::Escape);
    StepSeconds(0.2);
    EXPECT_EQ(sceneLoads - before, 1);
}

// Loading the menu again brings a second game master with it. The values set on the first one tell
// the two apart, and one frame passes before the count so that the extra object can disappear.
TEST_F(SceneFlowTest, SecondGameMasterDestroysItselfAndTheFirstKeepsItsState) {
    Load("MainMenu");
    GameMasterScript* first = master();
    first->controllerSupport = true;
    first->currentLevel = 7;
    Load("MainMenu");
    Step();
    EXPECT_EQ(master(), first);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gamemaster").size(), 1u);
    EXPECT_TRUE(first->controllerSupport);
    EXPECT_EQ(first->currentLevel, 7);
}

TEST_F(SceneFlowTest, NewGameWhileALoadIsPendingOnlyDeletesAndSetsTheLevel) {
    Load("MainMenu");
    master()->SavePrio(4);
    master()->SaveGame();
    // No frame passes between this call and NewGame, so the load is still pending when the new
    // game begins. NewGame still deletes the files and sets the level, but it does not replace the
    // scene that was asked for first.
    master()->StartLoadingScene("Loading");
    master()->NewGame();
    EXPECT_FALSE(FileExists("DunGameInfo.dat"));
    EXPECT_FALSE(FileExists("DunSaveGame.dat"));
    EXPECT_EQ(master()->currentLevel, 2);
    Step();
    EXPECT_EQ(Scene(), "Loading") << "the pending load wins; the intro is not loaded";
}

// Follows a save from the chapter through the menu and back. The test sets level 3 to go with
// Chapter4, following the rule that the saved level is one below the chapter, so Continue opens
// Chapter4 again with its story state.
TEST_F(SceneFlowTest, ContinueLoadsTheSavedChapterAndAppliesTheSaveOnce) {
    Load("MainMenu");
    master()->currentLevel = 3;
    Load("Chapter4");
    Game::handler->storyState = StoryStates::HouseFive;
    master()->SaveMyGame("SaveHall");
    EXPECT_EQ(GameInfo().currentLevel, 3);
    EXPECT_EQ(GameInfo().currentPart, "SaveHall");
    EXPECT_EQ(GameInfo().storyToLoad, StoryStates::HouseFive);

    Tap(KeyCode::Escape);
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    EXPECT_TRUE(master()->canContinue);
    master()->Continue();
    ASSERT_TRUE(StepUntilScene("Loading"));
    auto* loading = FindObjectOfType<LoadingScript>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->showProgressScreen) << "entered from the menu";
    EXPECT_TRUE(loading->progressPanel->activeSelf());
    EXPECT_FALSE(loading->skull->activeSelf());
    EXPECT_NE(loading->progressPic->sprite(), nullptr) << "the picture Screens/SaveHall";
    ASSERT_TRUE(StepUntilScene("Chapter4", 1.1));
    EXPECT_EQ(Game::handler->storyState, StoryStates::HouseFive);
    // Once applied, the save must not be offered again, or a later chapter start could restore it
    // a second time.
    EXPECT_FALSE(master()->canContinue) << "the save is applied once";
}

TEST_F(SceneFlowTest, ContinueWithNothingSavedDoesNothing) {
    Load("MainMenu");
    EXPECT_FALSE(master()->canContinue);
    master()->Continue();
    StepSeconds(0.5);
    EXPECT_EQ(Scene(), "MainMenu");
}

// A game-info file that cannot be decoded, or names a level outside the build, leaves
// nothing to continue: the menu offers no Continue, both files stay, a new game works.
TEST_F(SceneFlowTest, NoContinueFromADamagedOrForeignGameInfoFile) {
    // The save-game file is valid in each round, so the refusal can only come from the game-info
    // file beside it.
    TheSaveGame save;
    save.iActs = {{0, true, true}};
    const auto saveBytes = EncodeSaveRecord(save);
    auto info = [](int32_t level) {
        PrioGameData d;
        d.currentLevel = level;
        return EncodeSaveRecord(d);
    };
    // The first entry cannot be decoded; the others are well formed but name a level from which no
    // chapter can follow. Level 1 lies just below the 2 of a new game. INT32_MAX would overflow
    // when raised by one, while INT32_MAX - 1 can be raised but still leads to no scene.
    const std::vector<std::uint8_t> cases[] = {{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'},
                                               info(1),
                                               info(-7),
                                               info(INT32_MAX),
                                               info(INT32_MAX - 1),
                                               info(2000)};
    for (const auto& infoBytes : cases) {
        ASSERT_TRUE(File::WriteAllBytesAtomic(GameInfoPath(), infoBytes));
        ASSERT_TRUE(File::WriteAllBytesAtomic(SaveGamePath(), saveBytes));
        LogCapture log;
        Load("MainMenu");
        ASSERT_NE(master(), nullptr);
        master()->LoadPrio();
        EXPECT_FALSE(master()->canContinue);
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        // Called although nothing is on offer: the game must stay in the menu, and the comparison
        // of the bytes shows that neither file was rewritten or deleted.
        master()->Continue();
        StepSeconds(1.5);
        EXPECT_EQ(Scene(), "MainMenu");
        EXPECT_EQ(*File::ReadAllBytes(GameInfoPath(), 1 << 20), infoBytes);
        EXPECT_EQ(*File::ReadAllBytes(SaveGamePath(), 1 << 20), saveBytes);
    }
    // Runs with the last pair of bad files still on disk, so a new game must not depend on reading
    // them.
    master()->NewGame();
    ASSERT_TRUE(StepUntilScene("IntroScene"));
    TapButton("A");
    // The longer limit covers the rest of the intro and the loading scene together.
    ASSERT_TRUE(StepUntilScene("Chapter3", 2.5));
}

// The loading scene never wraps a level past the 32-bit limit nor stays on a level
// that is no chapter: it goes back to the menu.
TEST_F(SceneFlowTest, LoadingFromALevelOutsideTheChaptersGoesBackToTheMenu) {
    // Raising INT32_MAX by one does not fit in 32 bits, so the limit has to be tested before the
    // addition. The small and negative levels can be raised, but what follows them is not a
    // chapter.
    for (int32_t level : {INT32_MAX, 0, 1, -3}) {
        Load("MainMenu");
        master()->currentLevel = level;
        master()->StartLoadingScene("Loading");
        ASSERT_TRUE(StepUntilScene("Loading"));
        ASSERT_TRUE(StepUntilScene("MainMenu", 1.5)) << level;
    }
}

// On a phone the touch is the only way past the intro.
TEST_F(SceneFlowTest, ATouchThatBeginsSkipsTheIntro) {
    Load("MainMenu");
    master()->NewGame();
    ASSERT_TRUE(StepUntilScene("IntroScene"));
    StepSeconds(0.5);
    // The touch begins in one frame and its end is fed after that step, so the short wait below
    // shows that the beginning is enough.
    InputFeed::Touch(0, TouchPhase::Began, {500, 400});
    Step();
    InputFeed::Touch(0, TouchPhase::Ended, {500, 400});
    ASSERT_TRUE(StepUntilScene("Loading", 0.2)) << "the tap skips the intro";
    EXPECT_EQ(GameInfo().currentLevel, 2);
}

TEST_F(SceneFlowTest, LoadingScreenPictureStaysInsideContent) {
    struct Case {
        std::optional<std::string> part;
        bool found;
    };
    // Besides missing and empty names, a name with a path in it is refused even when it would lead
    // back to a real picture: Chapter3/../Chapter3 resolves to Chapter3 and is still turned down.
    // A plain name without a picture gives null as well, so callers must expect that.
    const Case cases[] = {
        {"Chapter3", true},       {std::nullopt, false},           {"", false},
        {"../build", false},      {"Chapter3/../Chapter3", false}, {"/etc/passwd", false},
        {"NoSuchPicture", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadingScript::ScreenPicture(c.part) != nullptr, c.found)
            << c.part.value_or("(null)");
}

}  // namespace
