/*
 * Stores the capsule's local sizes and has each setter refresh the collider in the physics world.
 * Values go in unchecked, because ComputeWorldShape takes absolute sizes and replaces an axis
 * outside 0 to 2 with Y.
 */
#include "host/physics/CapsuleCollider.h"

#include "host/reflect/TypeInfo.h"

namespace host {

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    MarkChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    MarkChanged();
}

void CapsuleCollider::SetDirection(int32_t axis) {
    direction_ = axis;
    MarkChanged();
}

void CapsuleCollider::Describe(reflect::TypeBuilder<CapsuleCollider>& t) {
    t.Field("center", &CapsuleCollider::center_);
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
    t.Field("isTrigger", &CapsuleCollider::isTrigger_);
}

}  // namespace host

HOST_COMPONENT_DESCRIBED(host::CapsuleCollider);
