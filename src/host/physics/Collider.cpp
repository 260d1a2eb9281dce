/*
 * Ties a collider's life cycle to the physics world and derives its world shape. OnEnable
 * registers it and OnDisable removes it; the world sets slot_ and world_, and slot_ is -1 while
 * unregistered. Setters refresh the world's copy at once through MarkChanged, whereas pose changes
 * and OnValidate only queue the collider for the next sync.
 */
#include "host/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"

namespace host {

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

Collider::~Collider() {
    // Normally OnDisable has unregistered it; this covers a collider freed some other way.
    if (slot_ >= 0 && Engine::HasCurrent())
        if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(*this);
}

void Collider::OnEnable() {
    Engine::Current().GetService<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (slot_ < 0) return;
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(*this);
}

void Collider::OnValidate() {
    if (world_) world_->MarkFieldsWritten(*this);
}

// Needs no null check: the world adds this watcher when it sets world_ and removes it before
// clearing world_.
void Collider::PoseWatch::OnWorldPoseChanged() {
    owner->world_->MarkMoved(*owner);
}

void Collider::MarkChanged() {
    if (slot_ < 0 || !Engine::HasCurrent()) return;
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->MarkChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    MarkChanged();
}

void Collider::SetCenter(Vector3 c) {
    center_ = c;
    MarkChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

WorldShape Collider::ComputeWorldShape() const {
    const Transform& t = *transform();
    const ShapeKey key = shapeKey();
    const Quaternion rot = t.rotation();
    const Vector3 scale = t.lossyScale();
    const Vector3 absScale = Abs(scale);
    const Vector3 dims = Abs(key.dims);

    WorldShape s;
    s.kind = kind_;
    // The centre uses the signed scale, so a mirrored object mirrors its offset, while the sizes
    // below use the absolute scale.
    s.center = t.position() + rot * Vector3::Scale(scale, key.center);
    s.axis[0] = rot * Vector3::right();
    s.axis[1] = rot * Vector3::up();
    s.axis[2] = rot * Vector3::forward();
    switch (kind_) {
        case ColliderKind::Box: s.half = Vector3::Scale(dims, absScale) * 0.5f; break;
        case ColliderKind::Sphere:
            s.half.x = dims.x * std::max({absScale.x, absScale.y, absScale.z});
            break;
        case ColliderKind::Capsule: {
            // The half length excludes the caps. For axis Y, radius 0.5, height 2 and scale (2, 3,
            // 1), the radius becomes 1 and the height 6, giving 3 - 1 = 2. A height under twice
            // the radius clamps to 0, a sphere. The capsule's direction goes into axis[0].
            int axis = key.axis >= 0 && key.axis <= 2 ? key.axis : 1;
            float across = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
            float radius = dims.x * across;
            float height = dims.y * absScale[axis];
            s.axis[0] = s.axis[axis];
            s.half = {radius, std::max(0.0f, 0.5f * height - radius), 0.0f};
            break;
        }
    }
    return s;
}

Bounds Collider::WorldBounds() const {
    return ComputeWorldShape().bounds();
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    return shapes::ClosestPoint(ComputeWorldShape(), point);
}

}  // namespace host
