#pragma once
// Walks its object over the navigation mesh toward a destination.
//
// Each frame (FramePhase::Navigation) the agent steers toward the next corner of
// its path: its velocity turns and changes speed by at most `acceleration`
// (units/s²) toward `speed` (units/s); with `autoBraking` it slows down so as to
// stop `stoppingDistance` short of the path's end. The object's position is the
// agent's point on the mesh, at the mesh height plus `baseOffset`; with
// `updateRotation` it turns toward its horizontal velocity at up to
// `angularSpeed` degrees/s. Moving the transform from outside while
// `updatePosition` is on places the agent there.
//
// A path is planned in the Navigation phase after SetDestination (so
// `pathPending` is true until then) and planned again when obstacles change the
// mesh. Reaching the path's end clears the path; stopping short of it by the
// stopping distance keeps it, with zero velocity. An agent off the mesh (no mesh,
// or none within reach) stands still. A steady frame allocates nothing.
#include <array>
#include <cstdint>

#include "host/core/Component.h"
#include "host/math/Vector.h"

namespace host::reflect {
template <class T>
class TypeBuilder;
}

namespace host {

class NavigationService;

class NavMeshAgent : public Component {
public:
    // Scene data. `radius` and `height` describe the agent's body; the mesh
    // itself is built for the service's agent settings.
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    bool updateRotation = true;
    bool updatePosition = true;

    /// Heads for the mesh point nearest to `target`. False (nothing changes)
    /// when the agent is off the mesh or no mesh point lies near the target.
    bool SetDestination(Vector3 target);
    /// The destination as last set (the requested point).
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    /// Length of the rest of the path along its corners; 0 without a path, Infinity
    /// when the path is longer than the corners it keeps (it is re-planned on the way).
    float remainingDistance() const { return remainingDistance_; }
    /// Units per second, as the agent moved in the last frame.
    Vector3 velocity() const { return velocity_; }
    /// The path's end (where the agent will stop); the agent's position without a path.
    Vector3 pathEndPosition() const;
    /// The corner the agent is heading for now.
    Vector3 steeringTarget() const;
    /// The agent's point on the mesh (without base offset).
    Vector3 nextPosition() const { return position_; }
    /// A stopped agent keeps its path but brakes to a halt.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool s) { isStopped_ = s; }
    void ResetPath();
    /// Places the agent at the mesh point nearest to `position`, dropping its
    /// path. False when no mesh point is near.
    bool Warp(Vector3 position);
    bool isOnNavMesh() const;

    void OnEnable();
    void OnDisable();

    /// The frame's movement; called by the navigation service.
    void Tick(NavigationService& nav, float dt);

    static void Describe(reflect::TypeBuilder<NavMeshAgent>& t);

    static constexpr int kMaxPathPolys = 256;
    static constexpr int kMaxCorners = 48;

private:
    bool Locate(NavigationService& nav, Vector3 foot);
    void Plan(NavigationService& nav);
    void AdvanceCorners();
    float DistanceToEnd() const;
    void Steer(float dt);
    void Move(NavigationService& nav, float dt);
    void Arrive();
    void WriteTransform(float dt);

    Vector3 destination_{};
    Vector3 position_{};
    Vector3 velocity_{};
    Vector3 written_{};       ///< where this agent last put its transform
    Vector3 segmentStart_{};  ///< where the leg toward the current corner began
    float remainingDistance_ = 0.0f;
    uint32_t polyRef_ = 0;
    uint32_t meshVersion_ = 0;
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool pathTruncated_ = false;
    bool isStopped_ = false;
    int cornerCount_ = 0;
    int corner_ = 0;
    std::array<Vector3, kMaxCorners> corners_{};
    std::array<float, kMaxCorners> cornerRest_{};  ///< path length from corner i to the end
    std::array<uint32_t, kMaxPathPolys> polys_{};
};

}  // namespace host
