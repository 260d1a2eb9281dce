// Uses of interactable objects: the interaction state, keys, cooldowns, refusals,
// remote use and reset.
#include "flow/Game.h"
#include "host/input/InputFeed.h"
#include "host/services/Advertisement.h"
#include "interaction/InteractionWorld.h"
#include "triggers/DeactivateTrigger.h"

using namespace host;
using interaction_test::InteractionWorld;

namespace {

// Drives Interaction components through the InteractionWorld fixture and checks what each use does
// to the game state, the player, the inventory and linked objects. A test builds its objects with
// Make, calls MyInteraction or RemoteUse by hand instead of aiming the view, then steps time to
// just before and just after an expected moment. The brackets follow from the delays: with
// interactDelay 0.5, a use is still open at 0.4 s and done at 0.6 s. Changing a default delay
// therefore breaks these tests even where no delay is named.
class InteractionTest : public InteractionWorld {};

// The component is built on its own here because Make replaces one of these defaults,
// activeAtStoryState. The two angles come from the fixture's state object and bound the roll cases
// further down.
TEST_F(InteractionTest, NewComponentDefaults) {
    Interaction ia;
    EXPECT_EQ(ia.interactRadius, 4);
    EXPECT_EQ(ia.interactDelay, 0.5f);
    EXPECT_EQ(ia.lockTimer, 4);
    EXPECT_EQ(ia.exeCD, 8);
    EXPECT_EQ(ia.activeAtStoryState, StoryStates::ForestKey);
    EXPECT_EQ(ia.keyValue.keyState, KeyState::None);
    EXPECT_EQ(ia.animation.permaAnimSpeed, 1);
    EXPECT_EQ(interactState->angleMin, 15);
    EXPECT_EQ(interactState->angleMax, 50);
}

// One use traced from start to end: interactDelay 0.5 and lockTimer 4 add up, so control comes
// back about 4.5 s after the first call. The state changes at once, but the door's own effects
// wait for the delay.
TEST_F(InteractionTest, DoorUseFreezesActsAfterTheDelayAndReturnsAfterTheLock) {
    Interaction* door = Make("Door", InteractionType::Animation, true, [](Interaction& d) {
        d.isDoor = true;
        d.audioInteract = Sound("Creak");
    });
    EXPECT_EQ(door->tag(), "Interactable");
    EXPECT_EQ(door->targetAnim, Anim(door));
    door->MyInteraction();
    EXPECT_EQ(Game::state, TheStates::Interaction);
    EXPECT_FALSE(pc->canMove);
    EXPECT_EQ(interactState->inspectingObj.get(), door->transform());
    door->MyInteraction();  // looked at again while under way: nothing new starts
    EXPECT_EQ(door->RoutineCount("Interact"), 1);

    StepSeconds(0.4);
    EXPECT_FALSE(door->interactDone);
    StepSeconds(0.2);
    EXPECT_TRUE(door->interactDone);
    EXPECT_TRUE(Anim(door)->isPlaying());
    EXPECT_EQ(sounds["Creak"], 1);
    EXPECT_FALSE(Obstacle(door)->enabled()) << "the open door no longer blocks paths";
    // Opening narrows the collider from the 1.4 that Make gives it to 1; a reset has to restore
    // 1.4.
    EXPECT_EQ(Width(door), 1);

    // 0.4 + 0.2 + 3.8 puts the clock at 4.4 s, just short of 4.5 s; the next step of 0.3 passes
    // it.
    StepSeconds(3.8);
    EXPECT_EQ(Game::state, TheStates::Interaction);
    StepSeconds(0.3);
    EXPECT_EQ(Game::state, TheStates::Normal);
    EXPECT_TRUE(pc->canMove);
    EXPECT_FALSE(interactState->inspectingObj) << "leaving the state forgets the object";
    door->MyInteraction();
    EXPECT_EQ(Game::state, TheStates::Normal) << "a used door without cooldown stays used";
}

// Looks at the door for 3 s and then 5.1 s more, 8.1 s in all, so the default exeCD of 8 runs out
// once and the refusal sounds a second time. The use with the key then shows the order of effects:
// key and lock go at once, the opening follows after interactDelay.
TEST_F(InteractionTest, LockedDoorIsRefusedWithoutTheKeyAndOpensWithIt) {
    Interaction* door = Make("Door", InteractionType::Animation, true, [](Interaction& d) {
        d.isDoor = true;
        d.keyValue.keyState = KeyState::NeedKey;
        d.audioDefault = Sound("Locked");
        d.animNameDefault = "Open";
    });
    int refusals = 0;
    const char* reason = nullptr;
    // The lambda holds references to the two locals above, so it must be disconnected before the
    // test returns; a later signal would otherwise write to dead stack variables.
    int c = Interaction::interacted.Connect(
        [&](const Interaction&, InteractOutcome o, const char* why) {
            if (o == InteractOutcome::Refused) ++refusals, reason = why;
        });
    // 3 s means 180 calls of MyInteraction, yet only one refusal is reported, because repeats
    // within the cooldown stay silent.
    LookAt(door, 3);
    EXPECT_EQ(Game::state, TheStates::Normal);
    EXPECT_EQ(sounds["Locked"], 1) << "the refusal sounds once per cooldown";
    EXPECT_EQ(refusals, 1);
    EXPECT_STREQ(reason, "key");
    LookAt(door, 5.1);
    EXPECT_EQ(sounds["Locked"], 2) << "and again after exeCD";
    Interaction::interacted.Disconnect(c);

    // The key model shown last is named "...Key": giving it up plays the used-key clip.
    inventory->ChangeKey(true, 0);
    StepSeconds(1.1);
    ASSERT_EQ(inventory->lastKeyShown(), "SilverKey");
    // Clears the counts from receiving the key, so that UsedKey below can only come from giving it
    // up.
    sounds.clear();
    door->MyInteraction();
    EXPECT_FALSE(inventory->hasKey) << "the check takes the key before the delay";
    EXPECT_EQ(door->keyValue.keyState, KeyState::None);
    EXPECT_EQ(sounds["UsedKey"], 1);
    EXPECT_EQ(Game::state, TheStates::Interaction);
    StepSeconds(0.6);
    EXPECT_TRUE(door->interactDone);
}

// Two conditions in a row: the story state must be reached before the chest reacts, and the key
// arrives delayedKey seconds after the use itself succeeds. That makes 0.5 + 2 = 2.5 s from the
// call, checked at 0.6 s and 2.6 s.
TEST_F(InteractionTest, StoryGateRefusesUntilReachedAndGivesKeyAfterItsDelay) {
    handler->storyState = StoryStates::Forest;
    Interaction* chest = Make("Chest", InteractionType::None, false, [](Interaction& d) {
        d.activeAtStoryState = StoryStates::ForestKey;
        d.keyValue.keyState = KeyState::GivesKey;
        d.keyValue.delayedKey = 2;
    });
    // LegitControlStop also honours the story gate: it is false while the story stands at Forest
    // and the object wants ForestKey.
    EXPECT_FALSE(chest->LegitControlStop());
    LookAt(chest);
    EXPECT_EQ(Game::state, TheStates::Normal);
    handler->storyState = StoryStates::ForestKey;
    chest->MyInteraction();
    StepSeconds(0.6);
    EXPECT_TRUE(chest->interactDone);
    // The record's key state is cleared as soon as the use succeeds, while the key is still on its
    // way, so keyState alone does not tell whether the player holds it.
    EXPECT_EQ(chest->keyValue.keyState, KeyState::None);
    EXPECT_FALSE(inventory->hasKey);
    StepSeconds(2);
    EXPECT_TRUE(inventory->hasKey);
    EXPECT_EQ(master->keysToKill, 1);
    EXPECT_EQ(handler->storyState, StoryStates::HouseOne) << "receiving a key advances the story";
}

// Runs the same object with and without withCooldownInteract. The lock ends at 0.5 + 1 = 1.5 s, so
// the state is Normal at 1.6 s in both cases while interactDone is still set. By 4.1 s the exeCD
// of 3 has passed and only the lever has cleared the flag, which is what lets a second call enter
// the state again.
TEST_F(InteractionTest, CooldownMakesTheObjectUsableAgain) {
    for (bool cooldown : {false, true}) {
        Interaction* lever =
            Make(cooldown ? "Lever" : "Stone", InteractionType::None, false, [&](Interaction& d) {
                d.withCooldownInteract = cooldown;
                d.lockTimer = 1;
                d.exeCD = 3;
            });
        lever->MyInteraction();
        StepSeconds(1.6);
        ASSERT_EQ(Game::state, TheStates::Normal);
        EXPECT_TRUE(lever->interactDone);
        StepSeconds(2.5);
        EXPECT_EQ(lever->interactDone, !cooldown) << "cooldown " << cooldown;
        lever->MyInteraction();
        EXPECT_EQ(Game::state, cooldown ? TheStates::Interaction : TheStates::Normal);
        // Lets the lever's second use run out, since it needs another 1.5 s.
        StepSeconds(2);
    }
}

// The blocker ignores thirty frames of direct use and answers only to the lever's list. The remote
// delay counts from the lever's call, not from the end of its interactDelay: the blocker is done
// at 1.6 s, whereas 0.5 + 1.5 would only give 2 s.
TEST_F(InteractionTest, RemoteListFiresAfterItsDelayAndObstaclesAnswerOnlyToIt) {
    Interaction* blocker = Make("Blocker", InteractionType::Obstacles, true, [](Interaction& d) {
        // The collider component stays on the object and is merely disabled, so GetComponent still
        // finds it after the use.
        d.destroyColAfterUse = true;
        d.audioInteract = Sound("Rumble");
    });
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);
    blocker->activateObject = lamp;
    Interaction* lever = Make("Lever", InteractionType::None, false, [&](Interaction& d) {
        d.keyValue.remoteInteraction = {blocker};
        d.keyValue.delayRemote = 1.5f;
    });
    LookAt(blocker, 0.5);
    EXPECT_EQ(Game::state, TheStates::Normal) << "the player never uses an obstacle";
    EXPECT_FALSE(blocker->interactDone);

