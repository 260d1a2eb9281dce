#pragma once
// A viewpoint. Camera::main() is what the VR layer's head tracking moves and what
// the desktop backend draws from.
#include "host/core/Component.h"

namespace host {

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Cameras with a higher depth draw later (on top).
    float depth = 0.0f;

    /// The first enabled camera, on an active object tagged "MainCamera", in the
    /// order the cameras were enabled; null when there is none.
    static Camera* main();
    /// Whether a headset's pose moves this camera (on by default).
    bool headTracking() const { return headTracking_; }
    void SetHeadTracking(bool on) { headTracking_ = on; }

    void OnEnable();
    void OnDisable();

private:
    bool headTracking_ = true;
};

}  // namespace host
