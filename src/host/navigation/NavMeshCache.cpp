// Built meshes cached on disk, keyed by a hash of everything that shapes them.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/navigation/NavMeshBuilder.h"

namespace host {

namespace {

// Bumped whenever the build pipeline or the file layout changes, so stale cache
// files are ignored (2: tiled meshes, carve areas reused across tiles).
constexpr uint32_t kPipelineVersion = 2;
// No tile and no file of a sane level comes near these.
constexpr uint64_t kMaxTileBytes = 1ull << 28;
constexpr uint32_t kMaxTiles = 1u << 22;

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

// File: header, then each tile as its byte count and its Detour data.
struct CacheHeader {
    char magic[4] = {'D', 'M', 'N', 'V'};
    uint32_t version = kPipelineVersion;
    uint64_t hash = 0;
    float origin[3] = {0, 0, 0};
    float tileWidth = 0;
    int32_t maxTilePolys = 0;
    uint32_t tileCount = 0;
};

bool ReadCache(const std::string& path, uint64_t hash, NavMeshBuildResult& r) {
    std::ifstream in(path, std::ios::binary);
    CacheHeader h, expect;
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    if (std::memcmp(h.magic, expect.magic, 4) != 0 || h.version != kPipelineVersion ||
        h.hash != hash || h.tileCount == 0 || h.tileCount > kMaxTiles || !(h.tileWidth > 0) ||
        h.maxTilePolys <= 0)
        return false;
    r.tiles.resize(h.tileCount);
    for (std::vector<unsigned char>& tile : r.tiles) {
        uint64_t size = 0;
        if (!in.read(reinterpret_cast<char*>(&size), sizeof size) || size == 0 ||
            size > kMaxTileBytes) {
            r.tiles.clear();
            return false;
        }
        tile.resize(size);
        if (!in.read(reinterpret_cast<char*>(tile.data()), static_cast<std::streamsize>(size))) {
            r.tiles.clear();
            return false;
        }
    }
    r.origin = {h.origin[0], h.origin[1], h.origin[2]};
    r.tileWidth = h.tileWidth;
    r.maxTilePolys = h.maxTilePolys;
    r.tileCount = static_cast<int>(h.tileCount);
    return true;
}

void WriteCache(const std::string& dir, const std::string& path, uint64_t hash,
                const NavMeshBuildResult& r) {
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
        h.origin[0] = r.origin.x;
        h.origin[1] = r.origin.y;
        h.origin[2] = r.origin.z;
        h.tileWidth = r.tileWidth;
        h.maxTilePolys = r.maxTilePolys;
        h.tileCount = static_cast<uint32_t>(r.tiles.size());
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (const std::vector<unsigned char>& tile : r.tiles) {
            const uint64_t size = tile.size();
            out.write(reinterpret_cast<const char*>(&size), sizeof size);
            out.write(reinterpret_cast<const char*>(tile.data()),
                      static_cast<std::streamsize>(size));
        }
        out.close();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
}

}  // namespace

uint64_t NavMeshContentHash(const NavGeometry& g, const std::vector<NavCarveVolume>& carves,
                            const NavMeshBuildSettings& s) {
    Hasher h;
    h.Value(kPipelineVersion);
    h.Bytes(g.vertices.data(), g.vertices.size() * sizeof(Vector3));
    h.Bytes(g.indices.data(), g.indices.size() * sizeof(int32_t));
    for (const NavCarveVolume& c : carves) HashBox(h, c.box);
    h.Value(s);
    return h.value();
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
    if (ReadCache(path, hash, r)) {
        r.fromCache = true;
        r.carves = PlaceNavCarves(g, carves, s);
        r.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        return r;
    }
    r = BuildNavMeshData(g, carves, s);
    if (r.ok()) WriteCache(cacheDir, path, hash, r);
    return r;
}

}  // namespace host
