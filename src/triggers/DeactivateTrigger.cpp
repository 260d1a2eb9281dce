/*
 * Records the player's entry in a flag that other code polls, such as the repeating prop's
 * routine. An entry made before iamActive is set is not remembered.
 */
#include "triggers/DeactivateTrigger.h"

#include "flow/Game.h"
#include "host/core/GameObject.h"
#include "host/physics/CapsuleCollider.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(DeactivateTrigger) {
    t.Field("playerIsInMe", &DeactivateTrigger::playerIsInMe);
    t.Field("iamActive", &DeactivateTrigger::iamActive);
}

void DeactivateTrigger::OnTriggerEnter(host::Collider& other) {
    if (!iamActive || !other.CompareTag("Player")) return;
    host::Transform* player = Game::player;
    // Only the player's body counts, not its sight sphere.
    if (!player || &other != player->GetComponent<host::CapsuleCollider>()) return;
    playerIsInMe = true;
}
