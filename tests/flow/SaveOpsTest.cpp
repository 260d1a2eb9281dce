// The game master's save operations against a level built in the test.
#include <fstream>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "flow/GameOverState.h"
#include "flow/GameOverTrigger.h"
#include "flow/OnDisableSave.h"
#include "flow/save/SaveFiles.h"
#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/reflect/TypeInfo.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "player/PlayerInventory.h"
#include "support/GameFixture.h"
#include "triggers/TriggerScript.h"

using namespace host;

namespace {

// Shared by the recording interactions of a test; SetUp empties it so that entries from an earlier
// test do not leak in.
std::vector<std::string> restoreOrder;

/// The targets of a save list (null for an entry whose object is gone).
template <class T>
std::vector<T*> Targets(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    for (const auto& r : list) out.push_back(r.get());
    return out;
}

// Notes whether its object is active at the moment of the call. That turns the order of two
// restore steps, switching the object on or off and calling OnLoadCall, into something a test can
// compare.
struct RecordingInteraction : Interaction {
    void OnLoadCall() override {
        restoreOrder.push_back(std::string("interaction active=") +
                               (gameObject()->activeSelf() ? "1" : "0"));
    }
};

class SaveOpsTest : public testing_support::GameTest {
protected:
    GameMasterScript* master = nullptr;
    GameHandler* handler = nullptr;
    std::vector<RecordingInteraction*> iacts;
    std::vector<TriggerScript*> trigs;

    // The menu scene brings the game master; the handler is built here, so its libraries hold
    // exactly the three doors and three triggers added below. Each object's number is also its
    // library index, which is what a save entry stores: ObjSave(2, ...) in iActs means Door2,
    // ObjSave(1, ...) in trigs means Trigger1.
    void SetUp() override {
        GameTest::SetUp();
        Load("MainMenu");
        master = GameMasterScript::control;
        GameObject* h = GameObject::Create("LevelHandler");
        h->SetTag("Gamehandler");
        handler = h->AddComponent<GameHandler>();
        for (int i = 0; i < 3; ++i) {
            iacts.push_back(GameObject::Create("Door" + std::to_string(i))
                                ->AddComponent<RecordingInteraction>());
            handler->iActLib.push_back(iacts.back());
            trigs.push_back(
                GameObject::Create("Trigger" + std::to_string(i))->AddComponent<TriggerScript>());
            handler->trigLib.push_back(trigs.back());
        }
        restoreOrder.clear();
    }
};

// Adding doors 2, 0, 2 leaves 2, 0: the repeated door neither appears twice nor moves to the end.
TEST_F(SaveOpsTest, AddToSaveKeepsFirstRegistrationOrderWithoutDuplicates) {
    master->AddToSave(iacts[2]);
    master->AddToSave(iacts[0]);
    master->AddToSave(iacts[2]);
    master->AddToSave(trigs[1]);
    master->AddToSave(trigs[1]);
    EXPECT_EQ(Targets(master->iActsToSave), (std::vector<Interaction*>{iacts[2], iacts[0]}));
    EXPECT_EQ(Targets(master->trigToSave), (std::vector<TriggerScript*>{trigs[1]}));
}

// Door2 is done and inactive, so it is written as index 2, true, false. The trigger's last value
// is false as well, although its object was left active, so for a trigger that value does not tell
// whether the object is active.
TEST_F(SaveOpsTest, SaveAndLoadRestoreByLibraryIndexTriggersFirst) {
    iacts[2]->interactDone = true;
    iacts[2]->gameObject()->SetActive(false);
    trigs[1]->triggerIsDone = true;
    master->AddToSave(iacts[2]);
    master->AddToSave(trigs[1]);
    master->SaveGame();
    auto save = ReadSaveFile<TheSaveGame>(SaveGamePath());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->iActs, (std::vector<ObjSave>{ObjSave(2, true, false)}));
    EXPECT_EQ(save->trigs, (std::vector<ObjSave>{ObjSave(1, true, false)}));

    // A fresh level state: everything back to new, then the save applied.
    iacts[2]->interactDone = false;
    iacts[2]->gameObject()->SetActive(true);
    trigs[1]->triggerIsDone = false;
    // Both lists are emptied so that the sizes of 1 checked below can only come from LoadGame. It
    // has to register what it restores, or the next save would forget it.
    master->iActsToSave.clear();
    master->trigToSave.clear();
    master->LoadGame();
    EXPECT_TRUE(trigs[1]->triggerIsDone);
    EXPECT_TRUE(iacts[2]->interactDone);
    EXPECT_FALSE(iacts[2]->gameObject()->activeSelf());
    EXPECT_EQ(restoreOrder, (std::vector<std::string>{"interaction active=0"}))
        << "deactivated before its OnLoadCall";
    EXPECT_EQ(master->iActsToSave.size(), 1u);
    EXPECT_EQ(master->trigToSave.size(), 1u);
}

