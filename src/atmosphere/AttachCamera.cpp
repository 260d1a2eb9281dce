#include "atmosphere/AttachCamera.h"

#include "host/core/GameObject.h"
#include "host/core/Transform.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(AttachCamera) {
    t.Field("target", &AttachCamera::target);
    t.Field("offset", &AttachCamera::offset);
}

void AttachCamera::Start() {
    myTransform = transform();
}

void AttachCamera::FixedUpdate() {
    // A physics step may come before the first update of a new object.
    if (!target || !myTransform) return;
    myTransform->SetPosition(target->position() + offset);
    myTransform->LookAt(target->position());
}
