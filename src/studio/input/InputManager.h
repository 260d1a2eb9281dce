#pragma once
// Keeps the list of live virtual sticks and switches or resets them together
// (for instance while an advert holds the game).
#include <vector>

#include "host/core/Component.h"
#include "host/core/Object.h"

namespace Kestrune::InputSystem {

class BaseJoystickScript;

class InputManager : public host::Component {
public:
    /// The manager that sticks register with; empty once its object is gone.
    static inline host::Ref<InputManager> Instance;

    bool isPersistant = false;  ///< when another manager is live, this one stays inert
    /// Registered sticks in order of registration; a stick may be listed twice.
    std::vector<BaseJoystickScript*> joysticks;

    void Awake();
    void OnDestroy();

    void RegisterJoystick(BaseJoystickScript* _joystick);
    /// Removes the first occurrence only.
    void UnregisterJoystick(BaseJoystickScript* _joystick);
    /// EnableJoystick(_enable) on every registered stick, in list order.
    void EnableJoysticks(bool _enable);
    /// ResetInput(true) on every registered stick, in list order.
    void ResetJoysticks();
};

}  // namespace Kestrune::InputSystem
