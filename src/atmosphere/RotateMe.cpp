/*
 * Turns its object each frame, scaled by frame time so the rate does not depend on frame rate.
 */
#include "atmosphere/RotateMe.h"

#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(RotateMe) {
    t.Field("speed", &RotateMe::speed);
}

void RotateMe::Update() {
    transform()->Rotate(host::Vector3::up(), speed * host::Time::deltaTime());
}
