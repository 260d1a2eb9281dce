/*
 * Builds a Detour mesh from the scene's static boxes, keeps the polygons under enabled obstacles
 * flagged as blocked, answers nearest-point and path queries, and ticks the agents once per frame.
 * Work is deferred through two flags: buildDue_ asks for a new mesh and obstaclesDirty_ for a new
 * blocked set, and PrepareQuery settles both, in that order, before a query runs. A build cuts
 * each obstacle out as a carve, and carves_, the volumes given to the builder and carvedPolys_ are
 * tied together by index. Polygon refs hold for one mesh only, so meshVersion_ rises whenever the
 * mesh is dropped or the blocked set is worked out.
 */
#include "host/navigation/NavigationService.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdlib>

#include "host/core/Core.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/BoxCollider.h"

namespace host {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "agents keep polygon refs as 32 bits");

namespace {

// An open polygon carries the walk flag alone, a shut one carries both. The query filter requires
// the first and rejects the second, so shutting a polygon needs no rebuild.
constexpr uint16_t kWalkFlag = 1;
constexpr uint16_t kBlockedFlag = 2;
// Nodes of the path search: enough for a chapter, and on larger levels up to
// four per polygon (the search keeps one per side a polygon is entered from
// across a tile border), within Detour's 16-bit node index, so that a path
// across a level does not stop short for want of nodes.
constexpr int kQueryNodes = 4096;
constexpr int kMaxQueryNodes = 65535;
// A carved obstacle still counts as standing where it was built within this distance.
constexpr float kCarveTolerance = 0.05f;

// A non-empty environment variable wins over the folder set at compile time. With neither, the
// empty result turns caching off.
std::string DefaultCacheDir() {
    if (const char* env = std::getenv("DUNMOOR_CACHE_DIR"); env && *env)
        return std::string(env) + "/navmesh";
#ifdef DUNMOOR_NAV_CACHE_DIR
    return DUNMOOR_NAV_CACHE_DIR;
#else
    return {};
#endif
}

NavBox WorldBoxOf(const BoxCollider& c) {
    const WorldShape s = c.ComputeWorldShape();
    NavBox b;
    b.center = s.center;
    for (int i = 0; i < 3; ++i) b.axis[i] = s.axis[i];
    b.half = s.half;
    return b;
}

bool SameBox(const NavBox& a, const NavBox& b, float tolerance) {
    if (Vector3::Distance(a.center, b.center) > tolerance) return false;
    if (Vector3::Distance(a.half, b.half) > tolerance) return false;
    for (int i = 0; i < 3; ++i)
        if (Vector3::Dot(a.axis[i], b.axis[i]) < 1.0f - tolerance * 0.1f) return false;
    return true;
}

// World-axis bounds of a box: centre and half extents.
void BoxBounds(const NavBox& b, float radius, float center[3], float half[3]) {
    for (int k = 0; k < 3; ++k) {
        float e = 0;
        // Projects the turned box on world axis k. With half extents (1, 1, 0.1) and a turn of 45
        // degrees about y, x gets 0.707 * 1 + 0.707 * 0.1, about 0.78.
        for (int i = 0; i < 3; ++i) e += std::fabs(b.axis[i][k]) * b.half[i];
        center[k] = b.center[k];
        // The radius widens the bounds sideways only, since an agent's radius is horizontal;
        // height is left to the caller.
        half[k] = e + (k == 1 ? 0.0f : radius);
    }
}

// Keeps the polygon point nearest to a query point, by true 3D distance. The
// exact test is costly, so polygons are tried nearest bounding box first and
// those whose box is already farther than the best point are skipped.
class NearestCollector : public dtPolyQuery {
public:
    NearestCollector(const dtNavMeshQuery& q, const float* p) : q_(q), p_(p) {}
    // Detour may call this several times in one query. The best point carries over between calls,
    // so a near hit early on spares exact tests in later batches.
    void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int at = 0; at < count; at += kBatch)
            Batch(tile, polys + at, refs + at, std::min(kBatch, count - at));
    }
    float bestSqr = Mathf::Infinity;
    dtPolyRef best = 0;
    float point[3] = {0, 0, 0};

