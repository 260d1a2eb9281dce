// The shipped last chapter plays its ending: the player steps into the game-over
// zone, the drag clips' events pull the credits through with the drag noises, the
// darkness falls, and the end texts lead back to the main menu without a save.
#include "atmosphere/DarkScript.h"
#include "flow/DragMe.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/audio/AudioSource.h"
#include "host/ui/Text.h"
#include "interaction/Interaction.h"
#include "support/GameFixture.h"

namespace {

using EndingScenario = testing_support::GameTest;

TEST_F(EndingScenario, TheCellarEndsTheGameAndReturnsToTheMenu) {
    Load("MainMenu");
    Load("Chapter5");
    ASSERT_NE(Game::player, nullptr);
    auto* drag = Game::player->GetComponent<DragMe>();
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(drag->credits, nullptr);
    ASSERT_NE(Game::handler->darknessHandler, nullptr);
    std::filesystem::remove_all(dataDir);
    int pulls = 0, lastIndex = -1;
    bool sawDark = false, levelPaused = false;
    auto* levelSound = Game::handler->GetComponent<host::AudioSource>();
    auto* door = host::GameObject::Find("CellarDoor")->GetComponent<Interaction>();
    ASSERT_NE(door, nullptr);
    bool doorWorked = false;

    // Into the zone: the game over begins.
    host::Vector3 zone = host::GameObject::Find("GameOverZone")->transform()->position();
    Game::player->SetPosition({zone.x, zone.y + 0.5f, zone.z});
    StepSeconds(0.2);
    EXPECT_EQ(Game::state, TheStates::GameOver);
    double seconds = 0;
    while (Scene() == "Chapter5" && seconds < 60) {
        Step();
        seconds += kFrame;
        if (Scene() != "Chapter5") break;
        sawDark = sawDark || Game::handler->darknessHandler->DarknessEnabled();
        if (drag->currentTextIndex() != lastIndex && drag->currentText()) {
            lastIndex = drag->currentTextIndex();
            ++pulls;
        }
        doorWorked = doorWorked || door->interactDone;
        levelPaused = levelPaused || (levelSound && !levelSound->isPlaying() && pulls >= 9);
    }
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_EQ(pulls, 9) << "one credit per drag pull";
    EXPECT_EQ(lastIndex, 8);
    EXPECT_TRUE(sawDark);
    EXPECT_TRUE(levelPaused);
    EXPECT_TRUE(doorWorked) << "the last door is worked remotely";
    EXPECT_FALSE(FileExists("DunSaveGame.dat"));
    EXPECT_FALSE(FileExists("DunGameInfo.dat"));
    // Freeze (1.2 s), darkness and the fall (about 4 s), the drag (15 s), the end (about 10 s).
    EXPECT_GT(seconds, 25);
    EXPECT_LT(seconds, 35);
}

}  // namespace
