/*
 * Feeds the mesh builder hand-made boxes, with no scene or engine behind them, and checks what
 * comes back. Boxes are collected in a NavGeometry and passed to BuildNavMeshData, or to the
 * cached variant with a directory; the tests then read ok(), error and the stored data from the
 * result. The cache test depends on the order of its calls, since an earlier build leaves files
 * that a later one may hit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/math/Quaternion.h"
#include "host/navigation/NavMeshBuilder.h"

using namespace host;

namespace {

// Rotates the three unit axes and halves the size, so a size of {10, 1, 10} is stored as half
// extents {5, 0.5, 5} along the turned axes.
NavBox Turned(Vector3 center, Vector3 size, Quaternion rot) {
    NavBox b;
    b.center = center;
    b.axis[0] = rot * Vector3::right();
    b.axis[1] = rot * Vector3::up();
    b.axis[2] = rot * Vector3::forward();
    b.half = size * 0.5f;
    return b;
}

NavGeometry Floor(Quaternion rot = Quaternion::identity(), Vector3 size = {10, 1, 10}) {
    NavGeometry g;
    g.AddBox(Turned({0, -0.5f, 0}, size, rot));
    return g;
}

}  // namespace

// Recast only walks on faces wound counter-clockwise from above; a box must come
// out walkable however its own axes are turned.
TEST(NavMeshBuilder, BoxTopIsWalkableInAnyOrientation) {
    // The size is given along the box's own axes, so the thin side has to follow the turn. After
    // 90 degrees about x the local z axis is vertical and the size is {10, 10, 1}; after 90
    // degrees about z it is local x, hence {1, 10, 10}.
    struct Case {
        Vector3 euler;
        Vector3 size;
    };
    // Each is a 10 x 10 slab lying flat, reached through different local axes.
    const Case cases[] = {{{0, 0, 0}, {10, 1, 10}},   {{180, 0, 0}, {10, 1, 10}},
                          {{0, 0, 180}, {10, 1, 10}}, {{0, 45, 0}, {10, 1, 10}},
                          {{90, 0, 0}, {10, 10, 1}},  {{0, 0, 90}, {1, 10, 10}}};
    for (const Case& c : cases) {
        const NavGeometry g = Floor(Quaternion::Euler(c.euler), c.size);
        // Six faces of two triangles with three corners each make 36 indices, whichever way the
        // box is turned.
        EXPECT_EQ(36u, g.indices.size());
        NavMeshBuildResult res = BuildNavMeshData(g, {}, NavMeshBuildSettings{});
        EXPECT_TRUE(res.ok()) << c.euler.x << "," << c.euler.y << "," << c.euler.z << ": "
                              << res.error;
    }
}

TEST(NavMeshBuilder, SlopesSteeperThanTheLimitAreNotWalkable) {
    struct Case {
        float degrees;
        bool walkable;
    };
    // The default settings decide the limit; these cases only pin it between 44 and 60 degrees.
    // Turning about z tilts the top face by exactly that angle.
    for (Case c : {Case{30, true}, Case{44, true}, Case{60, false}}) {
        NavGeometry g;
        g.AddBox(Turned({0, 0, 0}, {8, 0.05f, 8}, Quaternion::Euler(0, 0, c.degrees)));
        NavMeshBuildResult res = BuildNavMeshData(g, {}, NavMeshBuildSettings{});
        EXPECT_EQ(c.walkable, res.ok()) << c.degrees << " degrees: " << res.error;
    }
}

TEST(NavMeshBuilder, InputWithNothingWalkableFailsWithReason) {
    NavGeometry panel;  // upright and of no thickness: no extent in x at all
    NavBox b;
    b.half = {0, 1, 3};
    panel.AddBox(b);
    // Geometry with no boxes and geometry with a box but no usable top must end in the same
    // message.
    for (const NavGeometry& g : {NavGeometry{}, panel}) {
        NavMeshBuildResult res = BuildNavMeshData(g, {}, NavMeshBuildSettings{});
        EXPECT_FALSE(res.ok());
        EXPECT_EQ("no walkable geometry", res.error);
    }
}

TEST(NavMeshBuilder, CacheReturnsTheSameDataAndMissesOnOtherContent) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "dunmoor-navcache-test";
    // Files left by an earlier run would turn the first build into a hit and fail the fromCache
    // check.
    fs::remove_all(dir);
    NavMeshBuildSettings s;
    // The floor is 10 m wide, and 10 / 4 = 2.5 rounds up to 3 tiles a side, which gives the 9
    // expected below.
    s.tileSize = 4;  // 3 x 3 tiles, each stored
    const NavGeometry g = Floor();
    NavBox door;
    door.half = {0.1f, 1, 0.7f};
    const std::vector<NavCarveVolume> carves = {{door}};

    NavMeshBuildResult first = BuildNavMeshDataCached(g, carves, s, dir.string());
    ASSERT_TRUE(first.ok());
    EXPECT_FALSE(first.fromCache);
    NavMeshBuildResult again = BuildNavMeshDataCached(g, carves, s, dir.string());
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(9, again.tileCount);
    EXPECT_EQ(first.tiles, again.tiles);
    EXPECT_EQ(first.origin, again.origin);
    EXPECT_EQ(first.tileWidth, again.tileWidth);
    EXPECT_EQ(first.maxTilePolys, again.maxTilePolys);
    // Stops the test before carves[0] is read from an empty list.
    ASSERT_EQ(1u, again.carves.size());
    EXPECT_EQ(1, again.carves[0].area) << "placed again as the build placed it";
    EXPECT_EQ(first.carves[0], again.carves[0]);

    // Anything that shapes the mesh is part of the key: geometry, carves, settings.
    NavMeshBuildSettings wider = s;
    wider.agentRadius = 0.6f;
    // These three calls build on each other. This one differs from the first build in carves and
    // radius, the next differs from the first only in its carves and from this one only in its
    // radius, and the last differs from the second only in the floor's width.
    EXPECT_FALSE(BuildNavMeshDataCached(g, {}, wider, dir.string()).fromCache);
    EXPECT_FALSE(BuildNavMeshDataCached(g, {}, s, dir.string()).fromCache);
    EXPECT_FALSE(BuildNavMeshDataCached(Floor({}, {12, 1, 10}), {}, s, dir.string()).fromCache);

    // A damaged file is rebuilt, not trusted.
    for (const auto& f : fs::directory_iterator(dir)) fs::resize_file(f.path(), 40);
    // Each file in the directory is now 40 bytes long, including the one for these inputs, so the
    // build has to run again and yield the same tiles as the first.
    NavMeshBuildResult rebuilt = BuildNavMeshDataCached(g, carves, s, dir.string());
    EXPECT_FALSE(rebuilt.fromCache);
    EXPECT_EQ(first.tiles, rebuilt.tiles);
    fs::remove_all(dir);
}
