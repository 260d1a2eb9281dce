// Meshes of several tiles: levels larger than a tile, paths and obstacles
// across tile borders, and geometry too large for polygon references.
#include "NavWorld.h"

using namespace nav_test;

namespace {

class NavMeshTilesTest : public NavTest {
protected:
    static NavMeshPath Path(Vector3 from, Vector3 to) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        return path;
    }
};

// A 250 m corridor (x from 0, so tile borders fall at x = 100 and 200) with a
// door across the border at x = 100, and an island far off in a tile of its own.
TEST_F(NavMeshTilesTest, IslandsAndADoorAcrossATileBorder) {
    for (bool carving : {true, false}) {
        SCOPED_TRACE(testing::Message() << "carving " << carving);
        StaticBox("Corridor", {125, -0.5f, 3}, {250, 1, 6});
        StaticBox("Island", {250, -0.5f, 250}, {100, 1, 100});
        GameObject* leaf = GameObject::Create("Door");
        leaf->transform()->SetPosition({100, 1, 3});
        auto* door = leaf->AddComponent<NavMeshObstacle>();
        door->SetSize({0.4f, 2, 6});
        door->SetCarving(carving);
        ASSERT_TRUE(nav().Rebuild()) << nav().lastBuild().error;
        // Three corridor tiles and the island's; the tiles between hold nothing walkable.
        EXPECT_EQ(4, nav().lastBuild().tileCount);

        const Vector3 west{50, 0, 3}, east{150, 0, 3};
        EXPECT_EQ(NavMeshPathStatus::PathPartial, Path(west, east).status) << "the door is shut";
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition({100, 0, 3}, hit, 3.0f));
        EXPECT_GT(std::fabs(hit.position.x - 100), 0.4f) << "a shut doorway is no mesh";

        door->SetEnabled(false);
        const NavMeshPath open = Path(west, east);
        EXPECT_EQ(NavMeshPathStatus::PathComplete, open.status);
        EXPECT_NEAR(100.0f, PathLength(open), 0.5f);
        ASSERT_TRUE(NavMesh::SamplePosition({100, 0, 3}, hit, 0.5f)) << "the doorway is mesh again";
        door->SetEnabled(true);
        EXPECT_EQ(NavMeshPathStatus::PathPartial, Path(west, east).status);

        EXPECT_TRUE(NavMesh::SamplePosition({260, 1, 260}, hit, 2.0f)) << "the island";
        EXPECT_FALSE(NavMesh::SamplePosition({150, 0, 150}, hit, 5.0f)) << "between the two";
        EXPECT_NE(NavMeshPathStatus::PathComplete, Path(west, {260, 0, 260}).status);
        for (auto& o : engine.objects()) Object::Destroy(o.get());
        Step();
    }
}

// 79 rooms in a row along a 320 m strip, each door in its own doorway: area ids
// run out after 62 in one tile, but tiles of 20 m hold only five doors each, so
// every door carves, and shuts only its doorway.
TEST_F(NavMeshTilesTest, EveryDoorOfALargeLevelCarves) {
    nav().buildSettings().tileSize = 20;
    StaticBox("Strip", {160, -0.5f, 4}, {320, 1, 8});
    std::vector<NavMeshObstacle*> doors;
    for (int k = 0; k < 79; ++k) {
        const float x = 4.0f * static_cast<float>(k) + 2;
        StaticBox("WallSouth", {x, 1.5f, 1.5f}, {0.2f, 3, 3});
        StaticBox("WallNorth", {x, 1.5f, 6.5f}, {0.2f, 3, 3});
        GameObject* leaf = GameObject::Create("Door");
        leaf->transform()->SetPosition({x, 1, 4});
        doors.push_back(leaf->AddComponent<NavMeshObstacle>());
        doors.back()->SetSize({0.2f, 2, 2});
    }
    ASSERT_TRUE(nav().Rebuild()) << nav().lastBuild().error;
    const std::vector<NavCarvePlacement>& placed = nav().lastBuild().carves;
    ASSERT_EQ(79u, placed.size());
    for (const NavCarvePlacement& p : placed) EXPECT_NE(0, p.area);
    EXPECT_EQ(1, placed[0].area);

    for (int k : {3, 70, 78}) {
        SCOPED_TRACE(testing::Message() << "door " << k);
        const float x = 4.0f * static_cast<float>(k) + 2;
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition({x - 0.9f, 0, 4}, hit, 0.05f)) << "before the door";
        EXPECT_FALSE(NavMesh::SamplePosition({x, 0, 4}, hit, 0.3f)) << "the doorway";
        EXPECT_EQ(NavMeshPathStatus::PathPartial, Path({x - 1.5f, 0, 4}, {x + 1.5f, 0, 4}).status);
        doors[k]->SetEnabled(false);
        EXPECT_EQ(NavMeshPathStatus::PathComplete, Path({x - 1.5f, 0, 4}, {x + 1.5f, 0, 4}).status);
        doors[k]->SetEnabled(true);
    }
}

