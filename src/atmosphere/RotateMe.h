#pragma once
#include "host/core/Component.h"

/// Spins its object about its own up axis (a fan, a mobile).
class RotateMe : public host::Component {
public:
    /// Degrees per second.
    float speed = 0;
    void Update();
};