    lever->MyInteraction();
    StepSeconds(1.4);
    EXPECT_FALSE(blocker->interactDone);
    StepSeconds(0.2);
    EXPECT_TRUE(blocker->interactDone);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_FALSE(Obstacle(blocker)->enabled());
    EXPECT_FALSE(blocker->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(sounds["Rumble"], 0) << "a remote use sounds only with remoteOnlyWithKey";
}

// RemoteUse(0) takes effect inside the call, without a step. The trap's reset then comes 0.5 s
// after its use and undoes the door: width, obstacle, done flag and key state go back, and the
// clip is played in reverse.
TEST_F(InteractionTest, ResetClosesTheDoorAndRunsItsClipBackwards) {
    Interaction* door = Make("Door", InteractionType::Animation, true, [](Interaction& d) {
        d.isDoor = true;
        d.keyValue.keyState = KeyState::RemoteUsed;
    });
    door->RemoteUse(0);
    EXPECT_TRUE(door->interactDone);
    // Waits past the 1.5 s clip, so the reset starts from a fully opened door.
    StepSeconds(2);
    ASSERT_EQ(Width(door), 1);
    Interaction* trap = Make("Trap", InteractionType::None, false, [&](Interaction& d) {
        d.keyValue.resetInteraction = {door};
        d.keyValue.delayReset = 0.5f;
    });
    trap->MyInteraction();
    StepSeconds(0.4);
    EXPECT_TRUE(door->interactDone);
    StepSeconds(0.2);
    EXPECT_FALSE(door->interactDone);
    EXPECT_EQ(Width(door), 1.4f);
    EXPECT_TRUE(Obstacle(door)->enabled());
    EXPECT_EQ(door->activeAtStoryState, StoryStates::None);
    EXPECT_EQ(door->keyValue.keyState, KeyState::None);
    AnimationState* open = Anim(door)->GetState("Open");
    EXPECT_TRUE(Anim(door)->isPlaying());
    EXPECT_LT(open->speed(), 0) << "backwards";
    // The reverse run begins 0.5 s after the trap's use and needs 1.5 s, so it ends near 2 s; the
    // clock now stands at 2.3 s. Restoring the speed matters because a later opening would
    // otherwise run backwards too.
    StepSeconds(1.7);
    EXPECT_FALSE(Anim(door)->isPlaying());
    EXPECT_EQ(open->speed(), 1) << "its speed is restored once it stopped";
}

// A refused object still fires its remote list unless remoteOnlyWithKey is set, and it does so on
// each call with no cooldown: five frames of looking give five remote uses. With the flag set,
// five more frames add none.
TEST_F(InteractionTest, RefusedUnrestrictedListsFireOnEveryCheck) {
    Interaction* target = Make("Target", InteractionType::None);
    int remoteUses = 0;
    int c =
        Interaction::interacted.Connect([&](const Interaction& ia, InteractOutcome o, const char*) {
            // Compares addresses, because the signal reports uses of other objects as well,
            // including the refusals of the locked one.
            if (&ia == target && o == InteractOutcome::Remote) ++remoteUses;
        });
    Interaction* locked = Make("Locked", InteractionType::None, false, [&](Interaction& d) {
        d.keyValue.keyState = KeyState::NeedKey;
        d.keyValue.remoteInteraction = {target};
    });
    LookAt(locked, 5.0 / 60);
    EXPECT_EQ(remoteUses, 5);
    locked->keyValue.remoteOnlyWithKey = true;
    LookAt(locked, 5.0 / 60);
    EXPECT_EQ(remoteUses, 5);
    Interaction::interacted.Disconnect(c);
}

// Calls OpenMe directly on the key record, without using the object. The first call moves the
// story from ForestKey to HouseOne; a second step would move it past HouseOne and fail the check.
TEST_F(InteractionTest, StoryStepOfAKeyRecordHappensOnce) {
    handler->storyState = StoryStates::ForestKey;
    Interaction* sign = Make("Sign", InteractionType::None, false,
                             [](Interaction& d) { d.keyValue.activatesNewStateAdd = true; });
    sign->keyValue.OpenMe();
    sign->keyValue.OpenMe();
    EXPECT_EQ(handler->storyState, StoryStates::HouseOne);
}

// The linked objects change only once the use succeeds, after interactDelay. The zone is ended by
// setting its playerIsInMe flag, just as if the player stood in it.
TEST_F(InteractionTest, SuccessfulUseSwitchesLinkedObjectsAndEndsTheHorrorZone) {
    GameObject* zone = GameObject::Create("EndZone");
    auto* end = zone->AddComponent<DeactivateTrigger>();
    GameObject* proj = GameObject::Create("Projector");
    proj->SetActive(false);
    Interaction* box = Make("MusicBox", InteractionType::None, false, [&](Interaction& d) {
        d.dactTrigUse = end;
        d.activateProjector = proj;
        d.playHorror = true;
    });
    box->MyInteraction();
    StepSeconds(0.6);
    EXPECT_TRUE(end->playerIsInMe);
    EXPECT_TRUE(proj->activeSelf());
    EXPECT_EQ(sounds["Horror"], 1);
}

// The object goes when the longer of clip and sound is over: the use happens at 0.5 s, the clip
// ends at 2 s and the sound at 3 s. It is still there at 2.9 s and gone at 3.2 s. The state ends
// along with it, well before the 4.5 s that lockTimer would give.
TEST_F(InteractionTest, DisappearingObjectWaitsForItsClipAndSound) {
    Interaction* jar = Make("Jar", InteractionType::Animation, true, [](Interaction& d) {
        d.disappearAfterUse = true;
        d.audioInteract = Sound("Shatter", 2.5f);
    });
    jar->MyInteraction();
    StepSeconds(0.6);
    EXPECT_TRUE(jar->gameObject()->activeSelf());
    StepSeconds(2.3);
    EXPECT_TRUE(jar->gameObject()->activeSelf()) << "the sound still plays";
    EXPECT_EQ(Game::state, TheStates::Interaction);
    StepSeconds(0.3);
    EXPECT_FALSE(jar->gameObject()->activeSelf());
    EXPECT_EQ(Game::state, TheStates::Normal);
}

// The End state is entered when the use succeeds, and the scene change follows within two more
// seconds instead of in the same call.
TEST_F(InteractionTest, ExitInteractionEndsTheChapter) {
    Interaction* gate =
        Make("Exit", InteractionType::None, false, [](Interaction& d) { d.goToNextScene = true; });
    gate->MyInteraction();
    StepSeconds(0.6);
    EXPECT_EQ(Game::state, TheStates::End);
    EXPECT_TRUE(StepUntilScene("Loading", 2));
}

// First the abort through newObj, then the input table. The dial stands behind the player, so the
// ray hits the wall in front instead of the inspected object and sets newObj, which MyControll
// reports as Abort.
TEST_F(InteractionTest, InteractStateWatchesTheViewAndReadsTheInput) {
    // A wall straight ahead: the view ray leaves the inspected object.
    engine.BeginBatch();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 2, 4});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
    engine.EndBatch();
    Interaction* dial = Make("Dial", InteractionType::None);
    // Sets the inspected object by hand before entering the state, as MyInteraction would do for a
    // real use.
    interactState->inspectingObj = dial->transform();
    handler->NewGameState(handler->interactState);
    EXPECT_EQ(interactState->MyControll(), MyActions::None);
    Physics::SyncTransforms();
    Step();
    EXPECT_TRUE(interactState->newObj);
    EXPECT_EQ(interactState->MyControll(), MyActions::Abort);

    wall->SetActive(false);
    interactState->newObj = false;
    struct Case {
        IActsInput input;
        float pitch, roll, axis;
        MyActions expected;
    };
    // Control reads the axis and needs more than 0.3 to roll. Cardb reads the head's roll in
    // degrees from 0 to 360, within angleMin 15 and angleMax 50: 20 rolls left, 340 counts as -20
    // and rolls right, 10 is too little and 60 too much. A pitch of 70 aborts even though its axis
    // value asks for a roll.
    const Case cases[] = {
        {IActsInput::Control, 0, 0, -0.5f, MyActions::RollLeft},
        {IActsInput::Control, 0, 0, 0.3f, MyActions::None},
        {IActsInput::Control, 0, 0, 0.5f, MyActions::RollRight},
        {IActsInput::Control, 70, 0, 0.5f, MyActions::Abort},
        {IActsInput::Cardb, 0, 20, 0, MyActions::RollLeft},
        {IActsInput::Cardb, 0, 340, 0, MyActions::RollRight},
        {IActsInput::Cardb, 0, 10, 0, MyActions::None},
        {IActsInput::Cardb, 0, 60, 0, MyActions::None},
    };
    // Each case starts with newObj cleared and takes one step, so that the state sees the new pose
    // and axis before MyControll is asked and no result carries over from the case before.
    for (const Case& c : cases) {
        interactState->myInputs = c.input;
        cam->SetLocalEulerAngles({c.pitch, 0, c.roll});
        InputFeed::Axis("hori1", c.axis);
        interactState->newObj = false;  // looking down, the ray meets the ground
        Step();
        EXPECT_EQ(interactState->MyControll(), c.expected)
            << static_cast<int>(c.input) << " " << c.pitch << " " << c.roll << " " << c.axis;
    }
}

