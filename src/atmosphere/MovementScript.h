#pragma once
#include "host/core/Component.h"

namespace host {
class CharacterController;
}

/// Walks its character controller with the default axes "Horizontal" and "Vertical".
class MovementScript : public host::Component {
public:
    float speed = 10.0f;
    void Awake();
    void FixedUpdate();

private:
    host::CharacterController* cc = nullptr;
};
