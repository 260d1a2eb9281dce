// The teleport loop: its timing, the weighted draw, the geometry of each mode and
// the texts a failed or impossible teleport leaves.
#include <cmath>

#include "enemy/EnemyWorld.h"
#include "host/navigation/NavMesh.h"

using namespace host;

namespace {

class TeleportTest : public enemy_testing::EnemyWorld {
protected:
    LogCapture log;

    // A constant curve gives the same command whatever number is drawn, which takes the chance out
    // of the choice but leaves the timing and the geometry as they are.
    void UseCommand(float value) { search->commandCurve = AnimationCurve::Constant(0, 1, value); }
    Vector3 EnemyAt() const { return enemy->transform()->position(); }
    /// Horizontal angle of `point` seen from the player, against the camera's forward.
    float FlatAngle(Vector3 point) const {
        // Heights are dropped from both vectors, so the eye height does not count. Negative angles
        // lie to the left, positive ones to the right.
        Vector3 d = point - player->transform()->position();
        Vector3 f = cam->forward();
        return Vector3::SignedAngle({f.x, 0, f.z}, {d.x, 0, d.z}, Vector3::up());
    }
};

TEST_F(TeleportTest, FirstJumpAfterNoobProtectionThenEveryFiveToEightSeconds) {
    UseCommand(static_cast<float>(SpawnCommand::RandomPlayerOut));
    std::vector<double> jumps;
    Vector3 last = EnemyAt();
    const double t0 = Time::timeAsDouble();
    // 40 s at 60 frames a second. With the longest waits the jumps come at about 1, 9, 17, 25 and
    // 33 s, so at least five must be seen.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Step();
        // A jump is noticed only as a change of position. A failed teleport would join two waits
        // into one gap, so the upper bound below also demands that each one landed.
        if (!(EnemyAt() == last)) jumps.push_back(Time::timeAsDouble() - t0), last = EnemyAt();
    }
    ASSERT_GE(jumps.size(), 5u);
    EXPECT_NEAR(jumps[0], 1.0, 2 * kFrame);
    for (size_t i = 1; i < jumps.size(); ++i) {
        EXPECT_GE(jumps[i] - jumps[i - 1], 5.0);
        EXPECT_LE(jumps[i] - jumps[i - 1], 8.0 + 3 * kFrame);
    }
    EXPECT_EQ(search->playerNotSightedMe, static_cast<int>(jumps.size()));
    // The counter starts a run at 1 and here grows with each cycle, as the state stays None
    // throughout.
    EXPECT_EQ(Voziruv::lastPlayerSightCounter, 1 + static_cast<int>(jumps.size()));
}

TEST_F(TeleportTest, InSightPausesTheMovesButNotTheCount) {
    UseCommand(static_cast<float>(SpawnCommand::RandomPlayerOut));
    StepSeconds(1.1);
    ASSERT_EQ(search->playerNotSightedMe, 1);
    Voziruv::state = VoziruvBehave::IsInSight;
    const Vector3 held = EnemyAt();
    // Waits last at most about 8 s, so two more cycles fit into 20 s and the count goes from 1 to
    // at least 3.
    StepSeconds(20);
    EXPECT_EQ(EnemyAt(), held);
    EXPECT_GE(search->playerNotSightedMe, 3);
    EXPECT_EQ(Voziruv::lastPlayerSightCounter, 2);  // only cycles in state None count
}

TEST_F(TeleportTest, ForcedPosTurnsIntoIsNearOnlyAtTheEndOfALoopWait) {
    UseCommand(static_cast<float>(SpawnCommand::RandomPlayerOut));
    StepSeconds(1.1);
    Voziruv::state = VoziruvBehave::ForcedPos;
    // Stops the running loop and starts a fresh one after 10 s. The times below count from here.
    search->ForceWait(10);
    const int cycles = search->playerNotSightedMe;
    StepSeconds(9.9);
    EXPECT_EQ(Voziruv::state, VoziruvBehave::ForcedPos);  // the force wait keeps it
    StepSeconds(0.2);
    EXPECT_EQ(search->playerNotSightedMe, cycles + 1);  // the fresh loop jumps at once
    EXPECT_EQ(Voziruv::state, VoziruvBehave::ForcedPos);
    // 14.9 s in all, just short of the earliest end of the new loop's wait at 10 + 5 = 15 s.
    StepSeconds(4.8);
    EXPECT_EQ(Voziruv::state, VoziruvBehave::ForcedPos);  // its wait is at least 5 s
    // 18.2 s in all, past the latest end at 10 + 8 = 18 s.
    StepSeconds(3.3);
    EXPECT_EQ(Voziruv::state, VoziruvBehave::IsNear);
}

