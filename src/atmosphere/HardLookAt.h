#pragma once
#include "host/core/Component.h"
#include "host/math/Vector.h"

namespace host {
class Transform;
}

/// Keeps its object facing the player (a portrait's eyes), turned further by lookRot.
class HardLookAt : public host::Component {
public:
    /// Extra Euler angles in degrees, about the object's own axes, after facing.
    host::Vector3 lookRot;
    void Start();
    void Update();

private:
    host::Transform* theTarget = nullptr;
};
