#pragma once
// The physics facility: keeps every registered collider's world shape in one
// query tree, moves the colliders whose transforms changed once per physics step,
// reports trigger contacts, and answers ray and overlap queries with exact shape
// tests.
//
// A step costs what moved and what touches the triggers, not the size of the
// level: transforms tell the world when a collider's pose changes (a moved list).
// A steady physics step (no collider added, removed or resized) allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/Service.h"
#include "host/math/Vector.h"
#include "host/physics/Bounds.h"
#include "host/physics/WorldShape.h"

namespace host {

class Collider;
struct RaycastHit;

class PhysicsWorld : public Service {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// FixedStep: Step().
    void OnPhase(FramePhase phase) override;

    /// One physics step: every collider follows its transform, then trigger
    /// contacts are computed and sent (enter, stay, exit).
    void Step();
    /// Every collider follows its transform now (those that moved are refreshed).
    void SyncTransforms();

    // --- queries (see Physics.h for the rules) -----------------------------------------
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int32_t layerMask);
    /// Appends every hit to `out` (cleared first), nearest first.
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                    std::vector<RaycastHit>& out);
    /// Fills `out` (cleared first) with the colliders touching the sphere; returns the count.
    int OverlapSphere(Vector3 center, float radius, int32_t layerMask, std::vector<Collider*>& out);
    /// Fills `out` (cleared first) with the synced world shapes of the solid
    /// (non-trigger) colliders whose bounds touch `region`, leaving out `except`.
    void SolidShapesIn(const Bounds& region, const Collider* except, std::vector<WorldShape>& out);

    size_t colliderCount() const;
    /// Trigger contacts alive after the last step.
    size_t contactCount() const;
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g) { gravity_ = g; }

    // --- used by colliders and bodies ----------------------------------------------------
    void Add(Collider& c);
    /// Ends the collider's contacts (the other side gets OnTriggerExit) and forgets it.
    void Remove(Collider& c);
    /// The collider's fields changed: refresh it before the next query.
    void MarkChanged(Collider& c);
    /// The collider's world pose may have changed: refresh it at the next sync.
    void MarkMoved(Collider& c);
    /// Fields of the collider were written from outside (an animation curve):
    /// compare them at the next sync.
    void MarkFieldsWritten(Collider& c);
    /// A rigid body or character controller came or went: re-read attachments.
    void MarkBodiesChanged();
    /// The collider's shape as of the last sync (its current shape when not registered).
    WorldShape SyncedShape(const Collider& c) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace host
