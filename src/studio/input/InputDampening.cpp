/*
 * Keeps its own output vector on top of a FollowableJoystick. Each GetMovingVector call either
 * overwrites x and z from the active stick or shrinks the previous output, so the speed of the
 * decay depends on how often it is called.
 */
#include "studio/input/InputDampening.h"

#include "host/reflect/TypeInfo.h"
#include "studio/input/FollowableJoystick.h"

namespace Kestrune::InputSystem {

HOST_COMPONENT(InputDampening) {
    t.Base<BaseJoystickScript>();
    t.Field("joystick", &InputDampening::joystick);
    t.Field("dampening", &InputDampening::dampening);
    t.Field("additionalFollow", &InputDampening::additionalFollow);
    t.Field("allowVelocity", &InputDampening::allowVelocity);
    t.Field("followModification", &InputDampening::followModification);
}

host::Vector3 InputDampening::GetMovingVector(float _rotationSpeed) {
    if (!allowMove) return moveVector;
    if (joystick && joystick->IsActive()) {
        // Runs before the axes are read, because ManipulatedFollow moves the anchor and recomputes
        // the stick's output.
        if (additionalFollow && !joystick->IsFollowing())
            joystick->ManipulatedFollow(followModification * ClampedVelocity());
        float h = joystick->HorizontalRaw();
        float v = joystick->VerticalRaw();
        if (joystick->absoluteAxes) {
            h = FollowableJoystick::ConvertAxis(h);
            v = FollowableJoystick::ConvertAxis(v);
        }
        const float scale = ClampedVelocity() * _rotationSpeed;
        moveVector.x = h * scale;
        moveVector.z = v * scale;
    } else {
        // From 1 the default factor gives 0.92, then about 0.85.
        moveVector *= dampening;
    }
    return moveVector;
}

float InputDampening::ClampedVelocity() const {
    if (!allowVelocity || !joystick) return 1;
    const float v = joystick->Velocity();
    // The floor of 1 means that velocity can strengthen the output but not weaken it.
    return v < 1 ? 1 : v;
}

void InputDampening::ResetInput(bool) {
    isActive = false;
    moveVector = host::Vector3::zero();
}

}  // namespace Kestrune::InputSystem
