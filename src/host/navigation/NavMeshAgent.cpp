/*
 * Moves an agent over the navigation mesh with Detour queries, one Tick at a time. SetDestination
 * records the target and raises pathPending_ without planning. Tick then places the agent again if
 * the mesh version or the transform changed, plans, steers, moves and writes the transform, in
 * that order. polyRef_ is the polygon under position_, with 0 meaning off the mesh; Locate and
 * Move update the two together because the queries start from that pair. Corner data is meaningful
 * only while hasPath_ is set.
 */
#include "host/navigation/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "host/core/Engine.h"
#include "host/core/Transform.h"
#include "host/math/Quaternion.h"
#include "host/navigation/NavigationService.h"
#include "host/reflect/TypeInfo.h"

namespace host {

namespace {

// A new destination this close to the current one keeps the current path: the
// player sets one every frame, and re-planning for a centimetre buys nothing.
constexpr float kSameDestination = 0.01f;
// Corners within this horizontal distance count as reached.
constexpr float kCornerReach = 0.1f;
// Steps left shorter than this end the path.
constexpr float kArrived = 1e-3f;
constexpr int kMaxVisited = 16;

// Drops height, so slopes affect neither the heading nor the test for reaching a corner.
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

void NavMeshAgent::OnEnable() {
    NavigationService::Get().Register(this);
    written_ = transform()->position();
    position_ = written_ - Vector3{0, baseOffset, 0};
    meshVersion_ = 0;  // placed on the mesh at the next chance
}

void NavMeshAgent::OnDisable() {
    // The service can be absent here, in which case there is nothing to unregister from.
    if (auto* nav = Engine::Current().FindService<NavigationService>()) nav->Unregister(this);
    ResetPath();
    velocity_ = {};
    polyRef_ = 0;
}

bool NavMeshAgent::isOnNavMesh() const {
    auto* nav = Engine::HasCurrent() ? Engine::Current().FindService<NavigationService>() : nullptr;
    return nav && nav->hasMesh() && polyRef_ != 0;
}

bool NavMeshAgent::Locate(NavigationService& nav, Vector3 foot) {
    // Recorded even when the search fails, so Tick does not search again each frame; it waits for
    // a new mesh version or an outside move.
    meshVersion_ = nav.meshVersion();
    uint32_t ref = 0;
    Vector3 p;
    if (!nav.FindNearest(foot, nav.searchExtents(), ref, p)) {
        polyRef_ = 0;
        return false;
    }
    polyRef_ = ref;
    position_ = p;
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavigationService& nav = NavigationService::Get();
    if (!nav.PrepareQuery()) return false;
    const bool stale = meshVersion_ != nav.meshVersion();
    // A skipped target is not stored, so small moves add up against the old destination_ until
    // they pass the limit and cause a new plan.
    if (!stale && (hasPath_ || pathPending_) &&
        (target - destination_).sqrMagnitude() < kSameDestination * kSameDestination)
        return true;
    if ((stale || !polyRef_) && !Locate(nav, position_)) return false;
    uint32_t ref = 0;
    Vector3 p;
    // This only checks that a mesh point exists near the target; Plan looks it up again on the
    // mesh as it is then.
    if (!nav.FindNearest(target, nav.searchExtents(), ref, p)) return false;
    destination_ = target;
    pathPending_ = true;
    return true;
}

// Leaves destination_, velocity_ and isStopped_ alone. With both flags down, setting the same
// destination again plans afresh.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    pathPending_ = false;
    pathTruncated_ = false;
    cornerCount_ = 0;
    corner_ = 0;
    remainingDistance_ = 0.0f;
}

bool NavMeshAgent::Warp(Vector3 p) {
    NavigationService& nav = NavigationService::Get();
    if (!nav.PrepareQuery() || !Locate(nav, p)) return false;
    ResetPath();
    velocity_ = {};
    if (updatePosition) {
        transform()->SetPosition(position_ + Vector3{0, baseOffset, 0});
        // Read back from the transform so that the next Tick does not take this write for an
        // outside move.
        written_ = transform()->position();
    }
    return true;
}

Vector3 NavMeshAgent::pathEndPosition() const {
    // Plan leaves at least one corner whenever it sets hasPath_, so the index is valid.
    return hasPath_ ? corners_[cornerCount_ - 1] : position_;
}

Vector3 NavMeshAgent::steeringTarget() const {
    return hasPath_ ? corners_[corner_] : position_;
}

void NavMeshAgent::Plan(NavigationService& nav) {
    // Lowered before anything can fail, so a failed plan is not retried every frame.
    pathPending_ = false;
    const dtNavMeshQuery* q = nav.PrepareQuery();
    uint32_t endRef = 0;
    Vector3 end;
    if (!q || !nav.FindNearest(destination_, nav.searchExtents(), endRef, end)) {
        ResetPath();
        return;
    }
    // Detour takes points as float triples, hence the address of x; this relies on x, y and z
    // being adjacent and in that order.
    int npolys = 0;
    const dtStatus st = q->findPath(polyRef_, endRef, &position_.x, &end.x, &nav.filter(),
                                    polys_.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) {
        ResetPath();
        return;
    }
    // Blocked short of the target: walk to the nearest point that can be reached.
    if (polys_[npolys - 1] != endRef)
        q->closestPointOnPoly(polys_[npolys - 1], &end.x, &end.x, nullptr);
    float pts[3 * kMaxCorners];
    int n = 0;
    const dtStatus sst = q->findStraightPath(&position_.x, &end.x, polys_.data(), npolys, pts,
                                             nullptr, nullptr, &n, kMaxCorners);
    // Set when the route overflows either buffer, so the last corner may not be the destination;
    // braking, arrival and remainingDistance_ all depend on this flag.
    pathTruncated_ =
        dtStatusDetail(sst, DT_BUFFER_TOO_SMALL) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL);
    // The first straight-path point is the start itself.
    cornerCount_ = 0;
    for (int i = std::min(1, n - 1); i < n; ++i)
        corners_[cornerCount_++] = {pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]};
    if (cornerCount_ == 0) corners_[cornerCount_++] = end;
    cornerRest_[cornerCount_ - 1] = 0.0f;
    // Summed from the end backwards: corners at 0, 3 and 7 along a line get rests of 7, 4 and 0.
    for (int i = cornerCount_ - 2; i >= 0; --i)
        cornerRest_[i] = cornerRest_[i + 1] + Vector3::Distance(corners_[i], corners_[i + 1]);
    corner_ = 0;
    hasPath_ = true;
    segmentStart_ = position_;
}

