#include "flow/GameOverTrigger.h"

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameOverState.h"
#include "host/core/GameObject.h"
#include "host/physics/CapsuleCollider.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT_DESCRIBED(GameOverTrigger);

// `isDone` is the trigger's own state: the scene data sets no field of it.
void GameOverTrigger::Describe(host::reflect::TypeBuilder<GameOverTrigger>&) {}

void GameOverTrigger::OnTriggerEnter(host::Collider& other) {
    if (isDone || !other.CompareTag("Player")) return;
    host::Transform* player = Game::player;
    // Only the player's body counts, not the sight sphere that shares its tag.
    if (!player || &other != player->GetComponent<host::CapsuleCollider>()) return;
    GameHandler* handler = Game::handler;
    if (!handler) return;
    handler->NewGameState(handler->gameOverState);
    isDone = true;
}