TEST_F(TeleportTest, TwoForceWaitsInOneStayLeaveTwoLoops) {
    StepSeconds(1.1);
    search->ForceWait(3);
    StepSeconds(1);
    // The second call leaves the first one's pending wait alone, so loops start at 3 s and at 1 +
    // 3 = 4 s. The checks at 3.5 and 4.5 s see one and then two.
    search->ForceWait(3);
    StepSeconds(2.5);
    EXPECT_EQ(search->RoutineCount("TeleportTimer"), 1);
    StepSeconds(1);
    EXPECT_EQ(search->RoutineCount("TeleportTimer"), 2);
    // Stops every loop that is running, not just one.
    search->ForceWait(3);
    EXPECT_EQ(search->RoutineCount("TeleportTimer"), 0);
}

TEST_F(TeleportTest, CommandsWithoutGeometryAreLoggedAndIgnored) {
    struct Case {
        float curve;
        const char* text;
    };
    // The curve value is cut towards zero, so 7.9 becomes 7 and -3.5 becomes -3. Values with a
    // name in the enum are logged by name, the others as numbers.
    const Case cases[] = {{11, "Forced is not possible at this point!"},
                          {7, "7 is not possible at this point!"},
                          {7.9f, "7 is not possible at this point!"},
                          {-1, "None is not possible at this point!"},
                          {-3.5f, "-3 is not possible at this point!"}};
    for (const Case& c : cases) {
        log.Clear();
        UseCommand(c.curve);
        const Vector3 before = EnemyAt();
        search->ChangePosition(search->CalculateVoziruvSpawn());
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.curve;
        EXPECT_TRUE(log.Contains(c.text)) << c.curve;
        EXPECT_EQ(EnemyAt(), before);
    }
}

TEST_F(TeleportTest, NoCandidatesMeansNoMatchableSpawnForEveryCommand) {
    // With no candidate points each search ends empty, whatever the geometry of the command.
    search->rndSpawnPsAmount = 0;
    for (SpawnCommand c :
         {SpawnCommand::RandomSelf, SpawnCommand::RandomCloserPlayer, SpawnCommand::RandomPlayerOut,
          SpawnCommand::RandomPlayerIn, SpawnCommand::DirectAggressiv, SpawnCommand::Follow}) {
        log.Clear();
        const Vector3 before = EnemyAt();
        search->ChangePosition(c);
        EXPECT_EQ(log.Count("No Matchable Spawn!"), 1) << static_cast<int>(c);
        // Follow reports its failure on top of the general text, so both appear for it alone.
        EXPECT_EQ(log.Count("No Matchable FollowSpawn!"), c == SpawnCommand::Follow ? 1 : 0);
        EXPECT_EQ(EnemyAt(), before);
    }
}

// Inside a sphere of 7 around a player on the floor every snapped point lies within
// 7 of him; from a balcony 6 above the floor, snapping moves points farther away.
TEST_F(TeleportTest, RandomPlayerInNeedsSnappingToMoveThePointAway) {
    cam->LookAt(cam->position() + Vector3{0, 1, 0.01f});  // nothing below is in view
    struct Case {
        float height;
        bool moves;
    };
    for (Case c : {Case{0, false}, Case{6, true}}) {
        log.Clear();
        // Example for the balcony: a point 5 out and 4 down lies 6.4 from him, inside the sphere.
        // Snapped 2 further down to the floor it is 5 out and 6 down, 7.8 away, which passes the
        // minimum of 7.
        player->transform()->SetPosition({0, c.height, 0});
        const Vector3 before = EnemyAt();
        search->ChangePosition(SpawnCommand::RandomPlayerIn);
        EXPECT_EQ(!(EnemyAt() == before), c.moves) << c.height;
        EXPECT_EQ(log.Contains("No Matchable Spawn!"), !c.moves) << c.height;
        if (c.moves) {
            EXPECT_GT(Vector3::Distance(EnemyAt(), player->transform()->position()), 7);
        }
    }
}

TEST_F(TeleportTest, FollowFromFourUnitsFailsWithBothTexts) {
    // On the line towards the player no point is farther than 4 from him, so the minimum distance
    // of 7 rejects them all.
    PlaceEnemy({0, 0, 4});
    search->ChangePosition(SpawnCommand::Follow);
    EXPECT_EQ(log.Count("No Matchable Spawn!"), 1);
    EXPECT_EQ(log.Count("No Matchable FollowSpawn!"), 1);
    EXPECT_EQ(EnemyAt(), Vector3(0, 0, 4));

    // From 30 units away he lands on the line towards the player, out of his view.
    cam->LookAt(cam->position() + Vector3::back());
    PlaceEnemy({0, 0, 30});
    log.Clear();
    search->ChangePosition(SpawnCommand::Follow);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_NEAR(EnemyAt().x, 0, 0.1f);
    EXPECT_GE(EnemyAt().z, 7);
    EXPECT_LE(EnemyAt().z, 27.1f);
}