// The dial is already used and so gives no reason to hold the player; then hardRemoteC alone
// decides whether entering the state stops him.
TEST_F(InteractionTest, WithoutHeadsetThePlayerKeepsWalkingPastWhatDoesNotHoldHim) {
    Interaction* dial = Make("Dial", InteractionType::None);
    dial->interactDone = true;
    for (bool headset : {true, false}) {
        pc->hardRemoteC = !headset;
        // Start is run again after hardRemoteC has changed and before the state is entered.
        // canMove and inspectingObj are also set anew in each pass, since the previous pass alters
        // the first and leaving the state clears the second.
        interactState->Start();
        pc->canMove = true;
        interactState->inspectingObj = dial->transform();
        handler->NewGameState(handler->interactState);
        EXPECT_EQ(pc->canMove, !headset);
        handler->NewGameState(handler->normalState);
    }
}

}  // namespace

namespace {

class MessagesTest : public InteractionWorld {};

// CallMessage finds methods by their name as a string, so renaming one breaks callers without a
// compile error; the asserted return value catches that. Arguments are passed as float, bool or
// string to suit the method, and ChangeKey given only the bool hands over the key at once.
TEST_F(MessagesTest, OperationsAreReachableByName) {
    Interaction* door =
        Make("Door", InteractionType::Animation, true, [](Interaction& d) { d.isDoor = true; });
    ASSERT_TRUE(door->CallMessage("RemoteUse", 2.0f));
    StepSeconds(1.9);
    EXPECT_FALSE(door->interactDone);
    StepSeconds(0.2);
    EXPECT_TRUE(door->interactDone);
    ASSERT_TRUE(door->CallMessage("ResetInteraction", 0.0f));
    // A delay of 0 resets within the call, so no step is needed before this check.
    EXPECT_FALSE(door->interactDone);
    ASSERT_TRUE(inventory->CallMessage("ChangeKey", true));
    EXPECT_TRUE(inventory->hasKey);
    ASSERT_TRUE(inventory->CallMessage("AddPicture", std::string("2")));
    EXPECT_EQ(inventory->collectedPictures.size(), 1u);
    ASSERT_TRUE(door->CallMessage("DestroyThis"));
    StepSeconds(2);
    // The object is switched off and not deleted, so the pointer can still be asked here.
    EXPECT_FALSE(door->gameObject()->activeSelf());
}

}  // namespace

