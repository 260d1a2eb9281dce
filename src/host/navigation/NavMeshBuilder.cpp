#include "host/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#include "host/math/Mathf.h"

namespace host {

namespace {

constexpr uint16_t kWalkFlag = 1;
constexpr int kVertsPerPoly = 6;

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

rcConfig MakeConfig(const NavMeshBuildSettings& s, const std::vector<float>& verts) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
    // A little room above the highest surface, so agents standing on it have free height.
    cfg.bmax[1] += s.agentHeight;
    return cfg;
}

// Footprint of a carve box on the ground plane, grown by the agent radius so
// that a closed doorway is shut for the agent's whole body.
void CarveFootprint(const NavBox& box, float radius, float out[12], float& ymin, float& ymax) {
    Vector3 half = box.half;
    Vector3 extent{};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(box.axis[i].y) < 0.7f) half[i] += radius;
        extent.y += std::fabs(box.axis[i].y) * half[i];
    }
    ymin = box.center.y - extent.y;
    ymax = box.center.y + extent.y;
    // The two most horizontal axes span the footprint.
    int a = 0, b = 2;
    if (std::fabs(box.axis[0].y) >= 0.7f) a = 1;
    if (std::fabs(box.axis[2].y) >= 0.7f) b = 1;
    Vector3 u = box.axis[a] * half[a], v = box.axis[b] * half[b];
    const Vector3 corners[4] = {box.center - u - v, box.center + u - v, box.center + u + v,
                                box.center - u + v};
    for (int i = 0; i < 4; ++i) {
        out[i * 3] = corners[i].x;
        out[i * 3 + 1] = corners[i].y;
        out[i * 3 + 2] = corners[i].z;
    }
}

bool BuildRegions(rcContext& ctx, const rcConfig& cfg, const std::vector<NavCarveVolume>& carves,
                  const std::vector<NavCarvePlacement>& placed, int tx, int ty, float radius,
                  rcCompactHeightfield& chf) {
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, chf)) return false;
    for (size_t i = 0; i < carves.size(); ++i) {
        if (placed[i].area == 0 || !placed[i].Covers(tx, ty)) continue;
        float poly[12], ymin, ymax;
        CarveFootprint(carves[i].box, radius, poly, ymin, ymax);
        rcMarkConvexPolyArea(&ctx, poly, 4, ymin - cfg.walkableClimb * cfg.ch, ymax, placed[i].area,
                             chf);
    }
    if (!rcBuildDistanceField(&ctx, chf)) return false;
    return rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
}

// A tile's grid: its cells plus a border on each side, so that walls and
// erosion just outside the tile shape its edges as they would in one piece.
// The last row and column stop where the geometry does, so that a level
// smaller than a tile costs no more than its own size.
rcConfig TileConfig(const rcConfig& whole, int tx, int ty) {
    rcConfig cfg = whole;
    const int ts = whole.tileSize;
    const int cellsX = std::min(ts, whole.width - tx * ts);
    const int cellsY = std::min(ts, whole.height - ty * ts);
    const float pad = static_cast<float>(whole.borderSize) * whole.cs;
    cfg.width = cellsX + 2 * whole.borderSize;
    cfg.height = cellsY + 2 * whole.borderSize;
    cfg.bmin[0] = whole.bmin[0] + static_cast<float>(tx * ts) * whole.cs - pad;
    cfg.bmin[2] = whole.bmin[2] + static_cast<float>(ty * ts) * whole.cs - pad;
    cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * whole.cs;
    cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * whole.cs;
    return cfg;
}

struct TileOut {
    std::vector<unsigned char> data;  ///< empty for a tile with nothing walkable
    int polys = 0;
    std::string error;
};

std::vector<unsigned char> ToDetour(const rcConfig& cfg, const NavMeshBuildSettings& s, int tx,
                                    int ty, rcPolyMesh& pm, rcPolyMeshDetail& dm) {
    for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = kWalkFlag;
    // Recast lifts the mesh one voxel above the surface it stands for; put it back,
    // so that agents stand on the floor rather than above it.
    pm.bmin[1] -= cfg.ch;
    pm.bmax[1] -= cfg.ch;
    for (int i = 0; i < dm.nverts; ++i) dm.verts[i * 3 + 1] -= cfg.ch;
    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = dm.meshes;
    p.detailVerts = dm.verts;
    p.detailVertsCount = dm.nverts;
    p.detailTris = dm.tris;
    p.detailTriCount = dm.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &raw, &size)) return {};
    std::vector<unsigned char> out(raw, raw + size);
    dtFree(raw);
    return out;
}

// The tile grid over the input: the whole grid's config (tile and border sizes
// in cells) and the tile counts.
struct TileGrid {
    rcConfig whole{};
    int tilesX = 0, tilesY = 0;

