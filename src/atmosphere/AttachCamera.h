#pragma once
#include "host/core/Component.h"
#include "host/math/Vector.h"

namespace host {
class Transform;
}

/// Follows a target at a fixed world offset and faces it, once per physics step.
class AttachCamera : public host::Component {
public:
    host::Transform* target = nullptr;
    host::Vector3 offset{0, 5, -5};

    void Start();
    void FixedUpdate();

private:
    host::Transform* myTransform = nullptr;
};