// 15 x 15 tiles of 8 m: the way round a wall is as long as on one tile, and an
// agent walks it to the end.
TEST_F(NavMeshTilesTest, PathAcrossManyTilesMatchesTheOneTileMesh) {
    Ground(120, 120);
    StaticBox("Wall", {0, 1.5f, 10}, {60, 3, 0.4f});
    const Vector3 from{-20, 0, -50}, to{30, 0, 55};
    float oneTile = 0;
    for (float tileSize : {200.0f, 8.0f}) {
        nav().buildSettings().tileSize = tileSize;
        ASSERT_TRUE(nav().Rebuild()) << nav().lastBuild().error;
        const NavMeshPath path = Path(from, to);
        ASSERT_EQ(NavMeshPathStatus::PathComplete, path.status) << tileSize;
        if (tileSize > 100) {
            EXPECT_EQ(1, nav().lastBuild().tileCount);
            oneTile = PathLength(path);
            EXPECT_GT(oneTile, Vector3::Distance(from, to) + 1.0f) << "round the wall";
            continue;
        }
        EXPECT_EQ(225, nav().lastBuild().tileCount);
        EXPECT_NEAR(oneTile, PathLength(path), oneTile * 0.01f);
        EXPECT_LE(path.corners.size(), 4u) << "tile borders add no corners";
    }
    NavMeshAgent* a = Agent(from);
    a->speed = 20;
    a->acceleration = 40;
    ASSERT_TRUE(a->SetDestination(to));
    ASSERT_TRUE(StepUntil([&] { return !a->hasPath() && !a->pathPending(); }, 20));
    EXPECT_LT(Vector3::Distance(a->transform()->position(), to), 0.1f);
}

// Thousands of small tiles and a long way round a wall: the search needs more
// nodes than a chapter's, and still reaches the far corner.
TEST_F(NavMeshTilesTest, LongPathOverThousandsOfTilesIsComplete) {
    nav().buildSettings().tileSize = 3.2f;
    Ground(240, 240);
    StaticBox("Wall", {-10, 1.5f, 0}, {220, 3, 0.4f});  // open at the east end only
    ASSERT_TRUE(nav().Rebuild()) << nav().lastBuild().error;
    EXPECT_GT(nav().lastBuild().tileCount, 5000);
    const NavMeshPath path = Path({-110, 0, -110}, {-110, 0, 110});
    EXPECT_EQ(NavMeshPathStatus::PathComplete, path.status);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(Vector3::Distance(path.corners.back(), {-110, 0, 110}), 0.01f);
    EXPECT_GT(PathLength(path), 440.0f) << "round the east end of the wall";
}

TEST_F(NavMeshTilesTest, GeometryTooLargeForTheTilesSaysWhichSettingToChange) {
    struct Case {
        float edge;  // metres of square ground
        float tileSize;
    };
    // 3.5 million tiles of 3.2 m (the smallest tile); 9.8 million, beyond the grid's
    // limit; and a grid whose cells would not even fit an int.
    for (Case c : {Case{6000, 3.2f}, Case{10000, 3.2f}, Case{1e9f, 3.2f}}) {
        NavGeometry g;
        NavBox ground;
        ground.center = {0, -0.5f, 0};
        ground.half = {c.edge / 2, 0.5f, c.edge / 2};
        g.AddBox(ground);
        NavMeshBuildSettings s;
        s.tileSize = c.tileSize;
        const NavMeshBuildResult r = BuildNavMeshData(g, {}, s);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(0u, r.error.find("navigation geometry too large: ")) << r.error;
        EXPECT_NE(std::string::npos, r.error.find("tiles of 3.2 m (tileSize)")) << r.error;
        EXPECT_NE(std::string::npos, r.error.find("raise tileSize")) << r.error;
    }

    // The scene's warning passes the reason on.
    LogCapture log;
    Ground(6000, 6000);
    Agent({0, 0, 0});
    nav().buildSettings().tileSize = 3.2f;
    EXPECT_FALSE(nav().Rebuild());
    EXPECT_TRUE(log.ContainsFragment(
        "Navigation: scene 'Untitled' has no mesh: navigation geometry too large: "));
    EXPECT_FALSE(log.ContainsFragment("no walkable geometry"));
}

TEST(NavReferenceBits, TilesAndPolygonsShareTwentyTwoBits) {
    struct Case {
        long long tiles, polys;
        bool fits;
    };
    const Case cases[] = {
        {1, 1 << 22, true}, {2, 1 << 22, false}, {100, 8192, true},
        {4096, 1024, true}, {4097, 1024, false}, {4096, 1025, false},
        {1 << 21, 2, true}, {1 << 22, 1, true},  {(1 << 22) + 1, 1, false},
    };
    for (const Case& c : cases) {
        const std::string e = NavReferenceBitsError(c.tiles, c.polys, 100);
        EXPECT_EQ(c.fits, e.empty()) << c.tiles << " tiles, " << c.polys << " polygons: " << e;
        if (!c.fits) {
            EXPECT_NE(std::string::npos, e.find("polygons in one need")) << e;
        }
    }
}

}  // namespace
