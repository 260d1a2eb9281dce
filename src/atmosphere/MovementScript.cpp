/*
 * Turns the two input axes into a horizontal move of the character controller at each physics
 * step.
 */
#include "atmosphere/MovementScript.h"

#include "host/core/GameObject.h"
#include "host/input/Input.h"
#include "host/physics/CharacterController.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(MovementScript) {
    t.Field("speed", &MovementScript::speed);
}

void MovementScript::Awake() {
    cc = GetComponent<host::CharacterController>();
}

void MovementScript::FixedUpdate() {
    if (!cc) return;
    // The axes are scaled separately: both at 1 with speed 10 give (10, 0, 10), about 14.1 long.
    cc->SimpleMove(
        {host::Input::GetAxis("Horizontal") * speed, 0, host::Input::GetAxis("Vertical") * speed});
}
