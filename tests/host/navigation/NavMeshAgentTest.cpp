/*
 * Walks agents over a navigation mesh and checks their speed, braking, turning, height and
 * reaction to stops, teleports and repeated requests. The fixture lays the ground, a test adds its
 * agent and sometimes boxes, Rebuild makes the mesh, and SetDestination asks for a path that is
 * ready after the next step. Progress is then read from the transform, the velocity and the
 * remaining distance. The last test has no ground and expects its agent to refuse a destination
 * and stay put.
 */
#include "NavWorld.h"

using namespace nav_test;

namespace {

class NavMeshAgentTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        Ground(40, 40);
    }
};

TEST_F(NavMeshAgentTest, WalksAtSpeedAndStopsAtTheStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    for (Case c : {Case{0, true}, Case{1.5f, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
        NavMeshAgent* a = Agent({-10, 0, 0});
        a->stoppingDistance = c.stoppingDistance;
        a->autoBraking = c.autoBraking;
        ASSERT_TRUE(nav().Rebuild());
        // The target lies 0.5 above the ground, yet the distance left comes out as the 20 along
        // it.
        ASSERT_TRUE(a->SetDestination({10, 0.5f, 0}));
        EXPECT_TRUE(a->pathPending());
        Step();
        EXPECT_FALSE(a->pathPending());
        EXPECT_TRUE(a->hasPath());
        EXPECT_NEAR(20.0f, a->remainingDistance(), 0.2f);

        StepSeconds(2.0);  // long past the 0.44 s it takes to reach 3.5 at 8 per s²
        // Reaching 3.5 takes 0.44 s and 0.77 m; the remaining 1.56 s cover 5.5 m, so after about
        // 6.2 m the agent is far from where it must brake.
        EXPECT_NEAR(a->speed, a->velocity().magnitude(), 0.05f);
        EXPECT_NEAR(1.0f, a->velocity().normalized().x, 1e-3f);
        const float walked = a->transform()->position().x + 10;
        EXPECT_NEAR(20.0f - walked, a->remainingDistance(), 0.1f);

        Step(8 * 60);
        EXPECT_FALSE(a->pathPending());
        EXPECT_LE(a->remainingDistance(), c.stoppingDistance + 0.01f);
        EXPECT_NEAR(0.0f, a->velocity().magnitude(), 1e-4f);
        EXPECT_NEAR(10.0f - c.stoppingDistance, a->transform()->position().x, 0.05f);
        EXPECT_NEAR(0.0f, a->transform()->position().y, 0.06f);
        // Reaching the end clears the path; stopping short of it keeps it.
        EXPECT_EQ(c.stoppingDistance > 0, a->hasPath());
        Object::Destroy(a->gameObject());
        // Destroy takes effect in this step, so the next case starts without the old agent on the
        // ground.
        Step();
    }
}

TEST_F(NavMeshAgentTest, BrakingStopsWithinTheDistanceAccelerationAllows) {
    NavMeshAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(nav().Rebuild());
    a->SetDestination({10, 0, 0});
    Step();
    // v² / 2a = 0.77 m: the agent must still run at full speed 1 m before the end.
    ASSERT_TRUE(StepUntil([&] { return a->remainingDistance() < 1.0f; }, 10));
    EXPECT_NEAR(a->speed, a->velocity().magnitude(), 0.1f);
    ASSERT_TRUE(StepUntil([&] { return a->remainingDistance() < 0.3f; }, 10));
    // Braking since: no faster than can still stop by the end (from where the frame began).
    const float v = a->velocity().magnitude();
    // sqrt(2ad) is the highest speed that still stops within d; 0.3 m at 8 per s² allows about
    // 2.2. The distance is read after the frame's move, so one frame of travel is added back.
    EXPECT_LT(v, std::sqrt(2 * a->acceleration * (a->remainingDistance() + v * kFrame)) + 0.05f);
    EXPECT_GT(v, 1.5f) << "and not crawling either";
}

TEST_F(NavMeshAgentTest, TurnsTowardItsWayOnlyWithUpdateRotation) {
    for (bool update : {true, false}) {
        NavMeshAgent* a = Agent({0, 0, 0});
        a->updateRotation = update;
        // +x is yaw 90, so the shorter way from 200 is 110 degrees back, done in under a second at
        // 120 degrees per second.
        a->transform()->SetEulerAngles({0, 200, 0});
        ASSERT_TRUE(nav().Rebuild());
        a->SetDestination({8, 0, 0});
        Step(15);  // a quarter second: at 120 degrees per second it has turned 30
        const float turned =
            Quaternion::Angle(Quaternion::Euler(0, 200, 0), a->transform()->rotation());
        if (update)
            EXPECT_NEAR(30.0f, turned, 3.0f);
        else
            EXPECT_NEAR(0.0f, turned, 1e-3f);
        Step(180);
        if (update)
            EXPECT_NEAR(90.0f, a->transform()->eulerAngles().y, 1.0f) << "faces +x";
        else
            EXPECT_NEAR(200.0f, a->transform()->eulerAngles().y, 1e-2f);
        EXPECT_GT(a->transform()->position().x, 7.9f);
        Object::Destroy(a->gameObject());
        Step();
    }
}

TEST_F(NavMeshAgentTest, FollowsTheMeshAroundAWallAndAtItsHeight) {
    StaticBox("Wall", {0, 1.5f, -4}, {0.4f, 3, 32});  // gap near z = +12..20
    StaticBox("Step", {6, 0.15f, 0}, {4, 0.3f, 4});   // a 0.3 step up, within the climb
    NavMeshAgent* a = Agent({-6, 0, 0});
    a->baseOffset = 1.0f;
    ASSERT_TRUE(nav().Rebuild());
    ASSERT_TRUE(a->SetDestination({6, 0.3f, 0}));
    Step();
    // The straight line is 12 m, but the wall runs from z = -20 to 12: up to its end and back is 2
    // * sqrt(6² + 12²) = 26.8 m.
    EXPECT_GT(a->remainingDistance(), 2 * 12.0f);
    // Lower than any z on the ground, so a value above 12 at the end proves the agent passed
    // beyond the wall's end.
    float highestZNearWall = -100;
    bool arrived = StepUntil(
        [&] {
            Vector3 p = a->transform()->position();
            if (std::fabs(p.x) < 0.6f) highestZNearWall = std::max(highestZNearWall, p.z);
            EXPECT_FALSE(std::fabs(p.x) < 0.2f && p.z < 12.0f) << "inside the wall at z " << p.z;
            return !a->hasPath();
        },
        20);
    ASSERT_TRUE(arrived);
    EXPECT_GT(highestZNearWall, 12.0f);
    EXPECT_NEAR(6.0f, a->transform()->position().x, 0.05f);
    EXPECT_NEAR(1.3f, a->transform()->position().y, 0.1f) << "step height plus base offset";
}

TEST_F(NavMeshAgentTest, ResetPathAndIsStoppedBrakeTheAgent) {
    NavMeshAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(nav().Rebuild());
    a->SetDestination({10, 0, 0});
    StepSeconds(1);
    a->SetIsStopped(true);
    StepSeconds(0.5);  // 3.5 / 8 = 0.44 s to a halt
    EXPECT_NEAR(0.0f, a->velocity().magnitude(), 1e-4f);
    EXPECT_TRUE(a->hasPath());
    a->SetIsStopped(false);
    StepSeconds(1);
    EXPECT_GT(a->velocity().magnitude(), 3.0f);
    // The path goes at once but the speed does not: braking from 3.5 at 8 per s² slides 3.5² / 16
    // = 0.77 m further.
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(0.0f, a->remainingDistance());
    const float x = a->transform()->position().x;
    StepSeconds(1);
    EXPECT_NEAR(0.0f, a->velocity().magnitude(), 1e-4f);
    EXPECT_NEAR(x + 3.5f * 3.5f / 16, a->transform()->position().x, 0.1f) << "slides to a halt";
}

TEST_F(NavMeshAgentTest, TeleportsWithWarpAndWithItsTransform) {
    NavMeshAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(nav().Rebuild());
    a->SetDestination({10, 0, 0});
    Step(30);
    EXPECT_TRUE(a->Warp({3, 2, 3}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(3.0f, a->transform()->position().x, 0.01f);
    EXPECT_NEAR(0.0f, a->transform()->position().y, 0.06f);
    EXPECT_FALSE(a->Warp({100, 0, 0})) << "far off the mesh";

    // Moved by game code: the agent carries on from there.
    a->SetDestination({-5, 0, -5});
    Step();
    // The path to x -5, z -5 was found from elsewhere; the agent must still end there, 10 m away,
    // from its new place.
    a->transform()->SetPosition({-5, 0, 5});
    ASSERT_TRUE(StepUntil([&] { return !a->hasPath(); }, 5));
    EXPECT_NEAR(-5.0f, a->transform()->position().x, 0.05f);
    EXPECT_NEAR(-5.0f, a->transform()->position().z, 0.05f);
}

TEST_F(NavMeshAgentTest, SettingTheSameDestinationEveryFrameKeepsItsPath) {
    NavMeshAgent* a = Agent({-10, 0, 0});
    ASSERT_TRUE(nav().Rebuild());
    for (int i = 0; i < 120; ++i) {
        // The target wobbles by up to 0.002; only the first call may leave a path pending, and
        // full speed after 120 frames shows that the walk was not interrupted.
        ASSERT_TRUE(a->SetDestination({10, 0, 0.001f * (i % 3)}));
        EXPECT_EQ(i == 0, a->pathPending()) << i;
        Step();
    }
    EXPECT_NEAR(a->speed, a->velocity().magnitude(), 0.05f);
    EXPECT_FALSE(a->SetDestination({100, 0, 0})) << "no mesh near";
    EXPECT_NEAR(10.0f, a->destination().x, 1e-4f) << "a refused destination changes nothing";
}

class NavMeshAgentWithoutMeshTest : public NavTest {};

TEST_F(NavMeshAgentWithoutMeshTest, StandsStill) {
    LogCapture log;
    NavMeshAgent* a = Agent({1, 0, 2});
    Step(10);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    Step(60);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(Vector3(1, 0, 2), a->transform()->position());
    EXPECT_EQ(Vector3::zero(), a->velocity());
    // Logged once for the 70 frames and the refused destination, not repeated.
    EXPECT_EQ(
        1, log.Count("Navigation: scene 'Untitled' has no walkable geometry; agents stand still"));
}

}  // namespace
