#pragma once
// The navigation facility: builds the current scene's mesh, answers queries and
// moves the agents once per frame (FramePhase::Navigation, after animation).
//
// What is walkable: every enabled, non-trigger BoxCollider on an object that is
// active and marked navigation-static. The mesh is built when a scene has
// loaded (and lazily at first use when the facility starts mid-scene, or after
// Invalidate). A scene without such geometry, or whose geometry yields no
// walkable polygon, logs one warning; its agents stand still and queries fail.
//
// Obstacles (NavMeshObstacle) shut the polygons under their box while they are
// enabled; see NavMeshObstacle.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/Service.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshBuilder.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace host {

class NavMeshAgent;
class NavMeshObstacle;

class NavigationService : public Service {
public:
    NavigationService();
    ~NavigationService() override;

    /// The facility of the current engine (created on first use).
    static NavigationService& Get();

    /// Agent and voxel parameters of the next build.
    NavMeshBuildSettings& buildSettings() { return settings_; }
    /// Folder for built meshes keyed by content hash; empty turns caching off.
    /// Defaults to $DUNMOOR_CACHE_DIR/navmesh, else the build tree's navcache folder.
    void SetCacheDirectory(std::string dir) { cacheDir_ = std::move(dir); }
    const std::string& cacheDirectory() const { return cacheDir_; }

    /// Builds the mesh from the scene's navigation-static colliders now. False
    /// (with the warning) when nothing walkable came out.
    bool Rebuild();
    /// Builds from given triangles instead of the scene (tools, tests).
    bool BuildFrom(const NavGeometry& geometry);
    /// Drops the mesh; the next query or frame builds it again from the scene.
    void Invalidate();
    bool hasMesh() const { return mesh_ != nullptr; }
    /// How the last build went: time, whether it came from the cache, its error.
    const NavMeshBuildResult& lastBuild() const { return lastBuild_; }

    // Queries (see NavMesh.h).
    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);

    // Hooks.
    void OnPhase(FramePhase phase) override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

    // --- used by agents and obstacles -----------------------------------------
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    void Register(NavMeshObstacle* o);
    void Unregister(NavMeshObstacle* o);
    /// An obstacle was enabled, disabled or changed: blocked polygons are worked out again.
    void MarkObstaclesDirty() { obstaclesDirty_ = true; }
    /// Builds the mesh if it is due and brings obstacles up to date; null when there is none.
    const dtNavMeshQuery* PrepareQuery();
    const dtQueryFilter& filter() const { return *filter_; }
    /// Changes whenever the mesh or its blocked polygons change; agents re-plan on it.
    uint32_t meshVersion() const { return meshVersion_; }
    /// Half extents of the box searched for the mesh around agents and destinations.
    Vector3 searchExtents() const;
    /// The mesh point nearest to `p` within the search box; false when none. `ref` is its polygon.
    bool FindNearest(Vector3 p, Vector3 halfExtents, uint32_t& ref, Vector3& nearest) const;

private:
    struct Carve {
        NavBox box;
        NavMeshObstacle* obstacle;
        bool placed = false;  ///< got polygons of its own at the build
    };
    struct CarvedPoly {
        uint32_t ref;
        uint32_t carve;  ///< index in carves_
    };
    struct ObstacleEntry {
        NavMeshObstacle* obstacle;
        NavBox applied;  ///< its box when blocked polygons were last worked out
    };

    void Release();
    bool Build(const NavGeometry& geometry);
    NavGeometry GatherGeometry() const;
    void GatherCarves();
    void CollectCarvedPolygons();
    void ApplyObstacles();
    void BlockOverlapping(const NavBox& box, std::vector<uint32_t>& shut) const;
    void Warn() const;

    NavMeshBuildSettings settings_;
    std::string cacheDir_;
    NavMeshBuildResult lastBuild_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<Carve> carves_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<ObstacleEntry> obstacles_;
    std::vector<CarvedPoly> carvedPolys_;    ///< polygons of carve areas, from the build
    std::vector<uint32_t> shut_;             ///< polygons shut now, sorted
    std::vector<uint32_t> shutScratch_;      ///< the next shut set, kept to spare allocations
    std::vector<uint8_t> carveShutScratch_;  ///< per carve: shut now
    bool buildDue_ = true;
    bool obstaclesDirty_ = true;
    uint32_t meshVersion_ = 1;
};

}  // namespace host