private:
    static constexpr int kBatch = 32;

    // Each round takes the untried polygon with the smallest bound that can still beat the best.
    // With squared bounds 4, 1 and 9, the second goes first; if its exact squared distance is 3,
    // neither 4 nor 9 can win and the loop ends after one exact test.
    void Batch(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) {
        float bound[kBatch];
        for (int i = 0; i < count; ++i) bound[i] = BoxDistanceSqr(tile, *polys[i]);
        for (;;) {
            int next = -1;
            for (int i = 0; i < count; ++i)
                if (bound[i] < bestSqr && (next < 0 || bound[i] < bound[next])) next = i;
            if (next < 0) return;
            // Marks the polygon as tried: infinity is never less than bestSqr, even while that is
            // still infinite. Doing it before the exact test lets the loop end when that test
            // fails.
            bound[next] = Mathf::Infinity;
            float c[3];
            bool over = false;
            if (dtStatusFailed(q_.closestPointOnPoly(refs[next], p_, c, &over))) continue;
            const float d = dtVdistSqr(c, p_);
            if (d < bestSqr) {
                bestSqr = d;
                best = refs[next];
                dtVcopy(point, c);
            }
        }
    }

    // Squared distance from the point to the bounds of the polygon and its detail
    // vertices (the detail triangles, whose heights are used, lie within them).
    float BoxDistanceSqr(const dtMeshTile* tile, const dtPoly& poly) const {
        float lo[3], hi[3];
        dtVcopy(lo, &tile->verts[poly.verts[0] * 3]);
        dtVcopy(hi, lo);
        for (int k = 1; k < poly.vertCount; ++k) {
            dtVmin(lo, &tile->verts[poly.verts[k] * 3]);
            dtVmax(hi, &tile->verts[poly.verts[k] * 3]);
        }
        // Detail meshes are stored in polygon order, so the polygon's offset in the tile's array
        // is also the index of its detail mesh.
        const dtPolyDetail& pd = tile->detailMeshes[&poly - tile->polys];
        for (unsigned k = 0; k < pd.vertCount; ++k) {
            dtVmin(lo, &tile->detailVerts[(pd.vertBase + k) * 3]);
            dtVmax(hi, &tile->detailVerts[(pd.vertBase + k) * 3]);
        }
        float d = 0;
        for (int a = 0; a < 3; ++a) {
            // Gap along one axis, zero inside the bounds. For bounds 2 to 5, a point at 1 or at 6
            // gives 1, and a point at 3 gives 0.
            const float e = std::max({lo[a] - p_[a], 0.0f, p_[a] - hi[a]});
            d += e * e;
        }
        return d;
    }

    const dtNavMeshQuery& q_;
    const float* p_;
};

// Appends to the caller's list without clearing it, so one list gathers the polygons of many
// boxes. Duplicates are removed later in ApplyObstacles.
class OverlapCollector : public dtPolyQuery {
public:
    explicit OverlapCollector(std::vector<uint32_t>& refs) : refs_(refs) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        refs_.insert(refs_.end(), refs, refs + count);
    }

private:
    std::vector<uint32_t>& refs_;
};

}  // namespace

NavigationService::NavigationService()
    : cacheDir_(DefaultCacheDir()), filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(kBlockedFlag);
    Engine::Current().SubscribePhase(FramePhase::Navigation, this);
}

NavigationService::~NavigationService() {
    Release();
}

NavigationService& NavigationService::Get() {
    return Engine::Current().GetService<NavigationService>();
}