// The libraries have three entries, so valid indexes run from 0 to 2. Index 7 lies past the end
// and -1 before the start, which gives two warnings. The good entry after the bad one is still
// applied, and the skipped door entry does not reach the save list.
TEST_F(SaveOpsTest, EntriesOutsideTheLibraryAreSkippedWithAWarning) {
    TheSaveGame save;
    save.iActs = {ObjSave(7, true, true), ObjSave(1, true, true)};
    save.trigs = {ObjSave(-1, true, false)};
    ASSERT_TRUE(WriteSaveFile(SaveGamePath(), save));
    LogCapture log;
    master->LoadGame();
    EXPECT_TRUE(iacts[1]->interactDone);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(Targets(master->iActsToSave), (std::vector<Interaction*>{iacts[1]}));
}

TEST_F(SaveOpsTest, DamagedFilesAreReportedAndLeftAlone) {
    {
        std::ofstream(GameInfoPath(), std::ios::binary) << "not a save file";
        std::ofstream(SaveGamePath(), std::ios::binary) << "\x00\x01\x02";
    }
    // A value set by the test, so that any level copied from the damaged file would show.
    master->currentLevel = 9;
    iacts[0]->interactDone = false;
    LogCapture log;
    master->LoadPrio();
    master->LoadGame();
    EXPECT_EQ(master->currentLevel, 9) << "nothing is copied from a damaged game info file";
    EXPECT_FALSE(iacts[0]->interactDone);
    // One error for each of the two loads.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(FileExists("DunGameInfo.dat"));
    EXPECT_TRUE(FileExists("DunSaveGame.dat"));
}

// A save point writes the save-game file, then the game-info file; a power cut between
// the two after a new game (which deleted both) leaves the save-game file alone.
TEST_F(SaveOpsTest, ASaveGameFileWithoutItsGameInfoOffersNoContinue) {
    master->Delete();
    master->SaveGame();
    ASSERT_TRUE(FileExists("DunSaveGame.dat"));
    ASSERT_FALSE(FileExists("DunGameInfo.dat"));
    master->LoadPrio();
    EXPECT_FALSE(master->canContinue);
    // Writing the game info completes the pair, and the next LoadPrio offers Continue again. This
    // shows that the missing file was the reason for the refusal above.
    master->SavePrio(2);
    master->LoadPrio();
    EXPECT_TRUE(master->canContinue);
}

// The files are written and loaded while the flag is still off, so there is something on disk that
// Delete could remove. With the flag on, Delete still withdraws Continue but leaves the files and
// the save lists as they are.
TEST_F(SaveOpsTest, DontUseFileTouchesNoFile) {
    master->SavePrio(3);
    master->SaveGame();
    master->LoadPrio();
    ASSERT_TRUE(master->canContinue);
    master->AddToSave(iacts[0]);
    // The flag is set through the reflected field, found by its name; the cast in the next
    // statement relies on that field being a bool.
    auto* desc = reflect::Registry::Get().FindComponent("GameMasterScript");
    *static_cast<bool*>(desc->fields->FindField("dontUseFile")->address(master)) = true;
    master->Delete();
    EXPECT_FALSE(master->canContinue);
    EXPECT_TRUE(FileExists("DunGameInfo.dat"));
    EXPECT_TRUE(FileExists("DunSaveGame.dat"));
    EXPECT_EQ(master->iActsToSave.size(), 1u) << "the save lists stay too";
}

// Switching the object off is what triggers the save. The level written is one below the loaded
// one, 5 becoming 4, because the loading scene moves on from the saved level to the chapter after
// it.
TEST_F(SaveOpsTest, SavePointSavesOnceAndNeverWithoutAName) {
    master->currentLoadedLevel = 5;
    GameObject* point = GameObject::Create("SavePoint");
    auto* save = point->AddComponent<OnDisableSave>();
    save->saveDataName = "SaveHall";
    GameObject* unnamed = GameObject::Create("Unnamed");
    unnamed->AddComponent<OnDisableSave>();
    // The unnamed point goes first, while there is no game-info file yet, so a file written by it
    // could not be mistaken for one from the named point.
    unnamed->SetActive(false);
    EXPECT_FALSE(FileExists("DunGameInfo.dat"));

    point->SetActive(false);
    auto info = ReadSaveFile<PrioGameData>(GameInfoPath());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->currentLevel, 4);
    EXPECT_EQ(info->currentPart, "SaveHall");

    master->currentPart = "Other";
    point->SetActive(true);
    point->SetActive(false);
    EXPECT_EQ(ReadSaveFile<PrioGameData>(GameInfoPath())->currentPart, "SaveHall") << "saves once";
}

// Changing the scene takes the save point down with the old scene, which also disables it. That
// must not count as the player reaching it, so no game info may appear.
TEST_F(SaveOpsTest, LeavingTheSceneIsNotASavePoint) {
    Load("Chapter3");
    GameObject* point = GameObject::Create("SavePoint");
    point->AddComponent<OnDisableSave>()->saveDataName = "SaveHall";
    Load("MainMenu");
    EXPECT_FALSE(FileExists("DunGameInfo.dat"));
}

