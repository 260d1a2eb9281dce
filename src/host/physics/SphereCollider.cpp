/*
 * Stores a new sphere radius and flags the change through MarkChanged, and lists the center,
 * radius and isTrigger fields for reflection under their scene names.
 */
#include "host/physics/SphereCollider.h"

#include "host/reflect/TypeInfo.h"

namespace host {

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    MarkChanged();
}

void SphereCollider::Describe(reflect::TypeBuilder<SphereCollider>& t) {
    t.Field("center", &SphereCollider::center_);
    t.Field("radius", &SphereCollider::radius_);
    t.Field("isTrigger", &SphereCollider::isTrigger_);
}

}  // namespace host

HOST_COMPONENT_DESCRIBED(host::SphereCollider);
