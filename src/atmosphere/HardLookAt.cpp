/*
 * Turns its object to the player each frame, using the player registered when Start runs.
 */
#include "atmosphere/HardLookAt.h"

#include "flow/Game.h"
#include "host/core/GameObject.h"
#include "host/core/Transform.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(HardLookAt) {
    t.Field("lookRot", &HardLookAt::lookRot);
}

void HardLookAt::Start() {
    theTarget = Game::player;
}

void HardLookAt::Update() {
    if (!theTarget) return;
    // Facing afresh first keeps lookRot from adding up over frames.
    transform()->LookAt(*theTarget);
    transform()->Rotate(lookRot);
}