    // Tiles whose grid, border included, overlaps x in [x0, x1] and z in [z0, z1].
    std::array<int, 4> Range(float x0, float x1, float z0, float z1) const {
        const float tw = static_cast<float>(whole.tileSize) * whole.cs;
        const float pad = static_cast<float>(whole.borderSize) * whole.cs;
        auto cell = [&](float v, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / tw)), 0, count - 1);
        };
        return {cell(x0 - pad, whole.bmin[0], tilesX), cell(x1 + pad, whole.bmin[0], tilesX),
                cell(z0 - pad, whole.bmin[2], tilesY), cell(z1 + pad, whole.bmin[2], tilesY)};
    }
};

// Input of the tile build: all vertices, and each tile's triangles.
struct TileInput {
    const std::vector<float>& verts;
    const std::vector<NavCarveVolume>& carves;
    const std::vector<NavCarvePlacement>& placed;
    const NavMeshBuildSettings& settings;
    rcConfig whole;
    int tilesX = 0;
    std::vector<int> first;  ///< per tile, where its triangles start in `tris` (CSR)
    std::vector<int> tris;   ///< three vertex indices per triangle
};

TileOut BuildTile(const TileInput& in, int tile) {
    TileOut out;
    const int tx = tile % in.tilesX, ty = tile / in.tilesX;
    const int* tris = in.tris.data() + in.first[tile];
    const int ntris = (in.first[tile + 1] - in.first[tile]) / 3;
    if (ntris == 0) return out;
    const rcConfig cfg = TileConfig(in.whole, tx, ty);
    const int nverts = static_cast<int>(in.verts.size() / 3);
    rcContext ctx(false);

    RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        out.error = "voxelisation failed";
        return out;
    }
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nverts, tris, ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nverts, tris, areas.data(), ntris, *hf,
                              cfg.walkableClimb)) {
        out.error = "voxelisation failed";
        return out;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        out.error = "compaction failed";
        return out;
    }
    hf.reset();
    if (chf->spanCount == 0) return out;
    if (!BuildRegions(ctx, cfg, in.carves, in.placed, tx, ty, in.settings.agentRadius, *chf)) {
        out.error = "region building failed";
        return out;
    }
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        out.error = "contour building failed";
        return out;
    }
    if (cset->nconts == 0) return out;
    RecastPtr<rcPolyMesh> pm(rcAllocPolyMesh());
    if (!pm || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm)) {
        out.error = "polygon building failed (more than 65534 vertices in a tile: lower tileSize)";
        return out;
    }
    if (pm->npolys == 0) return out;
    RecastPtr<rcPolyMeshDetail> dm(rcAllocPolyMeshDetail());
    if (!dm || !rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist,
                                      cfg.detailSampleMaxError, *dm)) {
        out.error = "detail mesh building failed";
        return out;
    }
    out.polys = pm->npolys;
    out.data = ToDetour(cfg, in.settings, tx, ty, *pm, *dm);
    if (out.data.empty())
        out.error =
            "Detour data creation failed (more than 65535 vertices in a tile: lower tileSize)";
    return out;
}

// Polygon references are 32 bits: tile index, polygon index, and at least this
// many bits of salt (Detour refuses a mesh with less).
constexpr int kRefBits = 32;
constexpr int kMinSaltBits = 10;
// Beyond this many tiles in the grid the level cannot be addressed whatever it holds.
constexpr long long kMaxGridTiles = 1ll << (kRefBits - kMinSaltBits);

int BitsFor(long long n) {
    int bits = 0;
    while ((1ll << bits) < n) ++bits;
    return bits;
}

std::string TileCountError(long long tiles, float tileSize) {
    char msg[200];
    std::snprintf(msg, sizeof msg,
                  "navigation geometry too large: %lld tiles of %.1f m (tileSize) are more "
                  "than polygon references can address; raise tileSize",
                  tiles, static_cast<double>(tileSize));
    return msg;
}

