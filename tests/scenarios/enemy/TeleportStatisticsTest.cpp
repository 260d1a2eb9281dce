// Many teleports with a fixed seed while the player turns and walks about: no
// accepted place of a view-tested mode shows up in his widened beam within the
// sight radius + 3, none lies within the minimum distance, and the drawn commands
// drift to the right of the curve as the counters grow.
#include "enemy/EnemyWorld.h"

using namespace host;

namespace {

class TeleportStatistics : public enemy_testing::EnemyWorld {};

TEST_F(TeleportStatistics, AcceptedPlacesKeepOutOfViewAndAway) {
    Random::InitState(2024);
    const SpawnCommand commands[] = {
        SpawnCommand::RandomSelf,      SpawnCommand::RandomCloserPlayer,
        SpawnCommand::RandomPlayerOut, SpawnCommand::RandomPlayerIn,
        SpawnCommand::DirectAggressiv, SpawnCommand::Follow};
    int moves = 0;
    for (int i = 0; i < 600; ++i) {
        player->transform()->SetPosition(
            {Random::Range(-30.0f, 30.0f), 0, Random::Range(-30.0f, 30.0f)});
        player->transform()->SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
        cam->SetLocalEulerAngles({Random::Range(-30.0f, 30.0f), 0, 0});
        sight->SetSight(i % 2 == 0);
        const SpawnCommand c = commands[i % 6];
        const Vector3 before = enemy->transform()->position();
        search->ChangePosition(c);
        const Vector3 at = enemy->transform()->position();
        if (at == before) continue;
        ++moves;
        EXPECT_GT(Vector3::Distance(at, player->transform()->position()),
                  search->maxSpawnDistToPlayer);
        // The standing player's side jump is the one mode without a view test.
        if (c != SpawnCommand::DirectAggressiv) {
            EXPECT_FALSE(sight->PointPositionIsInLightBeam(at));
        }
    }
    EXPECT_GT(moves, 300);
}

TEST_F(TeleportStatistics, DrawsDriftRightAsTheCountersGrow) {
    Random::InitState(99);
    search->commandCurve = AnimationCurve::Linear(0, 0, 1, 4.99f);
    auto meanOver = [&](int cycles) {
        double sum = 0;
        for (int i = 0; i < cycles; ++i) {
            ++Voziruv::lastPlayerSightCounter;  // as the loop counts in state None
            sum += static_cast<int>(search->CalculateVoziruvSpawn());
            ++search->playerNotSightedMe;
        }
        return sum / cycles;
    };
    const double first = meanOver(100);
    meanOver(200);
    const double later = meanOver(100);
    EXPECT_GT(later, first + 0.8);
    EXPECT_GT(later, 3.5);
}

}  // namespace
