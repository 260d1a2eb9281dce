// Shock objects and the door-slam sequence.
#include <cmath>

#include "ScareWorld.h"
#include "host/animation/AnimationState.h"
#include "triggers/ShockerHandler.h"
#include "triggers/ShockerSequenceAllDoorClose.h"
#include "triggers/TriggerScript.h"

namespace {

using scare_testing::ScareWorld;

// A shock object here is a prop with a 1 s "DollFall" clip, built by Shocker(). ShockMe() is
// called by the tests directly, and only StepSeconds() moves the delays on.
class ShockerTest : public ScareWorld {
protected:
    // Builds the prop and sets its fields before the first Step(), so no frame runs with other
    // values. The defaults are a sting at once, the damage 1 s later and a stay delay of 1.5 s.
    ShockerHandler* Shocker(bool justStay, float shockDelay = 1, float stayDelay = 1.5f) {
        host::GameObject* go = Prop("Doll", "DollFall", 1);
        go->SetTag("Shocker");
        // The child is there before the handler is added, because the handler takes its first
        // child as dirChild when none is set.
        engine.CreateObject("Aim", go->transform());
        auto* s = go->AddComponent<ShockerHandler>();
        s->shockSound = Sound("Sting", 2);
        s->justStay = justStay;
        s->shockDelay = shockDelay;
        s->stayDelay = stayDelay;
        Step();
        return s;
    }
};

TEST_F(ShockerTest, ASeenShockStingsThenCostsSeventyLifeASecondLater) {
    ShockerHandler* s = Shocker(false);
    EXPECT_EQ(s->dirChild, s->transform()->GetChild(0));  // the first child by default
    auto* anim = s->GetComponent<host::Animation>();
    s->ShockMe();
    EXPECT_TRUE(s->shockDone);
    EXPECT_EQ(sounds["Sting"], 1);
    EXPECT_EQ(Life(), 100);
    StepSeconds(0.95);
    EXPECT_EQ(Life(), 100);
    StepSeconds(0.1);
    EXPECT_NEAR(Life(), 30, 1);  // regeneration may have begun
    EXPECT_FALSE(anim->isPlaying());
    // The 1 s clip has not begun at 1.05 s and must be over by 2.55 s, so it has to start by 1.55
    // s. That fits a stayDelay of 1.5 s counted from ShockMe().
    StepSeconds(1.5);
    EXPECT_FALSE(s->gameObject()->activeSelf());  // its clip played, then off
}

// No frame is stepped after ShockMe(), so with both delays at 0 the sound, the damage and the clip
// must all come from within the call itself.
TEST_F(ShockerTest, WithoutDelaysEverythingHappensAtOnce) {
    ShockerHandler* s = Shocker(false, 0, 0);
    s->destroyAfter = false;
    s->ShockMe();
    EXPECT_EQ(sounds["Sting"], 1);
    EXPECT_NEAR(Life(), 30, 1);
    EXPECT_TRUE(s->GetComponent<host::Animation>()->isPlaying());
    EXPECT_TRUE(s->gameObject()->activeSelf());
}

TEST_F(ShockerTest, AStayingShockExpiresSilentlyUnlessSeenInTime) {
    ShockerHandler* late = Shocker(true);
    StepSeconds(15.1);
    EXPECT_TRUE(late->shockDone);
    EXPECT_FALSE(late->gameObject()->activeSelf());
    EXPECT_EQ(sounds["Sting"], 0);
    EXPECT_EQ(Life(), 100);

    // Both shocks share the clip name "Sting". The first one stayed silent, so the count of 1
    // below belongs to this one alone.
    ShockerHandler* seen = Shocker(true);
    StepSeconds(10);
    seen->ShockMe();
    StepSeconds(6);  // past the 15 s: the stay routine was stopped, the shock runs in full
    EXPECT_EQ(sounds["Sting"], 1);
    // Only a loss is checked, not 30: the hit falls about 11 s in, which leaves some 5 s in which
    // life may grow back.
    EXPECT_LT(Life(), 100);
    EXPECT_FALSE(seen->gameObject()->activeSelf());
}

class DoorSequenceTest : public ScareWorld {
protected:
    ShockerSequenceAllDoorClose* sequence = nullptr;
    std::vector<Interaction*> doors;
    // The doors start locked, bound to a story state and with a minimum distance of 1.5, so that
    // each change the sequence makes to them can be told from the starting value.
    void Build(int count) {
        for (int i = 0; i < count; ++i) {
            Interaction* door = Make("Door" + std::to_string(i), InteractionType::Animation, true,
                                     [](Interaction& ia) {
                                         ia.keyValue.keyState = KeyState::NeedKey;
                                         ia.activeAtStoryState = StoryStates::HouseOne;
                                     });
            // The sequence closes a door by the clip name "fermeture", so each door needs a clip
            // of that name.
            door->GetComponent<host::Animation>()->AddClip(
                host::AnimationClip::Create("test/close" + std::to_string(i), "fermeture", 1));
            door->GetComponent<host::AudioSource>()->SetMinDistance(1.5f);
            doors.push_back(door);
        }
        host::GameObject* go = host::GameObject::Create("Corridor");
        sequence = go->AddComponent<ShockerSequenceAllDoorClose>();
        sequence->horrorDoors = doors;
        sequence->doorCloseSound = Sound("Slam", 0.5f);
        sequence->melody = Sound("Melody", 6);
        Step();
    }
};

// The first door is checked before any frame is stepped: StartTheShocker() slams it within the
// call. Each pause is 0.7 times the one before, as in 2 x 0.7 = 1.4.
TEST_F(DoorSequenceTest, DoorsSlamFasterAndFasterThenCanBeUsedAgain) {
    Build(5);
    const double t0 = host::Time::timeAsDouble();
    sequence->StartTheShocker();
    EXPECT_TRUE(doors[0]->interactDone);
    EXPECT_FLOAT_EQ(doors[0]->GetComponent<host::AudioSource>()->minDistance(), 4);
    EXPECT_EQ(doors[0]->keyValue.keyState, KeyState::None);
    EXPECT_EQ(doors[0]->activeAtStoryState, StoryStates::None);
    auto* closing = doors[0]->GetComponent<host::Animation>()->GetState("fermeture");
    EXPECT_TRUE(closing->enabled());
    EXPECT_FLOAT_EQ(closing->speed(), 2);
    // The four pauses add up to about 5.1 s and one more of 0.48 s follows the last door, so 12 s
    // covers the whole run.
    StepSeconds(12);
    // Pauses of 2, 1.4, 0.98, 0.686 s (plus a frame each) between the slams.
    const auto& slams = startedAt["Slam"];
    ASSERT_EQ(slams.size(), 5u);
    const double pauses[] = {2, 1.4, 0.98, 0.686};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(slams[i + 1] - slams[i], pauses[i] + 1.0 / 60, 1.5 / 60) << i;
    ASSERT_EQ(startedAt["Melody"].size(), 1u);
    // The melody sets in at 1.5 s, before the second slam at about 2 s.
    EXPECT_NEAR(startedAt["Melody"][0] - t0, 1.5, 1.5 / 60);
    for (Interaction* d : doors) {
        EXPECT_FALSE(d->interactDone);
        EXPECT_FLOAT_EQ(d->GetComponent<host::AudioSource>()->minDistance(), 1.5f);
    }
    sequence->StartTheShocker();  // once only
    StepSeconds(3);
    EXPECT_EQ(startedAt["Slam"].size(), 5u);
}

TEST_F(DoorSequenceTest, TheUseOfItsObjectStartsTheSequence) {
    Build(2);
    host::GameObject* go = sequence->gameObject();
    // The interaction and its story state are set within one batch, before the Step() in which the
    // sequence, built earlier, finds it as myInteraction.
    engine.BeginBatch();
    go->AddComponent<host::AudioSource>();
    auto* lever = go->AddComponent<Interaction>();
    lever->activeAtStoryState = StoryStates::None;
    engine.EndBatch();
    Step();
    EXPECT_EQ(sequence->myInteraction, lever);
    LookAt(lever);
    StepSeconds(lever->interactDelay + 0.05);
    EXPECT_TRUE(sequence->isDone);
    // One slam of two doors: the second door's turn comes only after the 2 s pause.
    EXPECT_EQ(startedAt["Slam"].size(), 1u);
}

TEST_F(DoorSequenceTest, ATriggerOnItsObjectStartsItEvenWithoutAnActionOfItsOwn) {
    Build(2);
    engine.BeginBatch();
    auto* trigger = sequence->gameObject()->AddComponent<TriggerScript>();
    trigger->triggerType = TriggerType::InteractTrigger;
    trigger->triggerEffect = TriggerEffect::RepeatTillNearHorror;  // no prop here: no action
    trigger->activeAtStoryState = StoryStates::None;
    engine.EndBatch();
    Step();
    trigger->DoInteractTrigger();
    // The sequence starts inside DoInteractTrigger(), with no frame between, while the trigger
    // itself stays undone.
    EXPECT_TRUE(sequence->isDone);
    EXPECT_FALSE(trigger->triggerIsDone);
    EXPECT_EQ(startedAt["Slam"].size(), 1u);
}

// The pause follows the last door too: with a single door it is still held at 1.95 s and freed by
// 2.05 s, after the first interval of 2 s.
TEST_F(DoorSequenceTest, OneDoorSlamsPausesAndIsRestored) {
    Build(1);
    sequence->StartTheShocker();
    StepSeconds(1.95);
    EXPECT_TRUE(doors[0]->interactDone);
    StepSeconds(0.1);
    EXPECT_FALSE(doors[0]->interactDone);
    EXPECT_NEAR(sequence->doorCloseInterval, 1.4f, 1e-5f);  // not restored
}

}  // namespace