// Frees the query before the mesh it points into, and drops everything that holds polygon refs or
// carve indices. Registered agents and obstacles stay. The version rises so that agents do not go
// on using refs of the old mesh. Can be called when there is no mesh.
void NavigationService::Release() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    query_ = nullptr;
    mesh_ = nullptr;
    carves_.clear();
    carvedPolys_.clear();
    shut_.clear();
    ++meshVersion_;
}

void NavigationService::Invalidate() {
    Release();
    buildDue_ = true;
}

NavGeometry NavigationService::GatherGeometry() const {
    NavGeometry g;
    for (const auto& o : Engine::Current().objects()) {
        if (!o->isAlive() || !o->activeInHierarchy() || !o->navigationStatic()) continue;
        for (const BoxCollider* c : o->GetComponents<BoxCollider>())
            if (c->enabled() && !c->isTrigger()) g.AddBox(WorldBoxOf(*c));
    }
    return g;
}

// Every obstacle is cut out at the build, carving or not: without local avoidance
// a non-carving obstacle has to shut its box for paths just the same. In
// registration (creation) order, so the same scene gives the same areas and hash.
void NavigationService::GatherCarves() {
    carves_.clear();
    for (const ObstacleEntry& e : obstacles_)
        carves_.push_back({e.obstacle->WorldBox(), e.obstacle});
}

bool NavigationService::Rebuild() {
    return Build(GatherGeometry());
}

bool NavigationService::BuildFrom(const NavGeometry& geometry) {
    return Build(geometry);
}

// Clears buildDue_ before trying, so a scene that yields no mesh is not built again, with its
// warning, on every frame; Invalidate or an explicit rebuild starts a new attempt. The volumes are
// passed in the order of carves_, which CollectCarvedPolygons relies on to match the placements
// that come back.
bool NavigationService::Build(const NavGeometry& geometry) {
    Release();
    buildDue_ = false;
    GatherCarves();
    std::vector<NavCarveVolume> volumes;
    for (const Carve& c : carves_) volumes.push_back({c.box});
    lastBuild_ = BuildNavMeshDataCached(geometry, volumes, settings_, cacheDir_);
    if (!lastBuild_.ok()) {
        carves_.clear();
        Warn();
        return false;
    }
    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    dtNavMeshParams params{};
    dtVcopy(params.orig, &lastBuild_.origin.x);
    params.tileWidth = params.tileHeight = lastBuild_.tileWidth;
    params.maxTiles = lastBuild_.tileCount;
    params.maxPolys = lastBuild_.maxTilePolys;
    bool ok = mesh_ && query_ && dtStatusSucceed(mesh_->init(&params));
    // Detour owns the tiles from here on; the result keeps only its figures.
    for (std::vector<unsigned char>& tile : lastBuild_.tiles) {
        if (!ok) break;
        // DT_TILE_FREE_DATA makes Detour release the tile with dtFree, so the bytes must come from
        // dtAlloc and cannot be the vector's own. If addTile fails, ownership stays here and the
        // block is freed below.
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        std::copy(tile.begin(), tile.end(), data);
        if (dtStatusFailed(mesh_->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0,
                                          nullptr))) {
            dtFree(data);
            ok = false;
        }
        // Swapping with an empty vector gives the memory back at once, so a large mesh is not held
        // twice while its tiles are copied.
        std::vector<unsigned char>().swap(tile);
    }
    lastBuild_.tiles.clear();
    int polys = 0;
    for (int t = 0; ok && t < mesh_->getMaxTiles(); ++t) {
        // The cast picks the const overload of getTile, which is the public one.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(t);
        if (tile && tile->header) polys += tile->header->polyCount;
    }
    // 500 polygons give 2000, raised to 4096; 5000 give 20000; 20000 give 80000, cut to 65535.
    const int nodes = std::clamp(4 * polys, kQueryNodes, kMaxQueryNodes);
    if (!ok || dtStatusFailed(query_->init(mesh_, nodes))) {
        // Release leaves lastBuild_ alone, so the error set here is still there for Warn and for
        // callers of lastBuild().
        lastBuild_.error = "Detour refused the mesh data";
        Release();
        Warn();
        return false;
    }
    CollectCarvedPolygons();
    // The new mesh has no obstacles applied yet; the next PrepareQuery does it.
    obstaclesDirty_ = true;
    return true;
}

