// The repeating horror prop, in near mode (back and forth until the end zone
// reports the player) and in interaction mode (until the prop is used).
#include <algorithm>

#include "ScareWorld.h"
#include "host/animation/AnimationState.h"
#include "triggers/DeactivateTrigger.h"
#include "triggers/RepeatTillTrigger.h"
#include "triggers/TriggerScript.h"

namespace {

using scare_testing::ScareWorld;

class RepeatTillTriggerTest : public ScareWorld {
protected:
    RepeatTillTrigger* repeat = nullptr;
    DeactivateTrigger* endZone = nullptr;
    host::GameObject* chair = nullptr;
    host::AudioSource* chairSound = nullptr;
    /// Directions of the movements as they start: +1 forwards, -1 backwards.
    std::vector<int> moves;

    void Build(bool interactionMode, bool withInteraction = false) {
        chair = Prop("RockingChair", "Rock", 1);
        chairSound = chair->GetComponent<host::AudioSource>();
        chairSound->SetMinDistance(2);
        if (withInteraction) {
            auto* ia = chair->AddComponent<Interaction>();
            ia->activeAtStoryState = StoryStates::None;
        }
        host::GameObject* go = host::GameObject::Create("HorrorProp");
        host::GameObject* zone = engine.CreateObject("EndZone", go->transform());
        endZone = zone->AddComponent<DeactivateTrigger>();
        repeat = go->AddComponent<RepeatTillTrigger>();
        repeat->myPreperat = chair->transform();
        repeat->normalAudio = Sound("CreakForth", 0.8f);
        repeat->reverseAudio = Sound("CreakBack", 0.8f);
        repeat->repeatTillInteraction = interactionMode;
        Step();
    }
    /// Steps, noting each movement's direction when its clip starts.
    void Watch(double seconds) {
        auto* anim = chair->GetComponent<host::Animation>();
        bool was = anim->isPlaying();
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Step();
            const bool now = anim->isPlaying();
            if (now && !was) moves.push_back(anim->GetState("Rock")->speed() > 0 ? 1 : -1);
            was = now;
        }
    }
};

TEST_F(RepeatTillTriggerTest, NearModeSwingsBackAndForthUntilTheEndZoneThenReturns) {
    Build(false);
    EXPECT_TRUE(repeat->StartHorrorTrigger());
    EXPECT_EQ(repeat->myTrigger, endZone);  // found on the first child
    EXPECT_TRUE(endZone->iamActive);
    EXPECT_EQ(std::count(inventory->currEndTrigger.begin(), inventory->currEndTrigger.end(),
                         host::Ref<DeactivateTrigger>(endZone)),
              1);
    EXPECT_FLOAT_EQ(chairSound->minDistance(), 22);
    Watch(2.2);  // each movement lasts 0.5 s at speed 2, plus a frame between
    EXPECT_EQ(moves, (std::vector<int>{-1, 1, -1, 1, -1}));
    EXPECT_EQ(sounds["CreakBack"], 3);
    EXPECT_EQ(sounds["CreakForth"], 2);

    // The mansion sighting marks the zone. The check for the next movement has passed
    // already: it still swings forwards, then the end brings it back once.
    endZone->playerIsInMe = true;
    moves.clear();
    Watch(2);
    EXPECT_EQ(moves, (std::vector<int>{1, -1}));
    EXPECT_FALSE(chairSound->isPlaying());
    EXPECT_EQ(chairSound->clip(), nullptr);
    EXPECT_FLOAT_EQ(chairSound->minDistance(), 22);  // without an interaction it stays boosted
    const size_t heard = sounds["CreakBack"] + sounds["CreakForth"];
    Watch(2);
    EXPECT_EQ(sounds["CreakBack"] + sounds["CreakForth"], heard);  // silent for good
}

TEST_F(RepeatTillTriggerTest, AnEndAfterAForwardMovementPlaysOneMoveBack) {
    Build(false);
    repeat->reverseFirst = false;  // the first movement goes forwards
    repeat->StartHorrorTrigger();
    endZone->playerIsInMe = true;
    Watch(2);
    EXPECT_EQ(moves, (std::vector<int>{1, -1}));
    EXPECT_EQ(sounds["CreakBack"], 1);
}

TEST_F(RepeatTillTriggerTest, OnlyOneWayPlaysEveryMovementBackwards) {
    Build(false);
    repeat->onlyOneWay = true;
    repeat->StartHorrorTrigger();
    Watch(2.2);
    EXPECT_EQ(moves, (std::vector<int>{-1, -1, -1, -1, -1}));
}

TEST_F(RepeatTillTriggerTest, InteractionModeRepeatsUntilTheUseEvenIfUsedBefore) {
    Build(true, true);
    auto* prop = chair->GetComponent<Interaction>();
    prop->interactDone = true;  // a use before the start does not count
    repeat->StartHorrorTrigger();
    EXPECT_FALSE(prop->interactDone);
    Watch(3);
    EXPECT_GE(sounds["CreakForth"], 3);  // one per 0.8 s sound
    EXPECT_EQ(sounds["CreakBack"], 0);
    EXPECT_TRUE(std::all_of(moves.begin(), moves.end(), [](int m) { return m == 1; }));
    prop->interactDone = true;  // the player uses it
    Watch(1);
    EXPECT_FALSE(prop->interactDone);               // usable again
    EXPECT_FLOAT_EQ(chairSound->minDistance(), 2);  // restored
    EXPECT_EQ(chairSound->clip(), nullptr);
    const int heard = sounds["CreakForth"];
    Watch(2);
    EXPECT_EQ(sounds["CreakForth"], heard);
}

TEST_F(RepeatTillTriggerTest, ItsTriggerStartsItOnceAndIsDone) {
    Build(false);
    engine.BeginBatch();
    auto* trigger = repeat->gameObject()->AddComponent<TriggerScript>();
    trigger->triggerType = TriggerType::InteractTrigger;
    trigger->triggerEffect = TriggerEffect::RepeatTillNearHorror;
    trigger->activeAtStoryState = StoryStates::None;
    engine.EndBatch();
    Step();
    trigger->DoInteractTrigger();
    EXPECT_TRUE(trigger->triggerIsDone);
    EXPECT_TRUE(endZone->iamActive);
    Watch(1.2);
    EXPECT_EQ(moves, (std::vector<int>{-1, 1, -1}));
    trigger->DoInteractTrigger();  // done: no second start
    Watch(0.6);
    EXPECT_EQ(moves.size(), 4u);
}

}  // namespace
