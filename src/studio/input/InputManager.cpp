#include "studio/input/InputManager.h"

#include <algorithm>

#include "host/reflect/TypeInfo.h"
#include "studio/input/BaseJoystickScript.h"

namespace Kestrune::InputSystem {

HOST_COMPONENT(InputManager) {
    t.Field("isPersistant", &InputManager::isPersistant);
    t.Message("ResetJoysticks", &InputManager::ResetJoysticks);
}

void InputManager::Awake() {
    if (isPersistant && Instance) return;
    joysticks.clear();
    // Room for the usual pair of sticks and a few more, so enabling never allocates.
    joysticks.reserve(8);
    Instance = this;
}

void InputManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void InputManager::RegisterJoystick(BaseJoystickScript* _joystick) {
    joysticks.push_back(_joystick);
}

void InputManager::UnregisterJoystick(BaseJoystickScript* _joystick) {
    auto it = std::find(joysticks.begin(), joysticks.end(), _joystick);
    if (it != joysticks.end()) joysticks.erase(it);
}

void InputManager::EnableJoysticks(bool _enable) {
    // Index loop: a stick's EnableJoystick never changes the list, but stay safe if one did.
    for (size_t i = 0; i < joysticks.size(); ++i) joysticks[i]->EnableJoystick(_enable);
}

void InputManager::ResetJoysticks() {
    for (size_t i = 0; i < joysticks.size(); ++i) joysticks[i]->ResetInput(true);
}

}  // namespace Kestrune::InputSystem
