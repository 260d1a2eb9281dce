#pragma once
// Base of the box, sphere and capsule colliders and of the character controller.
//
// A collider takes part in physics while it is enabled and its object is active
// in the hierarchy: ray casts and overlap queries find it, and trigger contacts
// are computed for it once per physics step. Its world shape follows the
// object's transform (position, rotation, lossy scale) at every physics step,
// and at once after it is enabled or one of its fields is changed through a
// setter. Moves of the transform (or of a parent) and fields written by animation
// curves are picked up at the next physics step; scene data is read when the
// collider is enabled.
//
// Units are scene units (metres) and degrees; `center` is in the object's local
// space and is scaled with the object.
#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Transform.h"
#include "host/math/Vector.h"
#include "host/physics/Bounds.h"
#include "host/physics/WorldShape.h"

namespace host {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    ColliderKind kind() const { return kind_; }

    /// A trigger volume reports contacts (OnTriggerEnter/Stay/Exit) and blocks
    /// nothing; rays still hit it.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    /// Centre of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);

    /// The rigid body on this object or the nearest parent that has one; null when none.
    Rigidbody* attachedRigidbody() const;

    /// World-space axis-aligned box around the shape, computed from the
    /// transform as it is now.
    Bounds WorldBounds() const;
    Bounds bounds() const { return WorldBounds(); }

    /// The shape in world space, computed from the transform as it is now
    /// (negative sizes read as their absolute values).
    WorldShape ComputeWorldShape() const;

    /// The point of the shape nearest to `point`; `point` itself when it is inside.
    Vector3 ClosestPoint(Vector3 point) const;

    // Hooks: a collider joins the physics world while it is enabled and active.
    void OnEnable();
    void OnDisable();
    /// A field was written from outside the setters (an animation curve).
    void OnValidate();

    /// What the shape is made of, in local units before scaling; the physics
    /// world compares it step to step to notice size changes.
    struct ShapeKey {
        Vector3 center;
        Vector3 dims;  ///< box: size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
        int32_t axis;  ///< capsule direction 0 = X, 1 = Y, 2 = Z; 0 for others
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey shapeKey() const = 0;

protected:
    explicit Collider(ColliderKind kind) : kind_(kind) {}
    /// Tells the world to refresh this collider before the next query.
    void MarkChanged();

    Vector3 center_{};
    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    // Tells the world that the transform (or a parent) moved, while registered.
    struct PoseWatch final : TransformWatcher {
        Collider* owner;
        explicit PoseWatch(Collider* c) : owner(c) {}
        void OnWorldPoseChanged() override;
    };
    ColliderKind kind_;
    int32_t slot_ = -1;              ///< index in the physics world while registered
    PhysicsWorld* world_ = nullptr;  ///< the world it is registered with
    PoseWatch poseWatch_{this};
};

}  // namespace host
