// The player's life: blows, clamping, the last-seen cooldown with its flicker,
// and regeneration counted per frame.
#include <algorithm>

#include "enemy/Voziruv.h"
#include "host/core/Core.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerSight.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class HealthTest : public testing_support::EngineTest {
protected:
    PlayerHealth* health = nullptr;
    PlayerSight* sight = nullptr;
    PlayerController* controller = nullptr;

    void SetUp() override {
        // Voziruv keeps its state in static members that outlive a test, so it is reset both
        // before and after each one.
        Voziruv::ResetForNewRun();
        GameObject* p = GameObject::Create("Player");
        controller = p->AddComponent<PlayerController>();
        controller->SetEnabled(false);  // only its flicker routine takes part here
        health = p->AddComponent<PlayerHealth>();
        sight = p->AddComponent<PlayerSight>();
    }
    void TearDown() override { Voziruv::ResetForNewRun(); }
    bool Regenerating() const { return health->RoutineCount("StartHealthRegain") > 0; }
};

TEST_F(HealthTest, WritingHealthAddsClampsAndStartsRoutinesOnlyForBlows) {
    struct Case {
        float start, change;
        float after;  // including the first regeneration step, which runs inside the write
        bool routines;
    };
    // SetHealth adds its argument, clamps the sum to 0 to 100 and, for a loss only, runs one
    // regeneration step of 0.15 at once. So 100 - 70 reads 30.15, and 50 - 70 reads 0.15.
    const Case cases[] = {
        {100, -70, 30.15f, true}, {50, -70, 0.15f, true},  // clamped at 0 first, not -20
        {60, 70, 100, false},     {60, 10, 70, false},
        {100, 0, 100, false},     {100, -0.1f, 99.9f + 0.15f, true},
    };
    for (const Case& c : cases) {
        // Routines and the cooldown flag left by the case before would otherwise pass for the work
        // of this one.
        health->StopAllRoutines();
        health->lastSeenBool = false;
        health->life = c.start;
        health->SetHealth(c.change);
        EXPECT_NEAR(health->Health(), c.after, 1e-4f) << c.start << " " << c.change;
        EXPECT_EQ(health->lastSeenBool, c.routines) << c.start << " " << c.change;
        EXPECT_EQ(Regenerating(), c.routines) << c.start << " " << c.change;
    }
}

TEST_F(HealthTest, SecondBlowRestartsRegenerationButNotTheCooldown) {
    // The flicker depends on this value at the moment of the blow; the cooldown starts without it.
    sight->inSight = Sighting::Voziruvman;
    health->SetHealth(-70);
    EXPECT_EQ(health->RoutineCount("Flicker"), 1);
    EXPECT_EQ(health->RoutineCount("LastSeenCD"), 1);
    StepSeconds(2);
    ASSERT_EQ(health->RoutineCount("Flicker"), 0);  // the flicker is short
    const float before = health->life;
    health->SetHealth(-70);
    // Two seconds have brought life back to about 48, so the second blow clamps to 0 and the first
    // step adds 0.15.
    EXPECT_NEAR(health->life, std::max(before - 70, 0.0f) + 0.15f, 1e-3f);
    EXPECT_EQ(health->RoutineCount("Flicker"), 0);
    EXPECT_EQ(health->RoutineCount("LastSeenCD"), 1);
    // Still one: the running regeneration is replaced, not doubled, which would heal twice as
    // fast.
    EXPECT_EQ(health->RoutineCount("StartHealthRegain"), 1);
    // The cooldown lasts 5 seconds from the first blow: 2 + 2.95 is just inside it, and 0.1 more
    // is past it.
    StepSeconds(2.95);
    EXPECT_TRUE(health->lastSeenBool);
    StepSeconds(0.1);
    EXPECT_FALSE(health->lastSeenBool);
}

TEST_F(HealthTest, NoFlickerWhenTheBlowIsNotASighting) {
    health->SetHealth(-70);
    EXPECT_TRUE(health->lastSeenBool);
    EXPECT_EQ(health->RoutineCount("Flicker"), 0);
}

TEST_F(HealthTest, RegenerationIsPerFrameAndPausesWhileHeIsInSight) {
    health->SetHealth(-70);
    Step(10);
    // Eleven steps for ten frames, since the first ran inside SetHealth: 30 + 1.65 = 31.65.
    EXPECT_NEAR(health->life, 30 + 11 * 0.15f, 1e-3f);
    Voziruv::state = VoziruvBehave::IsInSight;
    const float held = health->life;
    Step(30);
    EXPECT_EQ(health->life, held);
    // The routine waits instead of ending, so healing goes on by itself once he is out of sight.
    EXPECT_TRUE(Regenerating());
    Voziruv::state = VoziruvBehave::IsNear;
    Step(1);
    EXPECT_NEAR(health->life, held + 0.15f, 1e-3f);
    // Frames, not seconds: from 30 back to full in about 467 frames at any frame rate.
    Voziruv::state = VoziruvBehave::None;
    // Life stands at 31.8 here, which leaves 455 steps of 0.15; 480 frames cover them.
    Step(480, 1.0 / 30.0);
    EXPECT_EQ(health->life, health->maxLife);
    EXPECT_FALSE(Regenerating());
}

TEST_F(HealthTest, FullHealthIsReadOnlyAndLostLifeIsAFraction) {
    LogCapture log;
    EXPECT_TRUE(health->FullHealth());
    health->life = 40;
    // The setter only logs; life stays at 40.
    health->SetFullHealth(true);
    EXPECT_EQ(log.Count("No way"), 1);
    EXPECT_EQ(health->life, 40);
    EXPECT_FALSE(health->FullHealth());
    struct Case {
        float life, lost;
    };
    for (Case c : {Case{100, 0}, Case{40, 0.6f}, Case{0, 1}}) {
        health->life = c.life;
        EXPECT_FLOAT_EQ(health->GetLostLifePercentage(), c.lost);
    }
}

}  // namespace
