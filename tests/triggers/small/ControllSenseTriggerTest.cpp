/*
 * Checks a trigger zone that shows a hint object once, when the player's body enters at a
 * permitted story state and VR is off. The fixture starts with the hint hidden and the player far
 * away, and the tests set the story state and VR flag before moving the player. Since only a fresh
 * entry counts, they take the player out of the box between attempts.
 */
#include "SmallTriggerWorld.h"
#include "triggers/ControllSenseTrigger.h"

namespace {

using small_trigger_testing::SmallTriggerWorld;

class ControllSenseTriggerTest : public SmallTriggerWorld {
protected:
    ControllSenseTrigger* trigger = nullptr;
    host::GameObject* hint = nullptr;
    void SetUp() override {
        SmallTriggerWorld::SetUp();
        hint = host::GameObject::Create("StickHint");
        hint->SetActive(false);
        trigger = Zone("HintZone", {0, 0, 0})->AddComponent<ControllSenseTrigger>();
        trigger->myC = hint;
    }
    // Leaves as far as z -20, so that neither the body nor the sight sphere touches the box and
    // the next call is a new entry.
    void EnterAndLeave() {
        MovePlayer({0, 0, 0});
        MovePlayer({0, 0, -20});
    }
};

TEST_F(ControllSenseTriggerTest, FiresOnceOnTheFirstEntryAtOrAfterItsStoryState) {
    struct Case {
        StoryStates gate, story;
        bool vr, fires;
    };
    // The gate is a minimum: ForestKey comes before HouseOne, so a HouseOne gate refuses ForestKey
    // while a ForestKey gate accepts HouseOne. None lets any state pass.
    for (Case c : {Case{StoryStates::HouseOne, StoryStates::ForestKey, false, false},
                   Case{StoryStates::HouseOne, StoryStates::HouseOne, false, true},
                   Case{StoryStates::ForestKey, StoryStates::HouseOne, false, true},
                   Case{StoryStates::None, StoryStates::PreForest, false, true},
                   Case{StoryStates::None, StoryStates::HouseOne, true, false}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.gate) << " at "
                                        << static_cast<int>(c.story) << (c.vr ? " in VR" : ""));
        // The cases share one trigger, so what the last one left behind has to be undone first.
        trigger->isDone = false;
        hint->SetActive(false);
        trigger->activeAtStoryState = c.gate;
        level->storyState = c.story;
        master->SetVirtualReality(c.vr);
        // VR plays no part in this answer: the last case is legitimate and still must not fire.
        EXPECT_EQ(trigger->LegitActivation(), c.gate == StoryStates::None || c.story >= c.gate);
        EnterAndLeave();
        EXPECT_EQ(hint->activeSelf(), c.fires);
        EXPECT_EQ(trigger->isDone, c.fires);
    }
    // Fired: switched off again, a new entry leaves it off.
    hint->SetActive(false);
    EnterAndLeave();
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(ControllSenseTriggerTest, ANotYetLegalEntryWaitsForTheNextEntry) {
    trigger->activeAtStoryState = StoryStates::HouseOne;
    level->storyState = StoryStates::ForestKey;
    MovePlayer({0, 0, 0});
    level->storyState = StoryStates::HouseOne;
    MovePlayer({0, 0, 0.2f});  // still inside: no new entry
    EXPECT_FALSE(hint->activeSelf());
    MovePlayer({0, 0, -20});
    MovePlayer({0, 0, 0});
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(ControllSenseTriggerTest, OnlyThePlayersBodyCounts) {
    trigger->activeAtStoryState = StoryStates::None;
    // The sight sphere (radius 6) overlaps the zone from 5 units away; the body does not.
    MovePlayer({0, 0, -5});
    EXPECT_FALSE(hint->activeSelf());
    // Another body tagged "Player" that is not the registered player's capsule.
    host::GameObject* other = host::GameObject::Create("Decoy");
    other->SetTag("Player");
    // The decoy is put together at z 10, outside the box, and then moved in, so that it makes a
    // real entry.
    other->transform()->SetPosition({0, 0, 10});
    other->AddComponent<host::CapsuleCollider>()->SetCenter({0, 0.9f, 0});
    other->AddComponent<host::Rigidbody>()->SetIsKinematic(true);
    other->transform()->SetPosition({0, 0, 0});
    host::Physics::SyncTransforms();
    Step(3);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
