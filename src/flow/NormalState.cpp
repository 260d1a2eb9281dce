/*
 * Marks the level as Normal on entry and restores canMove; canTOTALMove, which GameOverState also
 * clears, is untouched.
 */
#include "flow/NormalState.h"

#include "flow/Game.h"
#include "host/reflect/TypeInfo.h"
#include "player/PlayerController.h"

HOST_COMPONENT(NormalState) {}

void NormalState::OnStateEntered() {
    Game::state = TheStates::Normal;
    if (PlayerController* pc = PlayerController::OfPlayer()) pc->canMove = true;
}
