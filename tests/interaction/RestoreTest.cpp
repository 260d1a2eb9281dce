// Saving used interactions, restoring them on Continue, the remote-use save point,
// and the save lists of the game master, which never outlive their chapter.
#include "flow/OnDisableSave.h"
#include "flow/save/SaveFiles.h"
#include "host/storage/File.h"
#include "interaction/InteractionWorld.h"
#include "interaction/OnRemoteUse.h"

using namespace host;
using interaction_test::InteractionWorld;

namespace {

// Follows used interactions into the save file and back into a newly built level. RemoteUse enters
// a library interaction in master->iActsToSave, a save writes it as an ObjSave carrying its
// position in the library, and LoadGame applies the records to the objects now at those positions.
// Tests that reload must therefore call Library with the same order before saving and before
// loading. The fixture counts file writes, which lets tests tell a save point that fired from one
// that held back.
class RestoreTest : public InteractionWorld {
protected:
    // Counts single file writes, not saves: a save point that fires adds two.
    int writes = 0;
    void SetUp() override {
        InteractionWorld::SetUp();
        File::SetWriteObserver([this](const std::string&) { ++writes; });
    }
    void TearDown() override {
        // The observer captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        File::SetWriteObserver(nullptr);
        InteractionWorld::TearDown();
    }
    // The door starts with callAd set and a key needed, so a restore has something to change to
    // false and KeyState::None.
    Interaction* MakeDoor(const std::string& name = "Door") {
        return Make(name, InteractionType::Animation, true, [](Interaction& d) {
            d.isDoor = true;
            d.requireUI = nullptr;
            d.callAd = true;
            d.keyValue.keyState = KeyState::NeedKey;
        });
    }
    /// Back to the menu (the code-built level goes with the scene), then the level anew.
    void ReloadLevel() {
        // Interaction pointers taken before this call must not be used after it; the test makes
        // its objects again and passes them to Library once more.
        Load("MainMenu");
        BuildLevel();
    }
};

TEST_F(RestoreTest, UsedDoorIsSavedAndComesBackOpenOnContinue) {
    Interaction* door = MakeDoor();
    Interaction* other = MakeDoor("Other");
    // The used door stands second on purpose of the check below: it is the first entry in
    // iActsToSave but is saved with index 1, its place in the library.
    Library({other, door});
    door->RemoteUse(0);
    EXPECT_EQ(master->iActsToSave.size(), 1u);
    handler->SaveMyGame("SaveHall");
    auto save = ReadSaveFile<TheSaveGame>(SaveGamePath());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->iActs, (std::vector<ObjSave>{ObjSave(1, true, true)}));

    ReloadLevel();
    EXPECT_TRUE(master->iActsToSave.empty()) << "the lists went with their chapter";
    door = MakeDoor();
    other = MakeDoor("Other");
    Library({other, door});
    master->LoadGame();
    EXPECT_TRUE(door->interactDone);
    EXPECT_FALSE(Obstacle(door)->enabled());
    EXPECT_EQ(Width(door), 1);
    EXPECT_FALSE(door->callAd);
    EXPECT_EQ(door->keyValue.keyState, KeyState::None);
    // The restore starts the clip near its end instead of from the beginning: 1.3 s reached plus
    // 0.2 s left gives a 1.5 s clip.
    AnimationState* open = Anim(door)->GetState("Open");
    EXPECT_TRUE(Anim(door)->isPlaying());
    EXPECT_NEAR(open->time(), 1.3f, 0.02f) << "placed 0.2 s before its end";
    EXPECT_TRUE(Obstacle(other)->enabled()) << "the other door was not saved";
    LookAt(door, 0.5);
    EXPECT_EQ(Game::state, TheStates::Normal) << "looking at it starts nothing";
    // The restored door is back on the list, so the next save keeps it as done.
    EXPECT_EQ(master->iActsToSave.size(), 1u);
}

TEST_F(RestoreTest, RestoreTurnsMechanicsIntoPlainObjectsAndDropsTheirLists) {
    Interaction* dial = Make("Dial", InteractionType::Mechanic);
    Interaction* target = Make("Target", InteractionType::None);
    dial->keyValue.remoteInteraction = {target};
    dial->keyValue.activatesNewStateAdd = true;
    // Called directly, without a save file, to test the restore of a single object.
    dial->OnLoadCall();
    EXPECT_EQ(dial->interactType, InteractionType::None);
    EXPECT_TRUE(dial->keyValue.remoteInteraction.empty());
    EXPECT_FALSE(dial->keyValue.activatesNewStateAdd);
}

