/*
 * Stores new box edge lengths, reporting each change through MarkChanged, and registers the
 * collider's fields for reflection, including the inherited center and isTrigger.
 */
#include "host/physics/BoxCollider.h"

#include "host/reflect/TypeInfo.h"

namespace host {

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    MarkChanged();
}

void BoxCollider::Describe(reflect::TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center_);
    t.Field("size", &BoxCollider::size_);
    t.Field("isTrigger", &BoxCollider::isTrigger_);
}

}  // namespace host

HOST_COMPONENT_DESCRIBED(host::BoxCollider);
