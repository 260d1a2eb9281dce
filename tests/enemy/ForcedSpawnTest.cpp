// The enemy registry, his handler and the forced spawn with the mansion scare.
#include "enemy/EnemyWorld.h"
#include "enemy/ForcedSpawn.h"

using namespace host;

namespace {

class ForcedSpawnTest : public enemy_testing::EnemyWorld {};

TEST_F(ForcedSpawnTest, HandlerFillsTheRegistryAndKeepsTheRunState) {
    // Both values differ from what a fresh run holds, so a handler that reset them would be
    // noticed.
    Voziruv::state = VoziruvBehave::ForcedPos;
    Voziruv::lastPlayerSightCounter = 9;
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<VoziruvHandler>();
    EXPECT_EQ(Voziruv::me.get(), second->transform());
    EXPECT_EQ(Voziruv::player.get(), player->transform());
    EXPECT_EQ(Voziruv::lookTarget.get(), player->transform());
    EXPECT_EQ(Voziruv::playerSight.get(), sight);
    // A new level sets the references again but keeps state and counters.
    EXPECT_EQ(Voziruv::state, VoziruvBehave::ForcedPos);
    EXPECT_EQ(Voziruv::lastPlayerSightCounter, 9);

    // The second handler took over the registry. Pointing it back to the first enemy makes the
    // distance below the 40 units between (0, 0, 40) and the player at the origin.
    Voziruv::me = enemy->transform();
    // Cleared first, so GotTarget has to set the look target itself.
    Voziruv::lookTarget.reset();
    Voziruv::GotTarget();
    EXPECT_EQ(Voziruv::state, VoziruvBehave::IsNear);
    EXPECT_EQ(Voziruv::lastPlayerSightCounter, 0);
    EXPECT_EQ(Voziruv::lookTarget.get(), player->transform());
    Voziruv::NoTarget();
    EXPECT_EQ(Voziruv::state, VoziruvBehave::None);
    EXPECT_FLOAT_EQ(Voziruv::currentDist(), 40);
}

TEST_F(ForcedSpawnTest, EnemyTurnsToThePlayerAboutTheVerticalOnly) {
    // The player stands 8 higher and straight to the +x side of the enemy. The height must drop
    // out of the target, or he would tilt upwards.
    player->transform()->SetPosition({30, 8, 40});
    Step();
    EXPECT_EQ(handler->tarVec, Vector3(30, 0, 40));
    EXPECT_NEAR(Vector3::Angle(enemy->transform()->forward(), Vector3::right()), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(enemy->transform()->up(), Vector3::up()), 0, 1e-3f);
}

// Player at the origin looking along +z; the enemy waits at (0, 0, 40).
TEST_F(ForcedSpawnTest, ChoosesThePointByKindViewAndMesh) {
    // The view reaches 20 units along +z, so `ahead` is seen while `behind` and `side` are not.
    // `offMesh` hangs 3 above the floor, too high to be snapped to it.
    const Vector3 ahead{0, 0, 12}, behind{0, 0, -12}, offMesh{0, 3, 12}, side{12, 0, -12};
    const Vector3 start = enemy->transform()->position();
    struct Case {
        const char* name;
        bool hard;
        Vector3 one, two;
        bool placed;
        Vector3 at;
        bool mansion;
    };
    // In the second row the hard point (0, 3, -12) is off the mesh, so the choice by view follows.
    // The point is behind the player, so it is chosen again and fails again: he stays at the
    // start, yet the mansion flag and the sound are set. In the third row the first point is in
    // view, so the second one is used.
    const Case cases[] = {
        {"hard ignores the view", true, ahead, behind, true, ahead, true},
        {"hard off the mesh falls back to the first", true, {0, 3, -12}, side, false, start, true},
        {"hard off the mesh, first in view: second", true, offMesh, side, true, side, true},
        {"ordinary, first in view: second, seen or not",
         false,
         ahead,
         {0, 0, 14},
         true,
         {0, 0, 14},
         false},
        {"ordinary, first out of view", false, behind, ahead, true, behind, false},
        {"ordinary, chosen point off the mesh", false, {0, 3, -12}, ahead, false, start, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position, flag, sound and state outlive a case, so each is put back; otherwise a result
        // could come from the row before.
        enemy->transform()->SetPosition(start);
        handler->mansionSpawn = false;
        sound->Stop();
        Voziruv::state = VoziruvBehave::None;
        ForcedSpawn spawn;
        spawn.hardSpawn = c.hard;
        spawn.SpawnOne = c.one;
        spawn.SpawnTwo = c.two;
        EXPECT_EQ(spawn.SpawnOnTriggerEnter(), c.placed);
        EXPECT_EQ(Voziruv::state, VoziruvBehave::ForcedPos);
        // The tolerance leaves room for snapping the point to the mesh.
        EXPECT_NEAR(Vector3::Distance(enemy->transform()->position(), c.at), 0, 0.2f);
        EXPECT_EQ(handler->mansionSpawn, c.mansion);
        EXPECT_EQ(sound->isPlaying(), c.hard);
        if (c.mansion && c.placed) {
            EXPECT_EQ(Voziruv::oldPos, start);
        }
    }
}

TEST_F(ForcedSpawnTest, PlacedSpawnPausesTheLoopAndAFailedOneLeavesItRunning) {
    Step();  // Start: the loop waits in NoobTimer
    StepSeconds(1.1);
    ASSERT_EQ(search->RoutineCount("TeleportTimer"), 1);
    ForcedSpawn failed;
    // Behind the player, so the second point is not tried, and off the mesh, so the placement
    // fails.
    failed.SpawnOne = {0, 3, -12};
    EXPECT_FALSE(failed.SpawnOnTriggerEnter());
    EXPECT_EQ(search->RoutineCount("TeleportTimer"), 1);

    ForcedSpawn placed;
    placed.SpawnOne = {0, 0, -12};
    placed.stayAfterSpawn = 3;
    EXPECT_TRUE(placed.SpawnOnTriggerEnter());
    EXPECT_EQ(search->RoutineCount("TeleportTimer"), 0);
    StepSeconds(3.1);
    EXPECT_EQ(search->RoutineCount("TeleportTimer"), 1);
}

TEST_F(ForcedSpawnTest, MansionScareSendsHimBackAfterOneSecond) {
    // The loop's first jump comes after about one second, which would fall into the 1.1 s measured
    // here.
    search->SetEnabled(false);  // no teleport in between
    // Differs from the fixture's (0, 0, 40), so the return at the end must use the place he held
    // when the spawn moved him.
    const Vector3 start{5, 0, 30};
    enemy->transform()->SetPosition(start);
    ForcedSpawn mansion;
    mansion.hardSpawn = true;
    mansion.SpawnOne = {0, 0, -12};
    ASSERT_TRUE(mansion.SpawnOnTriggerEnter());
    ASSERT_TRUE(sound->isPlaying());

    handler->SawMeAtMansion();
    EXPECT_FALSE(handler->mansionSpawn);
    EXPECT_TRUE(handler->mansionTemp);
    // 0.9 s and then 0.2 s more bracket the one-second wait: he must still be there at 0.9 and
    // gone by 1.1.
    StepSeconds(0.9);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NEAR(Vector3::Distance(enemy->transform()->position(), {0, 0, -12}), 0, 0.2f);
    StepSeconds(0.2);
    EXPECT_FALSE(handler->mansionTemp);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(enemy->transform()->position(), start);
}

}  // namespace