TEST_F(TeleportTest, MinimumDistanceIsStrict) {
    // Looking away from the aimed point rules out the view as a reason for refusal and leaves only
    // the distance.
    cam->LookAt(cam->position() + Vector3::back());
    NavMeshHit hit;
    // Samples the spot the search will aim at. The snapped point may not be exactly 7 away, so the
    // limit is taken from the measured distance.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 7}, hit, 5));
    const float d = Vector3::Distance(player->transform()->position(), hit.position);
    Vector3 point;
    // Despite its name this value works as a lower limit: a point exactly at it is refused, and
    // the out parameter is left at zero.
    search->maxSpawnDistToPlayer = d;
    EXPECT_FALSE(search->RandomPoint(Vector3::forward(), 7, SpawnMode::AggressivFront, point));
    EXPECT_EQ(point, Vector3::zero());
    // The next smaller float is the least change that lets the same point pass, which shows that
    // the comparison is strict and has no tolerance.
    search->maxSpawnDistToPlayer = std::nextafter(d, 0.0f);
    EXPECT_TRUE(search->RandomPoint(Vector3::forward(), 7, SpawnMode::AggressivFront, point));
    EXPECT_EQ(point, hit.position);
}

TEST_F(TeleportTest, CloserModeOnlyComesNearer) {
    cam->LookAt(cam->position() + Vector3::up());
    // Each draw starts from where the last one left him. A draw that finds nothing leaves the
    // distance as it was, hence the comparison that allows equality.
    for (int i = 0; i < 20; ++i) {
        const float before = Voziruv::currentDist();
        search->ChangePosition(SpawnCommand::RandomCloserPlayer);
        EXPECT_LE(Voziruv::currentDist(), before);
        EXPECT_GT(Voziruv::currentDist(), 7);
    }
}

// The side jump aims just past the beam's edge: about 43.5 degrees without the
// headset, 33.0 with it; the front jump lands straight ahead of the walking view.
TEST_F(TeleportTest, AggressiveGeometryFollowsTheBeamEdges) {
    struct Case {
        bool noHeadset;
        Vector3 selector;
        float angle;
    };
    const Case cases[] = {{true, Vector3::zero(), -43.53f},
                          {true, Vector3::one(), 43.53f},
                          {false, Vector3::zero(), -33.02f},
                          {false, Vector3::one(), 33.02f}};
    for (const Case& c : cases) {
        sight->SetSight(c.noHeadset);
        Vector3 point;
        // For the side mode the selector picks the edge: zero gives the left one, one the right.
        ASSERT_TRUE(search->RandomPoint(c.selector, 35, SpawnMode::AggressivSide, point));
        EXPECT_NEAR(FlatAngle(point), c.angle, 0.3f);
        EXPECT_GT(std::fabs(FlatAngle(point)), sight->lbAngle);
    }
    Vector3 point;
    // For the front mode the selector is a direction and its length does not count: (1, 0, 1) is
    // 1.41 long, yet the point lands 35 away and not 49.
    EXPECT_TRUE(search->RandomPoint({1, 0, 1}, 35, SpawnMode::AggressivFront, point));
    EXPECT_NEAR(FlatAngle(point), 45, 0.3f);
    EXPECT_NEAR(Vector3::Distance(point, player->transform()->position()), 35, 0.2f);
}

TEST_F(TeleportTest, StandingPlayerGetsASideJumpOnEitherEdge) {
    int left = 0, right = 0;
    for (int i = 0; i < 40; ++i) {
        search->ChangePosition(SpawnCommand::DirectAggressiv);
        float a = FlatAngle(EnemyAt());
        EXPECT_NEAR(std::fabs(a), 43.53f, 0.3f);
        (a < 0 ? left : right) += 1;
    }
    // A loose bound for 40 draws: it shows that both edges come up, not that they are evenly
    // shared.
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
}