namespace {

class AdvertTest : public InteractionWorld {};

// callAd marks an advert still owed: it holds the use back, is cleared when the video ends, and
// the use then starts by itself. The second half shows that an activation that would fail leaves
// callAd untouched, so its advert is not spent.
TEST_F(AdvertTest, AdvertGoesFirstOnceAndOnlyForAnActivationThatWouldSucceed) {
    Interaction* door =
        Make("Door", InteractionType::Animation, true, [](Interaction& d) { d.callAd = true; });
    door->MyInteraction();  // the simulated network has a one-second video ready
    EXPECT_TRUE(door->callAd) << "the use waits for the video";
    EXPECT_EQ(Game::state, TheStates::Normal);
    StepSeconds(1.1);
    EXPECT_FALSE(door->callAd);
    EXPECT_EQ(Game::state, TheStates::Interaction) << "the use goes on after the video";
    // The resumed use needs about 4.5 s, so by now the door is finished and the state is Normal
    // again.
    StepSeconds(5);
    door->MyInteraction();
    EXPECT_FALSE(host::Advertisement::isShowing()) << "asked once per object";

    Interaction* dial = Make("Dial", InteractionType::Mechanic);
    Interaction* hatch =
        Make("Hatch", InteractionType::MechanicalActivation, false, [&](Interaction& d) {
            d.callAd = true;
            d.mechanicActiv.relatedMechanics = {dial};
        });
    // The hatch collects realMechs from relatedMechanics during its start, so the dial has to
    // exist before the hatch is made.
    ASSERT_EQ(hatch->mechanicActiv.realMechs.size(), 1u);
    hatch->MyInteraction();
    EXPECT_TRUE(hatch->callAd) << "no advert for an activation whose puzzle is unsolved";
    EXPECT_EQ(Game::state, TheStates::Normal);
    EXPECT_EQ(interactState->inspectingObj.get(), hatch->transform());
    dial->mechanic.mechanicSolved = true;
    // Solving the puzzle does not help yet: the failed call left the hatch in inspectingObj
    // without entering the Interaction state, and it is leaving that state which clears the field.
    hatch->MyInteraction();
    EXPECT_EQ(Game::state, TheStates::Normal)
        << "it stays the inspected object until the state is left";
}

}  // namespace
