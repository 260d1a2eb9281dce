#pragma once
// Turns a following stick into a look control: while a finger is down the
// output is the stick's, scaled by a rotation speed given each frame (and by the
// drag velocity if wanted); after release it dies away by a fixed factor per update.
#include "host/math/Vector.h"
#include "studio/input/BaseJoystickScript.h"

namespace Kestrune::InputSystem {

class FollowableJoystick;

class InputDampening : public BaseJoystickScript {
public:
    FollowableJoystick* joystick = nullptr;  ///< the stick that is read; set by the scene
    float dampening = 0.92f;                 ///< output factor per update while no finger is down
    bool additionalFollow = false;  ///< pull the anchor after the finger while it does not follow
    bool allowVelocity = false;     ///< scale the output by the drag velocity
    float followModification = 15;  ///< factor of the additional follow
    host::Vector3 moveVector{};     ///< the output: x horizontal, z vertical, y stays 0

    float Horizontal() const { return moveVector.x; }
    float Vertical() const { return moveVector.z; }
    host::Vector3 InputVector() const { return moveVector; }

    /// GetMovingVector, result dropped; call once per frame before reading the output.
    void UpdateMovingVector(float _rotationSpeed) { GetMovingVector(_rotationSpeed); }
    /// Updates and returns the output: driven by the stick while it tracks a
    /// finger, decaying by `dampening` otherwise; frozen while not allowed to move.
    host::Vector3 GetMovingVector(float _rotationSpeed);
    /// Ends tracking and zeroes the output (hard or not).
    void ResetInput(bool _hardReset) override;

private:
    float ClampedVelocity() const;
};

}  // namespace Kestrune::InputSystem
