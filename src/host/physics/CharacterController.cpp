/*
 * Moves an upright capsule by displacement and pushes it out of solid colliders, without forces.
 * SimpleMove turns a speed and gravity into a displacement for Move; Move has Slide advance in
 * short steps, with Resolve correcting the position after each. Move must fill shape_ first, since
 * the helpers shift only its centre and reuse its size. The grounded state left by one move
 * decides whether the next may climb a step and how SimpleMove's fall speed continues.
 */
#include "host/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "host/core/Engine.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/math/Mathf.h"
#include "host/physics/PhysicsWorld.h"
#include "host/reflect/TypeInfo.h"

namespace host {

namespace {

// Leaving one collider can push the capsule into another, as in a corner, so the push-out repeats
// up to this often.
constexpr int kResolvePasses = 4;
constexpr int kMaxSubsteps = 64;
constexpr float kGroundProbe = 0.05f;  // how far below the feet still counts as standing
constexpr float kClearance = 1e-4f;    // left between the capsule and what it was pushed off

PhysicsWorld& World() {
    return Engine::Current().GetService<PhysicsWorld>();
}

}  // namespace

void CharacterController::SetRadius(float r) {
    radius_ = r;
    MarkChanged();
}

void CharacterController::SetHeight(float h) {
    height_ = h;
    MarkChanged();
}

// Pushes the capsule out of every solid collider it overlaps; true if anything was hit.
bool CharacterController::Resolve(Vector3& pos, Vector3 offset, CollisionFlags& flags) {
    // A unit normal on ground tilted by an angle has that angle's cosine as its Y. At a limit of
    // 45 degrees this is about 0.707, so a 30 degree slope (0.87) counts as Below and a 60 degree
    // one (0.5) as Sides.
    const float walkable = std::cos(slopeLimit_ * Mathf::Deg2Rad);
    bool hitAny = false;
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        shape_.center = pos + offset;
        Bounds region = shape_.bounds();
        region.extents += Vector3::one() * skinWidth_;
        // The controller is registered as a collider too and must be left out, or it would be
        // pushed out of itself.
        World().SolidShapesIn(region, this, nearby_);
        bool pushed = false;
        for (const WorldShape& other : nearby_) {
            Vector3 push;
            if (!shapes::Depenetrate(shape_, other, push)) continue;
            Vector3 n = push.normalized();
            push += n * kClearance;
            pos += push;
            // Keeps the shape in step with pos, so the next collider in this pass is tested
            // against the corrected place.
            shape_.center += push;
            pushed = hitAny = true;
            flags = flags | (n.y >= walkable ? CollisionFlags::Below
                             : n.y <= -0.7f  ? CollisionFlags::Above
                                             : CollisionFlags::Sides);
        }
        if (!pushed) break;
    }
    return hitAny;
}

// Moves in steps no longer than half the radius, so that thin walls cannot be skipped.
Vector3 CharacterController::Slide(Vector3 from, Vector3 delta, Vector3 offset,
                                   CollisionFlags& flags) {
    float stepLength = std::max(0.5f * shape_.radius(), 0.01f);
    // At least one step runs, so a zero delta still resolves overlaps. With radius 0.5 a move of 1
    // unit takes 4 steps of 0.25; past 16 units the cap makes the steps longer.
    int steps =
        std::clamp(static_cast<int>(std::ceil(delta.magnitude() / stepLength)), 1, kMaxSubsteps);
    Vector3 pos = from;
    for (int i = 0; i < steps; ++i) {
        pos += delta / static_cast<float>(steps);
        Resolve(pos, offset, flags);
    }
    return pos;
}

// Works on a lowered copy with its own flags, so the probe changes neither the final position nor
// the move's flags.
bool CharacterController::TouchesGround(Vector3 pos, Vector3 offset) {
    CollisionFlags probe = CollisionFlags::None;
    Vector3 lowered = pos - Vector3{0, kGroundProbe, 0};
    Resolve(lowered, offset, probe);
    return HasFlag(probe, CollisionFlags::Below);
}

CollisionFlags CharacterController::Move(Vector3 delta) {
    Transform& t = *transform();
    const Vector3 start = t.position();
    shape_ = ComputeWorldShape();
    const Vector3 offset = shape_.center - start;
    const bool wasGrounded = isGrounded_;

    CollisionFlags flags = CollisionFlags::None;
    Vector3 pos = Slide(start, delta, offset, flags);

    // Blocked on the side while walking: try to climb a step of up to stepOffset.
    Vector3 flat{delta.x, 0, delta.z};
    if (HasFlag(flags, CollisionFlags::Sides) && wasGrounded && stepOffset_ > 0 &&
        flat.sqrMagnitude() > 0) {
        CollisionFlags climb = CollisionFlags::None;
        Vector3 up = Slide(start, {0, stepOffset_, 0}, offset, climb);
        Vector3 across = Slide(up, flat, offset, climb);
        CollisionFlags land = CollisionFlags::None;
        // Undoes the lift and adds any downward part of delta: with stepOffset 0.3 and delta.y
        // -0.1 it goes down 0.4. An upward delta.y counts as 0.
        Vector3 down = Slide(across, {0, std::min(delta.y, 0.0f) - stepOffset_, 0}, offset, land);
        Vector3 gotStep = down - start, gotWall = pos - start;
        float progressStep = gotStep.x * gotStep.x + gotStep.z * gotStep.z;
        float progressWall = gotWall.x * gotWall.x + gotWall.z * gotWall.z;
        // The climb wins only if it lands on walkable ground and gets farther horizontally than
        // the plain slide; otherwise the slide's result stands.
        if (HasFlag(land, CollisionFlags::Below) && progressStep > progressWall + 1e-6f) {
            pos = down;
            flags = land;
        }
    }

    if (!HasFlag(flags, CollisionFlags::Below) && delta.y <= 0 && TouchesGround(pos, offset))
        flags = flags | CollisionFlags::Below;

    t.SetPosition(pos);
    // Must follow SetPosition: it recomputes the world shape from the transform, so queries find
    // the controller here before the next physics step.
    MarkChanged();
    flags_ = flags;
    isGrounded_ = HasFlag(flags, CollisionFlags::Below);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3::zero();
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::deltaTime();
    float g = World().gravity().y;
    // On the ground a single step of gravity keeps the capsule pressed to it.
    fallSpeed_ = isGrounded_ ? g * dt : fallSpeed_ + g * dt;
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (isGrounded_) fallSpeed_ = 0;
    return isGrounded_;
}

void CharacterController::Describe(reflect::TypeBuilder<CharacterController>& t) {
    t.Field("center", &CharacterController::center_);
    t.Field("radius", &CharacterController::radius_);
    t.Field("height", &CharacterController::height_);
    t.Field("slopeLimit", &CharacterController::slopeLimit_);
    t.Field("stepOffset", &CharacterController::stepOffset_);
    t.Field("skinWidth", &CharacterController::skinWidth_);
}

}  // namespace host

HOST_COMPONENT_DESCRIBED(host::CharacterController);
