/*
 * Activates an object on the first qualifying entry of the player. The tests for done, headset,
 * story state and body all come before any change, so a rejected entry leaves the trigger ready
 * for the next one.
 */
#include "triggers/ControllSenseTrigger.h"

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/physics/CapsuleCollider.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(ControllSenseTrigger) {
    t.Field("activeAtStoryState", &ControllSenseTrigger::activeAtStoryState);
    t.Field("isDone", &ControllSenseTrigger::isDone);
    t.Field("myC", &ControllSenseTrigger::myC);
}

bool ControllSenseTrigger::LegitActivation() const {
    if (activeAtStoryState == StoryStates::None) return true;
    // States compare by their numeric value, so the order of the enum matters: a trigger set to 3
    // accepts 3 and 5 but not 2. Without a handler, any state but None is refused.
    GameHandler* handler = Game::handler.get();
    return handler &&
           static_cast<int32_t>(handler->storyState) >= static_cast<int32_t>(activeAtStoryState);
}

void ControllSenseTrigger::OnTriggerEnter(host::Collider& other) {
    if (isDone) return;
    GameMasterScript* master = Game::master.get();
    if (master && master->VirtualReality()) return;
    if (!LegitActivation() || !other.CompareTag("Player")) return;
    host::Transform* player = Game::player.get();
    // Only the player's body counts, not its sight sphere.
    if (!player || &other != player->GetComponent<host::CapsuleCollider>()) return;
    if (myC) myC->SetActive(true);
    isDone = true;
}