// The polygons of carve volumes, once per build. An area id names one volume
// within a tile: the builder reuses ids only for volumes that share no tile.
void NavigationService::CollectCarvedPolygons() {
    carvedPolys_.clear();
    const std::vector<NavCarvePlacement>& placed = lastBuild_.carves;
    // Packs the area into bits 0 to 7, y from bit 8 and x from bit 36. Tile (2, 3) with area 5
    // becomes 2 << 36 plus 773. Keys are distinct for tile coordinates from 0 up to 2^28 - 1.
    auto key = [](int x, int y, uint8_t area) {
        return uint64_t(uint32_t(x)) << 36 | uint64_t(uint32_t(y)) << 8 | area;
    };
    std::vector<std::pair<uint64_t, uint32_t>> owner;  // (tile, area) -> carve
    for (size_t c = 0; c < carves_.size() && c < placed.size(); ++c) {
        const NavCarvePlacement& p = placed[c];
        // Area 0 means the volume got no polygons of its own. ApplyObstacles then shuts by overlap
        // instead.
        carves_[c].placed = p.area != 0;
        if (p.area == 0) continue;
        for (int y = p.y0; y <= p.y1; ++y)
            for (int x = p.x0; x <= p.x1; ++x)
                owner.push_back({key(x, y, p.area), static_cast<uint32_t>(c)});
    }
    std::sort(owner.begin(), owner.end());
    const dtNavMesh& mesh = *mesh_;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const uint8_t area = tile->polys[i].getArea();
            if (area == kNavGroundArea) continue;
            const uint64_t k = key(tile->header->x, tile->header->y, area);
            // Pairs sort by key, then by carve index, so searching with carve 0 lands on the first
            // entry for this tile and area, if there is one.
            auto it =
                std::lower_bound(owner.begin(), owner.end(), std::pair<uint64_t, uint32_t>{k, 0});
            // The base ref names the tile with polygon index 0, so or-ing in i gives the full ref
            // of polygon i.
            if (it != owner.end() && it->first == k)
                carvedPolys_.push_back({base | static_cast<dtPolyRef>(i), it->second});
        }
    }
}

void NavigationService::Warn() const {
    // Menus and loading screens have no walkable geometry and need none.
    if (!FindObjectOfType<NavMeshAgent>(true)) return;
    const std::string scene = Engine::Current().activeScene().name;
    if (lastBuild_.error == "no walkable geometry" || lastBuild_.error.empty())
        Log::Warning("Navigation: scene '" + scene +
                     "' has no walkable geometry; agents stand still");
    else
        Log::Warning("Navigation: scene '" + scene + "' has no mesh: " + lastBuild_.error +
                     "; agents stand still");
}

// Needs a live query_. The bounds are also stretched vertically by the climb height, so that a
// floor polygon slightly below or above the box is still found.
void NavigationService::BlockOverlapping(const NavBox& box, std::vector<uint32_t>& shut) const {
    float c[3], h[3];
    BoxBounds(box, settings_.agentRadius, c, h);
    h[1] += settings_.agentMaxClimb;
    // The normal filter would hide polygons that are already shut; they would then be missing from
    // the next shut set and open again under a standing obstacle.
    dtQueryFilter all;  // every polygon, blocked or not
    OverlapCollector collect(shut);
    query_->queryPolygons(c, h, &all, &collect);
}

