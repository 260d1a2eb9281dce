#pragma once
// Turns world-space triangles into Detour navigation mesh data with Recast.
// Pure and engine-free: the navigation service gathers the scene's geometry
// and hands it here; tests and tools may feed triangles directly.
//
// Units are scene units (metres) and degrees. The result is a grid of square
// Detour tiles over the bounds of the input, built in parallel on the machine's
// cores; tiles with nothing walkable are left out.
#include <cstdint>
#include <string>
#include <vector>

#include "host/math/Vector.h"

namespace host {

/// Agent and voxel parameters of a mesh build. Changing any of them changes the mesh.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;     ///< walls are kept this far from walkable space
    float agentHeight = 2.0f;     ///< minimum free height above walkable ground
    float agentMaxClimb = 0.4f;   ///< largest step up or down an agent takes
    float agentMaxSlope = 45.0f;  ///< steepest walkable ground, degrees
    float cellSize = 0.2f;        ///< horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.05f;     ///< vertical voxel size: the error of mesh heights
    float minRegionArea = 2.0f;   ///< islands smaller than this (square metres) are dropped
    float tileSize = 100.0f;      ///< edge of a square tile; rounded to whole cells
};

/// A box in world space: centre, unit axes, half extents along them.
struct NavBox {
    Vector3 center{};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half{0.5f, 0.5f, 0.5f};
};

/// Triangle soup in world space; indices into `vertices`.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;  ///< three per triangle

    /// Appends the box as 12 triangles facing outwards.
    void AddBox(const NavBox& box);
    bool empty() const { return indices.empty(); }
};

/// A volume whose polygons get an area of their own so they can be switched off
/// later (a closed door).
struct NavCarveVolume {
    NavBox box;
};

/// Area id of ordinary walkable polygons in the built data.
inline constexpr uint8_t kNavGroundArea = 63;
/// Highest area id a carve volume may use.
inline constexpr uint8_t kNavMaxCarveArea = 62;

/// Where a carve volume went: its Recast area id and the tiles its footprint
/// reaches (x0..x1, y0..y1). Ids are reused by volumes that share no tile, so
/// (tile, area) names one volume; `area` is 0 when all 62 were taken in its tiles.
struct NavCarvePlacement {
    uint8_t area = 0;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    bool Covers(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool operator==(const NavCarvePlacement&) const = default;
};

struct NavMeshBuildResult {
    std::vector<std::vector<unsigned char>> tiles;  ///< Detour tile data; empty on failure
    Vector3 origin{};                               ///< corner of tile (0, 0), lowest x and z
    float tileWidth = 0;                            ///< edge of a tile in metres
    int maxTilePolys = 0;                           ///< most polygons in one tile
    int tileCount = 0;                      ///< tiles built (kept when `tiles` is handed on)
    std::vector<NavCarvePlacement> carves;  ///< one per carve volume, in their order
    std::string error;                      ///< why the build failed, when it did
    bool fromCache = false;
    double milliseconds = 0;  ///< time spent building (or loading)
    bool ok() const { return tileCount > 0; }
};

/// Why `tiles` tiles holding up to `polysPerTile` polygons each cannot all be
/// told apart by Detour's 32-bit polygon references; empty when they can.
std::string NavReferenceBitsError(long long tiles, long long polysPerTile, float tileSize);

/// Builds the mesh. Fails (no tiles, `error` set) for empty input, when Recast
/// finds nothing walkable, or when the geometry needs more tiles or polygons
/// than polygon references can address (the error names the setting to change).
NavMeshBuildResult BuildNavMeshData(const NavGeometry& geometry,
                                    const std::vector<NavCarveVolume>& carves,
                                    const NavMeshBuildSettings& settings);

/// The placement of each carve volume in the tile grid of `geometry`, as a
/// build makes it (a mesh loaded from the cache gets it this way).
std::vector<NavCarvePlacement> PlaceNavCarves(const NavGeometry& geometry,
                                              const std::vector<NavCarveVolume>& carves,
                                              const NavMeshBuildSettings& settings);

/// A hash of everything that decides the built data (input, carves, settings).
uint64_t NavMeshContentHash(const NavGeometry& geometry, const std::vector<NavCarveVolume>& carves,
                            const NavMeshBuildSettings& settings);

/// As BuildNavMeshData, but looks in `cacheDir` for data built from the same
/// content first and stores fresh builds there. An empty `cacheDir` disables
/// the cache; an unwritable one only costs the store.
NavMeshBuildResult BuildNavMeshDataCached(const NavGeometry& geometry,
                                          const std::vector<NavCarveVolume>& carves,
                                          const NavMeshBuildSettings& settings,
                                          const std::string& cacheDir);

}  // namespace host