TEST_F(RestoreTest, InteractionOutsideTheLibraryIsNeverSaved) {
    Interaction* door = MakeDoor();
    // The door was not passed to Library, so it has no index a record could hold; neither using
    // nor resetting it may list it.
    door->RemoteUse(0);
    door->ResetInteraction(0);
    EXPECT_TRUE(master->iActsToSave.empty());
}

TEST_F(RestoreTest, RemoteSavePointWritesBothFilesOnceAndNeverForTheCurrentPart) {
    Interaction* point = Make("Bell", InteractionType::None, false, [](Interaction& d) {
        d.keyValue.keyState = KeyState::RemoteUsed;
        d.gameObject()->AddComponent<OnRemoteUse>()->saveDataName = "SaveHall";
    });
    // A use refused because the part is already current must not spend the one save per level
    // load, which the next use still needs.
    master->currentPart = "SaveHall";
    point->RemoteUse(0);
    EXPECT_EQ(writes, 0) << "the game already stands at that part";

    master->currentPart = "Chapter4";
    point->RemoteUse(0);
    EXPECT_EQ(writes, 2);
    auto info = ReadSaveFile<PrioGameData>(GameInfoPath());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->currentPart, "SaveHall");
    EXPECT_EQ(info->currentLevel, 4);
    EXPECT_TRUE(FileExists("DunSaveGame.dat"));
    // A part that differs from the save point's name rules out the same-part check, so the missing
    // write can come from the once-per-load rule.
    master->currentPart = "Other";
    point->RemoteUse(0);
    EXPECT_EQ(writes, 2) << "once per level load";
}

TEST_F(RestoreTest, SavePointSwitchedOffByTheRestoreDoesNotSave) {
    Interaction* crate = Make("Crate", InteractionType::None, false, [](Interaction& d) {
        d.gameObject()->AddComponent<OnDisableSave>()->saveDataName = "SaveCrate";
    });
    Library({crate});
    TheSaveGame save;
    // The record says index 0, done, not active. LoadGame therefore switches the crate off, the
    // very event OnDisableSave reacts to.
    save.iActs = {ObjSave(0, true, false)};
    ASSERT_TRUE(WriteSaveFile(SaveGamePath(), save));
    // Takes the hand-written file out of the count, leaving what LoadGame itself writes.
    writes = 0;
    master->LoadGame();
    EXPECT_FALSE(crate->gameObject()->activeSelf());
    EXPECT_EQ(writes, 0) << "a save in the middle of a restore would be partial";
    // The restore left the crate inactive, so it must be switched on before switching it off can
    // count as a change.
    crate->gameObject()->SetActive(true);
    crate->gameObject()->SetActive(false);
    EXPECT_EQ(writes, 2) << "it is still a save point in play";
}

TEST_F(RestoreTest, SaveListsNeverFollowObjectsThatAreGone) {
    Interaction* door = MakeDoor();
    Interaction* gone = MakeDoor("Gone");
    Library({door, gone});
    door->RemoteUse(0);
    gone->RemoteUse(0);
    Object::Destroy(gone->gameObject());
    // The step lets the destruction take effect before the save. The destroyed door held index 1,
    // and the save must skip it and still write index 0.
    Step();
    master->SaveGame();
    auto save = ReadSaveFile<TheSaveGame>(SaveGamePath());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->iActs, (std::vector<ObjSave>{ObjSave(0, true, true)}));

    // Continue, back to the menu, and a save elsewhere: nothing of the old chapter is read.
    master->LoadGame();
    ASSERT_EQ(master->iActsToSave.size(), 1u);
    Load("MainMenu");
    EXPECT_TRUE(master->iActsToSave.empty());
    // Saving with empty lists still writes a file, which replaces the chapter's records with none.
    master->SaveGame();
    EXPECT_TRUE(ReadSaveFile<TheSaveGame>(SaveGamePath())->iActs.empty());
}

TEST_F(RestoreTest, LoadGameWithoutAFileStillEmptiesTheLists) {
    Interaction* door = MakeDoor();
    Library({door});
    door->RemoteUse(0);
    ASSERT_EQ(master->iActsToSave.size(), 1u);
    master->LoadGame();
    EXPECT_TRUE(master->iActsToSave.empty());
}

TEST_F(RestoreTest, ContinueSkipsTheKeysReceivedBeforeTheSave) {
    master->SaveGame();
    master->canContinue = true;
    master->keysToKill = 2;
    master->hasKeySave = true;
    master->OnSceneWasLoaded(5);
    EXPECT_TRUE(inventory->hasKey);
    // With two keys skipped one is left, and the ChangeKey below must show that one rather than a
    // key handed out before the save.
    EXPECT_EQ(keys->childCount(), 1);
    inventory->ChangeKey(true, 0);
    StepSeconds(1.1);
    EXPECT_EQ(inventory->lastKeyShown(), "GateKey");
}

}  // namespace