// Works out which polygons enabled obstacles shut, and changes the flags of
// those whose state differs from last time only, whatever the mesh's size.
void NavigationService::ApplyObstacles() {
    obstaclesDirty_ = false;
    std::vector<uint8_t>& carveShut = carveShutScratch_;
    carveShut.assign(carves_.size(), 0);
    std::vector<uint32_t>& shut = shutScratch_;
    shut.clear();
    for (ObstacleEntry& e : obstacles_) {
        NavMeshObstacle* o = e.obstacle;
        if (!o->isActiveAndEnabled()) continue;
        const NavBox box = o->WorldBox();
        // Remembered so that OnPhase can tell when the obstacle has moved since.
        e.applied = box;
        auto carve = std::find_if(carves_.begin(), carves_.end(),
                                  [o](const Carve& c) { return c.obstacle == o; });
        // An obstacle near its place at the build shuts just the polygons cut for it. A door moved
        // by 0.1 exceeds the 0.05 tolerance, so it shuts whatever its bounds overlap and its
        // carved polygons open, unless another obstacle shuts them.
        if (carve != carves_.end() && carve->placed && SameBox(carve->box, box, kCarveTolerance))
            carveShut[carve - carves_.begin()] = 1;
        else
            BlockOverlapping(box, shut);
    }
    for (const CarvedPoly& p : carvedPolys_)
        if (carveShut[p.carve]) shut.push_back(p.ref);
    // Two obstacles can shut the same polygon. Sorting and removing duplicates also gives the
    // order that the binary search below needs.
    std::sort(shut.begin(), shut.end());
    shut.erase(std::unique(shut.begin(), shut.end()), shut.end());
    // Opens what was shut last time and no longer is. Going from {3, 7} to {7, 9}, polygon 3
    // opens, 9 shuts and 7 keeps both flags.
    for (uint32_t ref : shut_)
        if (!std::binary_search(shut.begin(), shut.end(), ref)) mesh_->setPolyFlags(ref, kWalkFlag);
    for (uint32_t ref : shut) mesh_->setPolyFlags(ref, kWalkFlag | kBlockedFlag);
    // The old set becomes the scratch buffer for the next run, so its capacity is reused.
    shut_.swap(shut);
    ++meshVersion_;
}

// The build must come first: it marks the obstacles dirty, and they can only be applied to an
// existing mesh. Without a mesh the dirty flag stays set until there is one.
const dtNavMeshQuery* NavigationService::PrepareQuery() {
    if (buildDue_) Rebuild();
    if (!mesh_) return nullptr;
    if (obstaclesDirty_) ApplyObstacles();
    return query_;
}

Vector3 NavigationService::searchExtents() const {
    return {2.0f, settings_.agentHeight, 2.0f};
}

// Works on the mesh as it stands; call PrepareQuery first to have a due build or obstacle change
// included. Detour reports success with ref 0 when nothing lies in the box, hence the extra test.
// On false, the outputs are left untouched.
bool NavigationService::FindNearest(Vector3 p, Vector3 halfExtents, uint32_t& ref,
                                    Vector3& nearest) const {
    if (!query_) return false;
    float out[3];
    dtPolyRef r = 0;
    if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &r, out)) || !r)
        return false;
    ref = r;
    nearest = {out[0], out[1], out[2]};
    return true;
}

bool NavigationService::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance,
                                       int areaMask) {
    hit = NavMeshHit{};
    const dtNavMeshQuery* q = PrepareQuery();
    // Only bit 0 of the area mask counts. The negated comparison turns away NaN as well as
    // negative distances.
    if (!q || !(areaMask & 1) || !(maxDistance >= 0)) return false;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    NearestCollector nearest(*q, &point.x);
    q->queryPolygons(&point.x, ext, filter_.get(), &nearest);
    // The search box is a cube, so it reaches beyond the allowed distance at its corners. With
    // maxDistance 2, a point offset by (1.5, 0, 1.5) lies in the cube, but its squared distance
    // 4.5 exceeds 4 and it is rejected.
    if (!nearest.best || nearest.bestSqr > maxDistance * maxDistance) return false;
    hit.position = {nearest.point[0], nearest.point[1], nearest.point[2]};
    hit.distance = std::sqrt(nearest.bestSqr);
    hit.normal = Vector3::up();
    hit.mask = 1;
    hit.hit = true;
    return true;
}

