// The child's room, started by the use of its object and by a trigger.
#include "ScareWorld.h"
#include "atmosphere/DarkScript.h"
#include "host/animation/AnimationState.h"
#include "host/ui/Image.h"
#include "triggers/ShockerSequenceKidroom.h"

namespace {

using scare_testing::ScareWorld;

class KidroomTest : public ScareWorld {
protected:
    ShockerSequenceKidroom* room = nullptr;
    Interaction* door = nullptr;
    host::GameObject *projector = nullptr, *figure = nullptr, *number = nullptr, *after = nullptr;
    DarkScript* dark = nullptr;

    /// The room; `withUse` gives its object an interactable that holds the player
    /// for `lock` seconds.
    void Build(bool withUse, float lock = 4) {
        host::GameObject* d = host::GameObject::Create("Darkness");
        d->transform()->SetParent(player->transform(), false);
        d->AddComponent<host::Image>();
        dark = d->AddComponent<DarkScript>();
        handler->darknessHandler = dark;
        door = Make("KidDoor", InteractionType::Animation, true);
        projector = host::GameObject::Create("Projector");
        figure = host::GameObject::Create("Figure");
        number = host::GameObject::Create("Number");
        after = host::GameObject::Create("After");
        for (auto* g : {projector, figure, number, after}) g->SetActive(false);
        engine.BeginBatch();
        host::GameObject* go = Prop("Kidroom", "play", 7);
        go->GetComponent<host::Animation>()->GetState("play")->SetWrapMode(
            host::AnimationWrapMode::Loop);
        if (withUse) {
            auto* use = go->AddComponent<Interaction>();
            use->activeAtStoryState = StoryStates::None;
            use->lockTimer = lock;
        }
        room = go->AddComponent<ShockerSequenceKidroom>();
        room->melody = Sound("MusicBox", 7);
        room->theDoor = door;
        room->afterDark = Sound("AfterDark", 2);
        room->projector = projector;
        room->voziruv = figure;
        room->number = number;
        room->activateAfterAll = after;
        engine.EndBatch();
        Step();
    }
    /// Steps until `seconds` after `started`, the player never free meanwhile.
    void HeldUntil(double started, double seconds) {
        while (host::Time::timeAsDouble() - started < seconds) {
            Step();
            ASSERT_FALSE(pc->canMove) << "free at " << host::Time::timeAsDouble() - started;
        }
    }
    void ExpectTheEnd() {
        EXPECT_TRUE(pc->canMove);
        EXPECT_TRUE(number->activeSelf());
        EXPECT_TRUE(after->activeSelf());
        EXPECT_FALSE(projector->activeSelf());
        EXPECT_FALSE(figure->activeSelf());
        EXPECT_FALSE(dark->DarknessEnabled());
        EXPECT_FALSE(door->interactDone);
        EXPECT_FALSE(room->GetComponent<host::Animation>()->isPlaying());
        EXPECT_EQ(sounds["MusicBox"], 1);
        EXPECT_EQ(sounds["AfterDark"], 1);
    }
};

// 11 s to the door (the 7 s tune has ended by then), 2 s, 4 s dark, 4 s shown, 1 s.
TEST_F(KidroomTest, FromAUseThePlayerIsHeldUntilTheSceneEnds) {
    Build(true, 23);  // the use holds the level as long as the scene lasts
    Interaction* use = room->GetComponent<Interaction>();
    EXPECT_EQ(room->myInteraction, use);
    LookAt(use);
    while (!room->isDone) Step();
    const double started = host::Time::timeAsDouble();
    HeldUntil(started, 0.1);  // the scene starts once the room's own clip player is idle
    EXPECT_TRUE(room->GetComponent<host::Animation>()->IsPlaying("play"));
    HeldUntil(started, 11.05);
    EXPECT_TRUE(door->interactDone);
    EXPECT_FLOAT_EQ(door->GetComponent<host::Animation>()->GetState("Open")->speed(), -0.5f);
    HeldUntil(started, 13.05);
    EXPECT_TRUE(dark->DarknessEnabled());
    HeldUntil(started, 17.05);
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_FALSE(dark->DarknessEnabled());
    HeldUntil(started, 21.05);
    EXPECT_TRUE(dark->DarknessEnabled());
    HeldUntil(started, 21.95);
    StepSeconds(0.1);
    ExpectTheEnd();
}

TEST_F(KidroomTest, FromATriggerTheEndStillSwitchesOnWhatComesNext) {
    Build(false);
    EXPECT_EQ(room->myInteraction, nullptr);
    room->StartTheShocker();
    HeldUntil(host::Time::timeAsDouble(), 21.95);
    StepSeconds(0.1);
    ExpectTheEnd();
    room->StartTheShocker();  // once only
    StepSeconds(1);
    EXPECT_TRUE(pc->canMove);
    EXPECT_EQ(sounds["MusicBox"], 1);
}

}  // namespace
