// The player's inventory on the game master: keys with their display, pictures,
// end zones, and routines that outlive a chapter.
#include "interaction/InteractionWorld.h"
#include "triggers/DeactivateTrigger.h"

using namespace host;
using interaction_test::InteractionWorld;

namespace {

// Exercises the inventory directly through ChangeKey, AddPicture, KillKeys and
// DeactivateAllTrigger, and compares its records with what the displays under the camera show.
// Received items pass through stages, first the record, then the model with its sound, then its
// removal when the display's clip ends, so the tests step from stage to stage. Several tests load
// a scene between stages to check that a waiting routine leaves the next level alone.
class InventoryTest : public InteractionWorld {
protected:
    // The index counts the present children. Once a shown key has left the display, index 0 means
    // the next model.
    bool Shown(Transform* display, int i) {
        return display->GetChild(i)->gameObject()->activeSelf();
    }
};

TEST_F(InventoryTest, DelayedKeyArrivesCountsAdvancesAndShowsTheNextModel) {
    handler->storyState = StoryStates::ForestKey;
    inventory->ChangeKey(true, 2);
    StepSeconds(1.9);
    EXPECT_FALSE(inventory->hasKey);
    StepSeconds(0.2);
    EXPECT_TRUE(inventory->hasKey);
    EXPECT_EQ(master->keysToKill, 1);
    EXPECT_EQ(handler->storyState, StoryStates::HouseOne);
    StepSeconds(1);
    ASSERT_EQ(keys->childCount(), 3);
    EXPECT_TRUE(Shown(keys, 0));
    EXPECT_EQ(sounds["ItemReceived"], 1);
    StepSeconds(2.1);  // the display's clip
    EXPECT_EQ(keys->childCount(), 2) << "the shown model leaves the display";
    EXPECT_FALSE(keys->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(keys->GetChild(0)->gameObject()->name(), "Amulet");
}

TEST_F(InventoryTest, UsedKeySoundsOnlyForModelsNamedKey) {
    for (const char* expected : {"SilverKey", "Amulet"}) {
        inventory->ChangeKey(true, 0);
        // Covers the wait of about 1 s and the 2 s clip, so SilverKey has left the display and the
        // second pass shows Amulet, whose name does not end in Key.
        StepSeconds(3.2);
        ASSERT_EQ(inventory->lastKeyShown(), expected);
        sounds.clear();
        inventory->ChangeKey(false, 0);
        EXPECT_FALSE(inventory->hasKey);
        EXPECT_EQ(sounds["UsedKey"], std::string(expected) == "SilverKey" ? 1 : 0) << expected;
    }
}

// The number is turned into the record "Drawing" plus number and into child index number minus
// one. A repeated picture is not recorded twice but still plays its sound, hence three sounds for
// two entries.
TEST_F(InventoryTest, PicturesShowByNumberAndAreCollectedOnce) {
    inventory->AddPicture("3");
    inventory->AddPicture("3");
    inventory->AddPicture("1");
    EXPECT_EQ(inventory->collectedPictures, (std::vector<std::string>{"Drawing3", "Drawing1"}));
    StepSeconds(0.4);
    EXPECT_FALSE(Shown(pics, 2));
    StepSeconds(0.2);
    EXPECT_TRUE(Shown(pics, 2));
    EXPECT_TRUE(Shown(pics, 0));
    EXPECT_EQ(sounds["DrawingFound"], 3);
    StepSeconds(3.1);
    EXPECT_FALSE(Shown(pics, 2));
    EXPECT_FALSE(Shown(pics, 0));
}

// The whole string has to be a number, so "3b" fails as well as the empty string. A rejected name
// leaves neither a record nor a sound.
TEST_F(InventoryTest, PictureNameThatIsNotANumberIsSkippedWithAWarning) {
    LogCapture log;
    for (const char* name : {"Drawing3", "", "3b"}) inventory->AddPicture(name);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(inventory->collectedPictures.empty());
    StepSeconds(1);
    EXPECT_EQ(sounds["DrawingFound"], 0);
    inventory->AddPicture("9");  // a number beyond the display: sound, no picture
    StepSeconds(0.6);
    EXPECT_EQ(sounds["DrawingFound"], 1);
}

// The removal shows at once in childCount, with no step in between. Asking for five when one is
// left just empties the display.
TEST_F(InventoryTest, KillKeysSkipsModelsAndStopsWhenNoneIsLeft) {
    inventory->KillKeys(2);
    ASSERT_EQ(keys->childCount(), 1);
    EXPECT_EQ(keys->GetChild(0)->gameObject()->name(), "GateKey");
    inventory->KillKeys(5);
    EXPECT_EQ(keys->childCount(), 0);
}

TEST_F(InventoryTest, EndZonesAreMarkedTogetherAndForgottenOnALevelLoad) {
    inventory->DeactivateAllTrigger();  // an empty list does nothing
    auto* a = GameObject::Create("ZoneA")->AddComponent<DeactivateTrigger>();
    auto* b = GameObject::Create("ZoneB")->AddComponent<DeactivateTrigger>();
    inventory->currEndTrigger = {a, b};
    inventory->DeactivateAllTrigger();
    EXPECT_TRUE(a->playerIsInMe && b->playerIsInMe);
    // Marking the zones keeps them in the list; only the level load below empties it.
    EXPECT_EQ(inventory->currEndTrigger.size(), 2u);
    Load("MainMenu");
    EXPECT_TRUE(inventory->currEndTrigger.empty());
}

// The key is due at 2 s, but the level is replaced at 0.5 s. Stepping 2 s in the new level passes
// the due time, and 1.5 s more passes the moment its model would have appeared.
TEST_F(InventoryTest, DelayedKeyFromALeftChapterIsDropped) {
    handler->storyState = StoryStates::ForestKey;
    inventory->ChangeKey(true, 2);
    StepSeconds(0.5);
    Load("MainMenu");
    BuildLevel();
    // The rebuilt level has a new handler, so the state is set again; a late key would move it on
    // to HouseOne and be noticed.
    handler->storyState = StoryStates::ForestKey;
    StepSeconds(2);
    EXPECT_FALSE(inventory->hasKey);
    EXPECT_EQ(master->keysToKill, 0);
    EXPECT_EQ(handler->storyState, StoryStates::ForestKey);
    StepSeconds(1.5);
    EXPECT_FALSE(Shown(keys, 0)) << "the new chapter's display is left alone";
}

// Both shows are still waiting when the level goes, and they must not touch the new displays,
// which have the same layout. The second part destroys a model while it is shown: when its clip
// time ends, the routine must not remove the next child in its place.
TEST_F(InventoryTest, PendingShowsActOnlyOnWhatTheyShowed) {
    inventory->ChangeKey(true, 0);
    inventory->AddPicture("2");
    StepSeconds(0.5);
    Load("MainMenu");  // the level (and its displays) go while both wait
    BuildLevel();
    StepSeconds(3.5);
    EXPECT_EQ(keys->childCount(), 3);
    EXPECT_FALSE(Shown(keys, 0));
    EXPECT_FALSE(Shown(pics, 1));

    // A shown model destroyed meanwhile is skipped; the next key shows the next model.
    inventory->ChangeKey(true, 0);
    StepSeconds(1.1);
    ASSERT_TRUE(Shown(keys, 0));
    Object::Destroy(keys->GetChild(0)->gameObject());
    StepSeconds(2.2);
    // Two children left means only SilverKey is gone; had the routine taken whatever stood at
    // index 0, Amulet would be missing too.
    ASSERT_EQ(keys->childCount(), 2);
    inventory->ChangeKey(true, 0);
    StepSeconds(1.1);
    EXPECT_EQ(inventory->lastKeyShown(), "Amulet");
}

}  // namespace
