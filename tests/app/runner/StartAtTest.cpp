// A run that starts at a chapter has the main menu's persistent objects, as in play.
#include "app/Runner.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "flow/save/SaveFiles.h"
#include "player/PlayerController.h"
#include "player/PlayerInventory.h"
#include "support/GameFixture.h"

namespace {

class StartAtTest : public testing_support::GameTest {};

TEST_F(StartAtTest, AChapterStartsWithTheGameMasterInTouchModeAndNothingContinued) {
    // A save of another chapter must not be applied to a chapter started directly.
    PrioGameData info;
    // The saved level equals the level of the chapter started below, so the level check alone
    // could not show whether this save was applied. The story state can: the last expectation
    // fails if HouseFive reaches the handler.
    info.currentLevel = 3;
    info.storyToLoad = StoryStates::HouseFive;
    ASSERT_TRUE(WriteSaveFile(GameInfoPath(), info));
    ASSERT_TRUE(WriteSaveFile(SaveGamePath(), TheSaveGame{}));

    // StartAt takes a build index, so the scene is looked up by name rather than tied to a number
    // here.
    StartAt(engine, host::SceneManager::GetBuildIndexByName("Chapter3"), kFrame);
    ASSERT_TRUE(StepUntilScene("Chapter3", 0.5));
    Step(2);
    GameMasterScript* master = GameMasterScript::control;
    ASSERT_NE(master, nullptr) << "the game master of the main menu";
    EXPECT_EQ(master->currentLoadedLevel, 3);
    host::GameObject* player = host::GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* pc = player->GetComponent<PlayerController>();
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->hardRemoteC);
    EXPECT_TRUE(pc->remoteControll) << "the sticks drive the player, not the headset's gaze";
    EXPECT_TRUE(pc->virtualControl);
    // The inventory is a component of the game master's own object, not of the player, so it is
    // fetched through master.
    auto* inventory = master->GetComponent<PlayerInventory>();
    ASSERT_NE(inventory, nullptr);
    EXPECT_NE(inventory->myKeys.get(), nullptr) << "the key display is bound";
    ASSERT_NE(Game::handler, nullptr);
    EXPECT_NE(Game::handler->storyState, StoryStates::HouseFive);
}

}  // namespace