// Straight to the current corner, then the stored rest, so the cost does not grow with the number
// of corners. Callers check hasPath_ first.
float NavMeshAgent::DistanceToEnd() const {
    return Vector3::Distance(position_, corners_[corner_]) + cornerRest_[corner_];
}

void NavMeshAgent::AdvanceCorners() {
    // Several corners may be passed in one frame, but the last is never skipped, so corner_ stays
    // valid.
    while (corner_ < cornerCount_ - 1) {
        const Vector3 c = corners_[corner_];
        // For a segment from (0, 0, 0) to (5, 0, 0), an agent at (5.2, 0, 0.3) is over 0.1 away,
        // yet its dot product is 1, so the corner counts as passed.
        const Vector3 seg = Flat(c - segmentStart_);
        // Reached, or overshot in a turn: beyond the line through the corner across its segment.
        if (Flat(c - position_).sqrMagnitude() > kCornerReach * kCornerReach &&
            Vector3::Dot(Flat(position_ - c), seg) <= 0.0f)
            break;
        segmentStart_ = c;
        ++corner_;
    }
    // A path cut short by the corner buffer is planned again from near its last corner.
    if (pathTruncated_ && corner_ == cornerCount_ - 1 &&
        Flat(corners_[corner_] - position_).sqrMagnitude() < 4 * kCornerReach * kCornerReach)
        pathPending_ = true;
}

void NavMeshAgent::Steer(float dt) {
    Vector3 desired{};
    if (hasPath_ && !isStopped_) {
        const Vector3 to = Flat(corners_[corner_] - position_);
        const float dist = to.magnitude();
        // Braking caps speed at sqrt(2 * acceleration * distance left), the fastest that can still
        // stop in time. With acceleration 8, 0.25 units left allows 2 units/s, while 1 unit allows
        // 4 and speed 3.5 wins. A truncated path is not braked for, as its last corner is not the
        // end.
        float s = speed;
        if (autoBraking && !pathTruncated_)
            s = std::min(s, std::sqrt(2.0f * acceleration *
                                      std::max(0.0f, DistanceToEnd() - stoppingDistance)));
        if (dist > 1e-5f) desired = to / dist * s;
    }
    // Without a path, or when stopped, desired is zero and this brakes the agent to rest.
    velocity_ = Vector3::MoveTowards(velocity_, desired, acceleration * dt);
}

