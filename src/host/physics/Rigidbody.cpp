/*
 * Gives a body its position through the transform, keeping no copy here, and tells the physics
 * world when a body comes or goes so that attachments are read again.
 */
#include "host/physics/Rigidbody.h"

#include "host/core/Engine.h"
#include "host/core/Transform.h"
#include "host/physics/PhysicsWorld.h"
#include "host/reflect/TypeInfo.h"

namespace host {

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::MovePosition(Vector3 p) {
    transform()->SetPosition(p);
}

void Rigidbody::OnEnable() {
    Engine::Current().GetService<PhysicsWorld>().MarkBodiesChanged();
}

void Rigidbody::OnDisable() {
    // Unlike enabling, this accepts that the world may not be found, and then has nobody to
    // notify.
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->MarkBodiesChanged();
}

void Rigidbody::Describe(reflect::TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic_);
    t.Field("useGravity", &Rigidbody::useGravity_);
}

}  // namespace host

HOST_COMPONENT_DESCRIBED(host::Rigidbody);
