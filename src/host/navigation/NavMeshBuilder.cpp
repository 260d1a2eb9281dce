#include "host/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace host {

namespace {

// Bumped whenever the build pipeline changes, so stale cache files are ignored.
constexpr uint32_t kPipelineVersion = 1;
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
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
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

bool Voxelise(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts,
              const NavGeometry& g, rcHeightfield& hf) {
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(g.indices.size() / 3);
    if (!rcCreateHeightfield(&ctx, hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, g.indices.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, g.indices.data(), areas.data(), ntris, hf,
                              cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, hf);
    return true;
}

bool BuildRegions(rcContext& ctx, const rcConfig& cfg, const std::vector<NavCarveVolume>& carves,
                  float radius, rcCompactHeightfield& chf) {
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, chf)) return false;
    for (const NavCarveVolume& c : carves) {
        float poly[12], ymin, ymax;
        CarveFootprint(c.box, radius, poly, ymin, ymax);
        rcMarkConvexPolyArea(&ctx, poly, 4, ymin - cfg.walkableClimb * cfg.ch, ymax, c.area, chf);
    }
    if (!rcBuildDistanceField(&ctx, chf)) return false;
    return rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
}

std::vector<unsigned char> ToDetour(const rcConfig& cfg, const NavMeshBuildSettings& s,
                                    rcPolyMesh& pm, rcPolyMeshDetail& dm) {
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

std::string BuildInto(const NavGeometry& g, const std::vector<NavCarveVolume>& carves,
                      const NavMeshBuildSettings& s, std::vector<unsigned char>& out) {
    if (g.empty()) return "no walkable geometry";
    std::vector<float> verts;
    verts.reserve(g.vertices.size() * 3);
    for (Vector3 v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    rcContext ctx(false);
    const rcConfig cfg = MakeConfig(s, verts);

    RecastPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !Voxelise(ctx, cfg, verts, g, *hf)) return "voxelisation failed";
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return "compaction failed";
    hf.reset();
    if (!BuildRegions(ctx, cfg, carves, s.agentRadius, *chf)) return "region building failed";
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return "contour building failed";
    RecastPtr<rcPolyMesh> pm(rcAllocPolyMesh());
    if (!pm || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pm))
        return "polygon building failed";
    if (pm->npolys == 0) return "no walkable geometry";
    RecastPtr<rcPolyMeshDetail> dm(rcAllocPolyMeshDetail());
    if (!dm || !rcBuildPolyMeshDetail(&ctx, *pm, *chf, cfg.detailSampleDist,
                                      cfg.detailSampleMaxError, *dm))
        return "detail mesh building failed";
    out = ToDetour(cfg, s, *pm, *dm);
    return out.empty() ? "Detour data creation failed" : "";
}

class Hasher {
public:
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

void HashBox(Hasher& h, const NavBox& b) {
    h.Value(b.center);
    for (const Vector3& a : b.axis) h.Value(a);
    h.Value(b.half);
}

std::string CachePath(const std::string& dir, uint64_t hash) {
    char name[40];
    std::snprintf(name, sizeof name, "nav-%016llx.bin", static_cast<unsigned long long>(hash));
    return (std::filesystem::path(dir) / name).string();
}

struct CacheHeader {
    char magic[4] = {'D', 'M', 'N', 'V'};
    uint32_t version = kPipelineVersion;
    uint64_t hash = 0;
    uint64_t size = 0;
};

bool ReadCache(const std::string& path, uint64_t hash, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    CacheHeader h, expect;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    if (std::memcmp(h.magic, expect.magic, 4) != 0 || h.version != kPipelineVersion ||
        h.hash != hash || h.size == 0 || h.size > (1ull << 30))
        return false;
    out.resize(h.size);
    if (in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(h.size)))
        return true;
    out.clear();
    return false;
}

void WriteCache(const std::string& dir, const std::string& path, uint64_t hash,
                const std::vector<unsigned char>& data) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Written aside and renamed, so a reader never sees half a file; the name is the
    // writer's own, so that runs building the same mesh at once (parallel tests) never
    // write into one temporary file.
    static std::atomic<unsigned> serial{0};
    const std::string tmp =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        CacheHeader h;
        h.hash = hash;
        h.size = data.size();
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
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

uint64_t NavMeshContentHash(const NavGeometry& g, const std::vector<NavCarveVolume>& carves,
                            const NavMeshBuildSettings& s) {
    Hasher h;
    h.Value(kPipelineVersion);
    h.Bytes(g.vertices.data(), g.vertices.size() * sizeof(Vector3));
    h.Bytes(g.indices.data(), g.indices.size() * sizeof(int32_t));
    for (const NavCarveVolume& c : carves) {
        HashBox(h, c.box);
        h.Value(c.area);
    }
    h.Value(s);
    return h.value();
}

NavMeshBuildResult BuildNavMeshData(const NavGeometry& g, const std::vector<NavCarveVolume>& carves,
                                    const NavMeshBuildSettings& s) {
    const auto t0 = std::chrono::steady_clock::now();
    NavMeshBuildResult r;
    r.error = BuildInto(g, carves, s, r.data);
    if (!r.error.empty()) r.data.clear();
    r.milliseconds = MillisecondsSince(t0);
    return r;
}

NavMeshBuildResult BuildNavMeshDataCached(const NavGeometry& g,
                                          const std::vector<NavCarveVolume>& carves,
                                          const NavMeshBuildSettings& s,
                                          const std::string& cacheDir) {
    if (cacheDir.empty() || g.empty()) return BuildNavMeshData(g, carves, s);
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t hash = NavMeshContentHash(g, carves, s);
    const std::string path = CachePath(cacheDir, hash);
    NavMeshBuildResult r;
    if (ReadCache(path, hash, r.data)) {
        r.fromCache = true;
        r.milliseconds = MillisecondsSince(t0);
        return r;
    }
    r = BuildNavMeshData(g, carves, s);
    if (!r.data.empty()) WriteCache(cacheDir, path, hash, r.data);
    return r;
}

}  // namespace host