// Standing at the edge of the walkable floor and looking along it, the side aim on
// that edge lies off the mesh; snapping pulls it back towards the edge, often into the
// beam. Over many draws, no landing is in view (in the open the side jump still lands:
// StandingPlayerGetsASideJumpOnEitherEdge).
TEST_F(TeleportTest, SideJumpNearAWallNeverLandsInTheBeam) {
    for (bool noHeadset : {true, false}) {
        sight->SetSight(noHeadset);
        // One unit inside the floor's edges at -60 and 60, so a jump of 35 to that side aims well
        // past the mesh.
        for (float x : {-59.0f, 59.0f}) {
            player->transform()->SetPosition({x, 0, -20});
            LookAt({x, 1.6f, 60});
            // The player was moved outside a Step, so physics has to be told before the search
            // asks for the view.
            Physics::SyncTransforms();
            const Vector3 wallSide = x < 0 ? Vector3::zero() : Vector3::one();
            int refused = 0;
            // Seeding anew for each draw lets a failing one be repeated from the seed in its
            // message.
            for (uint32_t seed = 1; seed <= 150; ++seed) {
                Random::InitState(seed);
                Vector3 point;
                if (!search->RandomPoint(wallSide, 35, SpawnMode::AggressivSide, point)) {
                    ++refused;
                    continue;
                }
                // The beam is widened by 1 degree and 3 units, so a landing just outside its edge
                // counts as a failure too.
                const bool inView = SightAngleOf(point) < sight->lbAngle + 1.0f &&
                                    Vector3::Distance(point, cam->position()) < kSightRadius + 3.0f;
                EXPECT_FALSE(inView) << "seed " << seed << ": " << SightAngleOf(point) << " deg, "
                                     << Vector3::Distance(point, cam->position());
            }
            // Each refusal must leave exactly one text, and an accepted point none.
            EXPECT_EQ(log.Count("No Matchable Spawn!"), refused);
            log.Clear();
        }
    }
}

TEST_F(TeleportTest, FollowIsDrawnOnlyNearAfterContact) {
    UseCommand(static_cast<float>(SpawnCommand::RandomSelf));
    // The factor is 20000 / 200 + 1 = 101, so chance hardly matters and the counter and the state
    // decide.
    search->playerNotSightedMe = 20000;  // r far above any fresh draw
    struct Case {
        int32_t counter;
        VoziruvBehave state;
        bool follow;
    };
    // Follow needs both a counter of 0 and the state IsNear; each later row breaks one of the two.
    const Case cases[] = {{0, VoziruvBehave::IsNear, true},
                          {1, VoziruvBehave::IsNear, false},
                          {0, VoziruvBehave::None, false},
                          {0, VoziruvBehave::ForcedPos, false}};
    for (const Case& c : cases) {
        log.Clear();
        Voziruv::lastPlayerSightCounter = c.counter;
        Voziruv::state = c.state;
        SpawnCommand got = search->CalculateVoziruvSpawn();
        EXPECT_EQ(got, c.follow ? SpawnCommand::Follow : SpawnCommand::RandomSelf);
        EXPECT_EQ(log.Count("Follow! "), c.follow ? 1 : 0);
    }
}

TEST_F(TeleportTest, DrawIsScaledByCountersAndStateBeforeTheCurve) {
    EXPECT_FLOAT_EQ(VoziruvSearchHandler::PercentOf(static_cast<float>(VoziruvBehave::None)),
                    0.95f);
    EXPECT_FLOAT_EQ(VoziruvSearchHandler::PercentOf(static_cast<float>(VoziruvBehave::IsNear)),
                    1.02f);
    EXPECT_FLOAT_EQ(VoziruvSearchHandler::PercentOf(static_cast<float>(VoziruvBehave::IsInSight)),
                    1.07f);
    EXPECT_FLOAT_EQ(VoziruvSearchHandler::PercentOf(static_cast<float>(VoziruvBehave::ForcedPos)),
                    1.10f);
    // The curve maps the scaled draw straight to 0..100, so its mean shows the weight.
    search->commandCurve = AnimationCurve::Linear(0, 0, 1, 100);
    // Sets the cycle count and averages 2000 results. State and counter keep their values from the
    // start of the run.
    auto mean = [&](int32_t cycles) {
        search->playerNotSightedMe = cycles;
        double sum = 0;
        for (int i = 0; i < 2000; ++i) sum += static_cast<int>(search->CalculateVoziruvSpawn());
        return sum / 2000;
    };
    // state None (0.95), counter 1 (1.005): r = u * 0.955 * (cycles / 200 + 1).
    EXPECT_NEAR(mean(0), 47.3, 2.0);
    // The factor is 1.5, so draws reach 143. About 70 percent stay below 100 and average 50, the
    // rest count as 100: 35 + 30, less the cut fractions, gives 64.7.
    EXPECT_NEAR(mean(100), 64.7, 2.0);  // the draws beyond 100 are cut to 100
}

}  // namespace