void NavMeshAgent::Move(NavigationService& nav, float dt) {
    Vector3 step = velocity_ * dt;
    bool arriving = false;
    if (hasPath_ && !pathTruncated_ && !isStopped_) {
        const float rest = DistanceToEnd() - stoppingDistance;
        const float len = step.magnitude();
        // The step would reach the stopping point, so it is shortened to fit: 0.03 left with a
        // 0.05 step scales it by 0.6. Already inside the stopping distance, it becomes zero.
        if (rest <= len + kArrived) {
            arriving = true;
            step = len > 1e-6f ? step * (std::max(0.0f, rest) / len) : Vector3{};
        }
    }
    const Vector3 from = position_;
    if (step.sqrMagnitude() > 0.0f) {
        const dtNavMeshQuery* q = nav.PrepareQuery();
        const Vector3 target = position_ + step;
        float result[3];
        dtPolyRef visited[kMaxVisited];
        int nvisited = 0;
        // Slides along mesh borders instead of crossing them, so the end point can differ from
        // target.
        if (dtStatusSucceed(q->moveAlongSurface(polyRef_, &position_.x, &target.x, &nav.filter(),
                                                result, visited, &nvisited, kMaxVisited)) &&
            nvisited > 0) {
            polyRef_ = visited[nvisited - 1];
            // moveAlongSurface does not project its result onto the surface height; getPolyHeight
            // supplies that, and h keeps the first value if it fails.
            float h = result[1];
            q->getPolyHeight(polyRef_, result, &h);
            position_ = {result[0], h, result[2]};
        }
    }
    // Taken from the distance really covered, so an agent held back by a border reports its true
    // speed and accelerates from there next frame.
    velocity_ = dt > 0.0f ? (position_ - from) / dt : Vector3{};
    // Must come before Arrive, which may clear the path that the corners belong to.
    if (hasPath_) AdvanceCorners();
    if (arriving) Arrive();
}

void NavMeshAgent::Arrive() {
    velocity_ = {};
    // A stop at the very end clears the path; one made 0.5 short by stoppingDistance leaves 0.5 to
    // go and keeps it.
    if (DistanceToEnd() <= kArrived + 1e-4f) ResetPath();
}

void NavMeshAgent::WriteTransform(float dt) {
    Transform* t = transform();
    if (updatePosition) {
        t->SetPosition(position_ + Vector3{0, baseOffset, 0});
        written_ = t->position();
    }
    const Vector3 flat = Flat(velocity_);
    // Below 0.001 units/s the heading is kept, as so small a velocity gives no dependable
    // direction. At 120 degrees/s and a 0.02 s frame the turn is at most 2.4 degrees.
    if (updateRotation && flat.sqrMagnitude() > 1e-6f)
        t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat),
                                                 angularSpeed * dt));
}

void NavMeshAgent::Tick(NavigationService& nav, float dt) {
    if (!nav.hasMesh()) {  // between scenes, or a scene without one: the path is gone too
        polyRef_ = 0;
        velocity_ = {};
        ResetPath();
        return;
    }
    if (updatePosition) {
        // Moved from outside (a teleport, a cut-scene): take the agent along.
        const Vector3 tp = transform()->position();
        // The limit is 0.0001 units of distance, so rounding in the transform is not mistaken for
        // a move.
        if ((tp - written_).sqrMagnitude() > 1e-8f) {
            written_ = tp;
            position_ = tp - Vector3{0, baseOffset, 0};
            // Zero marks the agent as unplaced, so the version check below leads to Locate from
            // the new position.
            meshVersion_ = 0;
        }
    }
    if (meshVersion_ != nav.meshVersion()) {
        if (!Locate(nav, position_)) {
            velocity_ = {};
            return;
        }
        // The stored polygons and corners belong to the old placement, so the route is planned
        // again to the same destination.
        if (hasPath_) pathPending_ = true;
    }
    if (!polyRef_) return;
    // Planning needs the polyRef_ and position_ settled above, and steering needs the corners it
    // produces.
    if (pathPending_) Plan(nav);
    Steer(dt);
    Move(nav, dt);
    // Measured after the move, so callers read the distance left from the new position.
    remainingDistance_ = !hasPath_ ? 0.0f : pathTruncated_ ? Mathf::Infinity : DistanceToEnd();
    WriteTransform(dt);
}

// Binds the public settings to their field names for reflection; path and movement state is left
// out.
void NavMeshAgent::Describe(reflect::TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("autoBraking", &NavMeshAgent::autoBraking);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Field("updatePosition", &NavMeshAgent::updatePosition);
}

}  // namespace host

HOST_COMPONENT_DESCRIBED(host::NavMeshAgent);