// Sorts each triangle into every tile whose grid (border included) it overlaps.
// Fails when the occupied tiles alone are more than polygon references can address.
std::string BinTriangles(const NavGeometry& g, const TileGrid& grid, TileInput& in) {
    const int ntris = static_cast<int>(g.indices.size() / 3);
    std::vector<std::array<int, 4>> ranges(ntris);  // x0, x1, y0, y1
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {Mathf::Infinity, Mathf::Infinity},
              hi[2] = {-Mathf::Infinity, -Mathf::Infinity};
        for (int k = 0; k < 3; ++k) {
            const float* v = &in.verts[static_cast<size_t>(g.indices[t * 3 + k]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        ranges[t] = grid.Range(lo[0], hi[0], lo[1], hi[1]);
    }
    const size_t tiles = static_cast<size_t>(grid.tilesX) * static_cast<size_t>(grid.tilesY);
    std::vector<int> count(tiles + 1, 0);
    for (const auto& r : ranges)
        for (int y = r[2]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[1]; ++x) ++count[static_cast<size_t>(y) * grid.tilesX + x];
    const long long occupied =
        std::count_if(count.begin(), count.end(), [](int c) { return c > 0; });
    if (BitsFor(occupied) > kRefBits - kMinSaltBits - 1)
        return TileCountError(occupied, static_cast<float>(grid.whole.tileSize) * grid.whole.cs);
    in.first.assign(tiles + 1, 0);
    for (size_t i = 0; i < tiles; ++i) in.first[i + 1] = in.first[i] + count[i] * 3;
    in.tris.resize(static_cast<size_t>(in.first[tiles]));
    std::vector<int> at(in.first.begin(), in.first.end() - 1);
    for (int t = 0; t < ntris; ++t) {
        const auto& r = ranges[t];
        for (int y = r[2]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[1]; ++x) {
                int& pos = at[static_cast<size_t>(y) * grid.tilesX + x];
                for (int k = 0; k < 3; ++k) in.tris[pos++] = g.indices[t * 3 + k];
            }
    }
    return {};
}

// Gives each carve volume, in order, the lowest area id that no earlier volume
// in any of its tiles has: a chapter's volumes get 1, 2, 3..., and a level of
// any size can carve up to 62 volumes around every tile.
std::vector<NavCarvePlacement> PlaceCarves(const std::vector<NavCarveVolume>& carves,
                                           const TileGrid& grid, float radius) {
    std::vector<NavCarvePlacement> placed(carves.size());
    if (carves.empty()) return placed;
    std::vector<uint64_t> taken(static_cast<size_t>(grid.tilesX) * grid.tilesY, 0);
    for (size_t i = 0; i < carves.size(); ++i) {
        float poly[12], ymin, ymax;
        CarveFootprint(carves[i].box, radius, poly, ymin, ymax);
        float lo[2] = {poly[0], poly[2]}, hi[2] = {poly[0], poly[2]};
        for (int k = 1; k < 4; ++k) {
            lo[0] = std::min(lo[0], poly[k * 3]);
            hi[0] = std::max(hi[0], poly[k * 3]);
            lo[1] = std::min(lo[1], poly[k * 3 + 2]);
            hi[1] = std::max(hi[1], poly[k * 3 + 2]);
        }
        const std::array<int, 4> r = grid.Range(lo[0], hi[0], lo[1], hi[1]);
        uint64_t used = 0;
        for (int y = r[2]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[1]; ++x)
                used |= taken[static_cast<size_t>(y) * grid.tilesX + x];
        uint8_t area = 1;
        while (area <= kNavMaxCarveArea && (used >> area & 1)) ++area;
        if (area > kNavMaxCarveArea) continue;
        placed[i] = {area, r[0], r[1], r[2], r[3]};
        for (int y = r[2]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[1]; ++x)
                taken[static_cast<size_t>(y) * grid.tilesX + x] |= uint64_t{1} << area;
    }
    return placed;
}

// Builds every tile on the machine's cores; results in tile order, whatever
// thread built them, so the data is the same on any machine.
std::vector<TileOut> BuildTiles(const TileInput& in) {
    const int tiles = static_cast<int>(in.first.size()) - 1;
    std::vector<TileOut> out(tiles);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int t; (t = next.fetch_add(1)) < tiles;) out[t] = BuildTile(in, t);
    };
    int occupied = 0;
    for (int t = 0; t < tiles; ++t) occupied += in.first[t + 1] > in.first[t];
    const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(1, occupied));
    std::vector<std::thread> pool;
    // Where threads cannot be had (a platform without them, a process at its
    // limit), the tiles are built by those there are, this one at least.
    try {
        for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& t : pool) t.join();
    return out;
}

