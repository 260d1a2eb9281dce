#pragma once
// A walking capsule that is moved by code and stopped by solid colliders.
//
// The capsule stands upright (along Y) with `height` (full, caps included) and
// `radius` around `center`. Move slides along the solid (non-trigger) colliders it
// meets; it climbs steps up to `stepOffset` high and counts as grounded on
// surfaces no steeper than `slopeLimit` degrees. Like the platform's, it is a
// collider itself: rays hit it, and it produces trigger contacts without a
// rigid body.
#include <cstdint>
#include <vector>

#include "host/physics/Collider.h"

namespace host::reflect {
template <class T>
class TypeBuilder;
}

namespace host {

/// Which sides of the capsule touched something during the last Move.
enum class CollisionFlags : int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline bool HasFlag(CollisionFlags set, CollisionFlags f) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(f)) != 0;
}

class CharacterController : public Collider {
public:
    CharacterController() : Collider(ColliderKind::Capsule) {}

    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    /// Steepest walkable slope, in degrees.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float deg) { slopeLimit_ = deg; }
    /// Highest step the capsule climbs without being stopped, in units.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float s) { stepOffset_ = s; }

    /// Moves by `delta` (world units), sliding along solid colliders. Gravity is
    /// not applied. Returns the sides that touched something.
    CollisionFlags Move(Vector3 delta);
    /// Walks with `speed` (units per second; its Y is ignored) for this frame's
    /// delta time, falling with gravity and staying on the ground. Returns isGrounded.
    bool SimpleMove(Vector3 speed);

    /// Whether the capsule touched walkable ground at the end of the last move.
    bool isGrounded() const { return isGrounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Velocity of the last move (units per second).
    Vector3 velocity() const { return velocity_; }

    ShapeKey shapeKey() const override { return {center_, {radius_, height_, 0}, 1}; }
    static void Describe(reflect::TypeBuilder<CharacterController>& t);

private:
    Vector3 Slide(Vector3 from, Vector3 delta, Vector3 offset, CollisionFlags& flags);
    bool Resolve(Vector3& pos, Vector3 offset, CollisionFlags& flags);
    bool TouchesGround(Vector3 pos, Vector3 offset);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.01f;
    float fallSpeed_ = 0.0f;  // accumulated by SimpleMove while airborne
    bool isGrounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{};
    WorldShape shape_{};              // own shape during a move
    std::vector<WorldShape> nearby_;  // reused between moves
};

}  // namespace host
