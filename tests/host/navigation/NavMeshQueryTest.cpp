/*
 * Checks the static queries, SamplePosition and CalculatePath, against small worlds made of boxes,
 * and checks when a mesh comes into being. The tests with geometry place boxes, call Rebuild and
 * then query. The later ones never call Rebuild: they leave the mesh to the service as frames pass
 * or a scene loads, and count the warnings logged on the way.
 */
#include <memory>

#include "NavWorld.h"

using namespace nav_test;

namespace {

constexpr float kHeightSlack = 0.06f;  // the mesh follows the voxel grid (0.05 high)

class NavMeshQueryTest : public NavTest {};

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
    Ground();  // 20 x 20; walkable up to 0.6 from its edges (the agent radius and a voxel)
    ASSERT_TRUE(nav().Rebuild()) << nav().lastBuild().error;
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    // The ground reaches 10 from the centre and the mesh 9.4, so a point at x = 12 is 2.6 away,
    // between the limits 2 and 3. Off the corner the distance is the root of 2.6² + 2² + 2.6²,
    // about 4.19, between 3.5 and 4.5.
    const Case cases[] = {
        {{2, 1, 3}, 2.0f, true, {2, 0, 3}},          // straight above
        {{2, 1, 3}, 0.5f, false, {}},                // above, but too far
        {{2, -0.3f, 3}, 1.0f, true, {2, 0, 3}},      // inside the ground box
        {{12, 0, 0}, 3.0f, true, {9.4f, 0, 0}},      // beside the mesh: its edge
        {{12, 0, 0}, 2.0f, false, {}},               // 2.6 from the edge
        {{12, 2, 12}, 4.5f, true, {9.4f, 0, 9.4f}},  // off a corner, measured in 3D
        {{12, 2, 12}, 3.5f, false, {}},              // 4.2 away in 3D, though within 3.5 per axis
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas);
        ASSERT_EQ(c.found, found) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(found, hit.hit);
        if (!found) {
            // A miss reports infinity, so code that compares distances cannot take it for a near
            // hit.
            EXPECT_EQ(Mathf::Infinity, hit.distance);
            continue;
        }
        EXPECT_NEAR(c.expected.x, hit.position.x, 0.21f);
        EXPECT_NEAR(c.expected.y, hit.position.y, kHeightSlack);
        EXPECT_NEAR(c.expected.z, hit.position.z, 0.21f);
        // Compared with the position actually returned, not the expected one, which is why this
        // tolerance can be far tighter than the 0.21 allowed for the position.
        EXPECT_NEAR(Vector3::Distance(c.point, hit.position), hit.distance, 1e-4f);
        EXPECT_LE(hit.distance, c.maxDistance);
    }
    NavMeshHit hit;
    // The point and distance are those of the first case, which succeeds, so only the empty mask
    // can be the reason for the miss.
    EXPECT_FALSE(NavMesh::SamplePosition({2, 1, 3}, hit, 2.0f, 0)) << "no area in the mask";
}

TEST_F(NavMeshQueryTest, SamplePositionPrefersTheNearerOfTwoFloors) {
    Ground();
    StaticBox("Balcony", {0, 2.9f, 0}, {6, 0.2f, 6});  // walkable top at 3, free above
    ASSERT_TRUE(nav().Rebuild());
    NavMeshHit hit;
    // Both floors are within 5 m: the balcony is 0.5 below the point and the ground 3.5, so the
    // search must compare them and not take the first it meets.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 3.5f, 0}, hit, 5.0f));
    EXPECT_NEAR(3.0f, hit.position.y, kHeightSlack);
    // The balcony's mesh ends at about x = 2.4 and is some 3.6 away from here, while the ground is
    // only 0.5 below.
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0.5f, 0}, hit, 5.0f));
    EXPECT_NEAR(0.0f, hit.position.y, kHeightSlack);
}

TEST_F(NavMeshQueryTest, PathGoesAroundAWall) {
    Ground();
    StaticBox("Wall", {0, 1.5f, -2}, {0.4f, 3, 16});  // open only near z = +8..10
    ASSERT_TRUE(nav().Rebuild());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(NavMeshPathStatus::PathComplete, path.status);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(-4.0f, path.corners.front().x, 0.01f);
    EXPECT_NEAR(4.0f, path.corners.back().x, 0.01f);
    // The wall ends at z = -2 + 8 = 6, so each half of the detour is at least hypot(4, 6), about
    // 7.21. Less the slack, that asks for more than 13.9, where a path straight through the wall
    // would measure 8.
    EXPECT_GT(PathLength(path), 2 * std::hypot(4.0f, 6.0f) - 0.5f);
    // A corner within 0.7 of the wall's plane, half its thickness plus the agent's clearance, is
    // allowed only beyond the wall's end.
    for (Vector3 c : path.corners)
        EXPECT_TRUE(std::fabs(c.x) > 0.7f || c.z > 6.0f) << "cuts through the wall at z " << c.z;
}