std::vector<float> Flatten(const NavGeometry& g) {
    std::vector<float> verts;
    verts.reserve(g.vertices.size() * 3);
    for (Vector3 v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    return verts;
}

std::string MakeGrid(const std::vector<float>& verts, const NavMeshBuildSettings& s,
                     TileGrid& grid) {
    rcConfig& w = grid.whole;
    w = MakeConfig(s, verts);
    w.tileSize = std::max(16, static_cast<int>(std::lround(s.tileSize / w.cs)));
    w.borderSize = w.walkableRadius + 3;
    const float tw = static_cast<float>(w.tileSize) * w.cs;
    // Counted in floating point first: the grid of a vast level overflows ints.
    const double gridX = std::ceil((w.bmax[0] - w.bmin[0]) / tw + 0.5);
    const double gridY = std::ceil((w.bmax[2] - w.bmin[2]) / tw + 0.5);
    if (gridX * gridY > static_cast<double>(kMaxGridTiles))
        return TileCountError(static_cast<long long>(std::min(gridX * gridY, 1e18)), tw);
    rcCalcGridSize(w.bmin, w.bmax, w.cs, &w.width, &w.height);
    // A level flat in x or z (a lone upright panel) still has one cell across.
    w.width = std::max(w.width, 1);
    w.height = std::max(w.height, 1);
    grid.tilesX = (w.width + w.tileSize - 1) / w.tileSize;
    grid.tilesY = (w.height + w.tileSize - 1) / w.tileSize;
    return {};
}

std::string BuildInto(const NavGeometry& g, const std::vector<NavCarveVolume>& carves,
                      const NavMeshBuildSettings& s, NavMeshBuildResult& r) {
    if (g.empty()) return "no walkable geometry";
    const std::vector<float> verts = Flatten(g);
    TileGrid grid;
    if (std::string e = MakeGrid(verts, s, grid); !e.empty()) return e;
    const rcConfig& w = grid.whole;
    const float tw = static_cast<float>(w.tileSize) * w.cs;
    r.carves = PlaceCarves(carves, grid, s.agentRadius);
    TileInput in{verts, carves, r.carves, s, w, grid.tilesX, {}, {}};
    if (std::string e = BinTriangles(g, grid, in); !e.empty()) return e;

    std::vector<TileOut> built = BuildTiles(in);
    for (TileOut& t : built) {
        if (!t.error.empty()) return t.error;
        if (t.data.empty()) continue;
        r.maxTilePolys = std::max(r.maxTilePolys, t.polys);
        r.tiles.push_back(std::move(t.data));
    }
    if (r.tiles.empty()) return "no walkable geometry";
    if (std::string e =
            NavReferenceBitsError(static_cast<long long>(r.tiles.size()), r.maxTilePolys, tw);
        !e.empty())
        return e;
    r.origin = {w.bmin[0], w.bmin[1], w.bmin[2]};
    r.tileWidth = tw;
    r.tileCount = static_cast<int>(r.tiles.size());
    return {};
}

double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

void NavGeometry::AddBox(const NavBox& b) {
    const int32_t base = static_cast<int32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        Vector3 p = b.center;
        for (int k = 0; k < 3; ++k) p += b.axis[k] * (((i >> k) & 1) ? b.half[k] : -b.half[k]);
        vertices.push_back(p);
    }
    // Faces as corner-bit quads; each is wound so its normal points out of the box.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        Vector3 a = vertices[base + f[0]], c = vertices[base + f[2]];
        Vector3 n = Vector3::Cross(vertices[base + f[1]] - a, c - a);
        Vector3 out = (a + c) * 0.5f - b.center;
        const bool flip = Vector3::Dot(n, out) < 0;
        const int q[4] = {f[0], flip ? f[3] : f[1], f[2], flip ? f[1] : f[3]};
        indices.insert(indices.end(), {base + q[0], base + q[1], base + q[2]});
        indices.insert(indices.end(), {base + q[0], base + q[2], base + q[3]});
    }
}

NavMeshBuildResult BuildNavMeshData(const NavGeometry& g, const std::vector<NavCarveVolume>& carves,
                                    const NavMeshBuildSettings& s) {
    const auto t0 = std::chrono::steady_clock::now();
    NavMeshBuildResult r;
    r.error = BuildInto(g, carves, s, r);
    if (!r.error.empty()) {
        r.tiles.clear();
        r.carves.clear();
        r.tileCount = 0;
    }
    r.milliseconds = MillisecondsSince(t0);
    return r;
}

std::vector<NavCarvePlacement> PlaceNavCarves(const NavGeometry& g,
                                              const std::vector<NavCarveVolume>& carves,
                                              const NavMeshBuildSettings& s) {
    TileGrid grid;
    if (g.empty() || !MakeGrid(Flatten(g), s, grid).empty())
        return std::vector<NavCarvePlacement>(carves.size());
    return PlaceCarves(carves, grid, s.agentRadius);
}

std::string NavReferenceBitsError(long long tiles, long long polysPerTile, float tileSize) {
    const int tileBits = BitsFor(tiles), polyBits = BitsFor(polysPerTile);
    if (tileBits + polyBits <= kRefBits - kMinSaltBits) return {};
    char msg[300];
    std::snprintf(msg, sizeof msg,
                  "navigation geometry too large: %lld tiles of %.1f m (tileSize) with up to "
                  "%lld polygons in one need %d + %d bits of a polygon reference, more than "
                  "the %d there are; change tileSize",
                  tiles, static_cast<double>(tileSize), polysPerTile, tileBits, polyBits,
                  kRefBits - kMinSaltBits);
    return msg;
}

}  // namespace host
