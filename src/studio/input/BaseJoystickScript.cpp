/*
 * Keeps a stick on the live input manager's list between OnEnable and OnDisable, and skips that
 * step when no manager exists.
 */
#include "studio/input/BaseJoystickScript.h"

#include "host/reflect/TypeInfo.h"
#include "studio/input/InputManager.h"

namespace Kestrune::InputSystem {

HOST_COMPONENT(BaseJoystickScript) {
    t.Field("allowMove", &BaseJoystickScript::allowMove);
}

void BaseJoystickScript::EnableJoystick(bool _enable) {
    allowMove = _enable;
    ResetInput(true);
}

void BaseJoystickScript::ResetInput(bool) {
    isActive = false;
}

void BaseJoystickScript::OnEnable() {
    if (InputManager* manager = InputManager::Instance) manager->RegisterJoystick(this);
}

void BaseJoystickScript::OnDisable() {
    if (InputManager* manager = InputManager::Instance) manager->UnregisterJoystick(this);
    // A stick disabled in mid-touch must not stay active; the virtual call also clears a derived
    // stick's output.
    ResetInput(true);
}

}  // namespace Kestrune::InputSystem