// Both the body and the sight sphere carry the Player tag, so the tag alone cannot decide. The
// sphere enters first and must be ignored; then the body enters, leaves and enters again, and the
// game-over state may be entered just once.
TEST_F(SaveOpsTest, GameOverTriggerFiresOnceAndOnlyForThePlayersBody) {
    auto* over = handler->gameObject()->AddComponent<GameOverState>();
    handler->gameOverState = over;
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->transform()->SetPosition({0, 0, -10});
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* sight = engine.CreateObject("Sight", player->transform());
    sight->SetTag("Player");
    auto* sphere = sight->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(0.5f);
    // Set by hand because the player is created after the handler.
    Game::player = player->transform();

    GameObject* zone = GameObject::Create("GameOverZone");
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<GameOverTrigger>();
    int entries = 0;
    // The signal is static and outlives this test, while the callback holds a reference to the
    // local counter. It must be disconnected before the test returns, or a later state change
    // would write to a dead variable.
    int c = GameHandler::stateEntered.Connect(
        [&](TheStates s) { entries += s == TheStates::GameOver; });

    // Detached so that it can be moved into the zone while the body stays 10 units away.
    sight->transform()->SetParent(nullptr);
    sight->transform()->SetPosition({0, 0, 0});  // only the sight sphere inside
    // Away from its parent the sphere no longer moves with the player's Rigidbody, so it gets its
    // own to take part in trigger contacts.
    sight->AddComponent<Rigidbody>()->SetIsKinematic(true);
    StepSeconds(0.1);
    EXPECT_EQ(entries, 0);
    player->transform()->SetPosition({0, 0, 0});
    StepSeconds(0.1);
    EXPECT_EQ(entries, 1);
    player->transform()->SetPosition({0, 0, -10});
    StepSeconds(0.1);
    player->transform()->SetPosition({0, 0, 0});
    StepSeconds(0.1);
    EXPECT_EQ(entries, 1) << "fires once";
    GameHandler::stateEntered.Disconnect(c);
}

// Counted from the entry, PosToDragSequence starts at 0.8 + 0.7 = 1.5 s, checked at 1.45 s and
// 1.55 s. TheDrag follows after the 2 s sound and twice 0.7 s, at 4.9 s, checked at 4.85 s and
// 5.05 s.
TEST_F(SaveOpsTest, GameOverFreezesThePlayerAndPlaysTheDragInOrder) {
    auto* over = handler->gameObject()->AddComponent<GameOverState>();
    handler->gameOverState = over;
    auto* handlerAudio = handler->gameObject()->AddComponent<AudioSource>();
    // Must not start by itself, or the checks that it is silent until TheDrag begins would fail.
    handlerAudio->SetPlayOnAwake(false);
    handlerAudio->SetClip(AudioClip::Create("test/end_sting.json", "EndSting", 1.0f));
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    auto* pc = player->AddComponent<PlayerController>();
    auto* anim = player->AddComponent<Animation>();
    anim->SetPlayAutomatically(false);
    anim->SetClip(AnimationClip::Create("test/seized.json", "Seized", 1.0f));
    // At 3 s this clip is longer than the 2 s drag sound, so the timing checked below shows that
    // the wait follows the sound and not the clip.
    anim->AddClip(AnimationClip::Create("test/pos.json", "PosToDragSequence", 3.0f));
    anim->AddClip(AnimationClip::Create("test/drag.json", "TheDrag", 5.0f));
    auto* audio = player->AddComponent<AudioSource>();
    audio->SetPlayOnAwake(false);
    over->dragSound = AudioClip::Create("test/drag_sound.json", "Drag", 2.0f);
    Game::player = player->transform();
    Step();

    handler->NewGameState(over);
    EXPECT_EQ(Game::state, TheStates::GameOver);
    EXPECT_FALSE(pc->canMove);
    EXPECT_FALSE(pc->canTOTALMove);
    EXPECT_TRUE(anim->IsPlaying("Seized"));
    StepSeconds(1.45);  // clip length - 0.2, then 0.7 s of darkness
    EXPECT_FALSE(anim->IsPlaying("PosToDragSequence"));
    StepSeconds(0.1);
    EXPECT_TRUE(anim->IsPlaying("PosToDragSequence"));
    EXPECT_EQ(audio->clip(), over->dragSound);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_FALSE(handlerAudio->isPlaying());
    StepSeconds(3.3);  // the drag sound's 2 s, then 0.7 s twice
    EXPECT_FALSE(anim->IsPlaying("TheDrag"));
    StepSeconds(0.2);
    EXPECT_TRUE(anim->IsPlaying("TheDrag"));
    EXPECT_TRUE(handlerAudio->isPlaying());
}

}  // namespace
