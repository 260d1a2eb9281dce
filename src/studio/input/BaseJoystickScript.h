#pragma once
// Base of the studio's virtual sticks. A stick registers with the live input
// manager while it is enabled, so the manager can switch all sticks at once.
#include "host/core/Component.h"

namespace Kestrune::InputSystem {

class BaseJoystickScript : public host::Component {
public:
    bool allowMove = true;  ///< the stick processes input; false freezes it

    /// A finger is being tracked.
    bool IsActive() const { return isActive; }

    /// Sets `allowMove`, then resets hard through the virtual slot.
    virtual void EnableJoystick(bool _enable);
    /// Ends tracking. Derived sticks also clear their output.
    virtual void ResetInput(bool _hardReset);

    // Hooks: register with the input manager while enabled.
    void OnEnable();
    void OnDisable();

protected:
    bool isActive = false;  ///< a finger is being tracked
};

}  // namespace Kestrune::InputSystem