bool NavigationService::CalculatePath(Vector3 source, Vector3 target, int areaMask,
                                      NavMeshPath& path) {
    // Reset before any check, so a failed call leaves an empty, invalid path and not the previous
    // one.
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    const dtNavMeshQuery* q = PrepareQuery();
    uint32_t startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!q || !(areaMask & 1) || !FindNearest(source, searchExtents(), startRef, start) ||
        !FindNearest(target, searchExtents(), endRef, end))
        return false;
    std::vector<dtPolyRef> polys(NavMeshAgent::kMaxPathPolys);
    int npolys = 0;
    const dtStatus st = q->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys.data(),
                                    &npolys, static_cast<int>(polys.size()));
    if (dtStatusFailed(st) || npolys == 0) return false;
    // The search ended on another polygon than the target's. The end point moves onto the last
    // polygon reached, so that the corners stay within the corridor.
    if (polys[npolys - 1] != endRef)
        q->closestPointOnPoly(polys[npolys - 1], &target.x, &end.x, nullptr);
    std::vector<float> pts(3 * 256);
    int n = 0;
    // Pulls the polygon corridor into corner points, at most 256 of them at three floats each.
    q->findStraightPath(&start.x, &end.x, polys.data(), npolys, pts.data(), nullptr, nullptr, &n,
                        256);
    for (int i = 0; i < n; ++i)
        path.corners.push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
    path.status = dtStatusDetail(st, DT_PARTIAL_RESULT) ? NavMeshPathStatus::PathPartial
                                                        : NavMeshPathStatus::PathComplete;
    return true;
}

void NavigationService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Navigation) return;
    // With nobody registered the frame does not trigger a due build; a direct query still can.
    if (agents_.empty() && obstacles_.empty()) return;
    if (mesh_) {
        // An obstacle that moved (a swinging door leaf) shuts other polygons from now on.
        for (ObstacleEntry& e : obstacles_)
            if (e.obstacle->isActiveAndEnabled() &&
                !SameBox(e.applied, e.obstacle->WorldBox(), 1e-3f))
                obstaclesDirty_ = true;
    }
    PrepareQuery();
    const float dt = Time::deltaTime();
    // Going by index keeps the loop valid if a Tick registers another agent and the vector
    // reallocates.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Tick(*this, dt);
}

// Drops the mesh along with the refs and carves taken from the old scene; the loaded hook below
// then builds at once instead of waiting for a query.
void NavigationService::OnSceneUnloading() {
    Invalidate();
}

void NavigationService::OnSceneLoaded() {
    Rebuild();
}

void NavigationService::Register(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}
void NavigationService::Unregister(NavMeshAgent* a) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end());
}
// An obstacle registered after the build has no carve, so it shuts by overlap until the next
// build. Registering twice adds no second entry.
void NavigationService::Register(NavMeshObstacle* o) {
    if (std::none_of(obstacles_.begin(), obstacles_.end(),
                     [o](const ObstacleEntry& e) { return e.obstacle == o; }))
        obstacles_.push_back({o, o->WorldBox()});
    obstaclesDirty_ = true;
}
void NavigationService::Unregister(NavMeshObstacle* o) {
    std::erase_if(obstacles_, [o](const ObstacleEntry& e) { return e.obstacle == o; });
    // The carve is kept with a null obstacle, since carvedPolys_ refers to carves by index and
    // erasing one would shift the rest. No obstacle matches it any more, so it stops shutting its
    // polygons.
    for (Carve& c : carves_)
        if (c.obstacle == o) c.obstacle = nullptr;
    obstaclesDirty_ = true;
}

}  // namespace host