TEST_F(NavMeshQueryTest, OnlyActiveNavigationStaticSolidBoxesAreWalkable) {
    GameObject* plain = StaticBox("Plain", {0, -0.5f, 0}, {10, 1, 10});
    plain->SetNavigationStatic(false);
    StaticBox("Trigger", {20, -0.5f, 0}, {10, 1, 10})
        ->GetComponent<BoxCollider>()
        ->SetIsTrigger(true);
    StaticBox("Inactive", {40, -0.5f, 0}, {10, 1, 10})->SetActive(false);
    StaticBox("Disabled", {60, -0.5f, 0}, {10, 1, 10})
        ->GetComponent<BoxCollider>()
        ->SetEnabled(false);
    // The box that must count. Without it Rebuild would have nothing walkable, and the misses
    // above would prove nothing about each exclusion. The boxes leave gaps of 10 m, so a probe of
    // 1 m reaches only its own.
    StaticBox("Counted", {80, -0.5f, 0}, {10, 1, 10});
    ASSERT_TRUE(nav().Rebuild());
    NavMeshHit hit;
    for (float x : {0.0f, 20.0f, 40.0f, 60.0f})
        EXPECT_FALSE(NavMesh::SamplePosition({x, 0, 0}, hit, 1.0f)) << x;
    EXPECT_TRUE(NavMesh::SamplePosition({80, 0, 0}, hit, 1.0f));
}

TEST_F(NavMeshQueryTest, SceneWithoutGeometryWarnsOnceAndQueriesFail) {
    LogCapture log;
    StaticBox("Loose", {0, -0.5f, 0}, {10, 1, 10})->SetNavigationStatic(false);
    // The agent is what makes the missing mesh worth a warning; the next test has none and expects
    // silence.
    Agent({0, 0, 0});
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    // Two queries and five frames have now each met the missing mesh, yet the message may appear
    // only once.
    Step(5);
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_EQ(
        1, log.Count("Navigation: scene 'Untitled' has no walkable geometry; agents stand still"));
}

TEST_F(NavMeshQueryTest, SceneWithoutAgentsNeedsNoGeometry) {
    LogCapture log;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10.0f));
    Step(2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a menu has no walkable geometry and needs none";
}

// Scenes made in code stand in for scene files here.
class CodeScene : public SceneSource {
public:
    class Prepared : public PreparedScene {
    public:
        explicit Prepared(bool ground) : ground_(ground) {}
        // Fills the scene when the engine instantiates it; until then only the flag is kept. The
        // agent is created in both cases, so a scene without ground has someone to warn about.
        void Instantiate() override {
            if (ground_) Ground();
            Agent({-5, 0, 0});
        }

    private:
        bool ground_;
    };
    std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string&) override {
        // Any name but "Yard" gives a scene without ground, and preparing never reports an error.
        return std::make_unique<Prepared>(name == "Yard");
    }
};

TEST_F(NavMeshQueryTest, MeshIsBuiltWhenASceneLoads) {
    engine.SetBuildList({"Yard", "Void"});
    engine.SetSceneSource(std::make_unique<CodeScene>());
    LogCapture log;
    engine.RequestLoad(0);
    Step();
    // Nothing here called Rebuild, so the mesh must have come with the load, early enough for the
    // scene's agent to stand on it after the same single step.
    EXPECT_TRUE(nav().hasMesh());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 0.5f, 3}, hit, 1.0f));
    auto* agent = FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(nullptr, agent);
    EXPECT_TRUE(agent->isOnNavMesh());

    engine.RequestLoad(1);
    Step(3);
    // The yard's mesh must not outlive its scene, even though the new scene has nothing to replace
    // it with.
    EXPECT_FALSE(nav().hasMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0.5f, 3}, hit, 1.0f));
    EXPECT_EQ(1,
              log.Count("Navigation: scene 'Void' has no walkable geometry; agents stand still"));
    // Counts warnings from both loads, so the yard must have loaded without one.
    EXPECT_EQ(1, log.Count(LogLevel::Warning));
}

}  // namespace
