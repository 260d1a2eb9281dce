/*
 * Marks the level as Start, then requests normalState from its update; without a handler it simply
 * stays current.
 */
#include "flow/StartState.h"

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/NormalState.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(StartState) {}

void StartState::OnStateEntered() {
    Game::state = TheStates::Start;
}

void StartState::StateUpdate() {
    if (GameHandler* h = Game::handler) h->NewGameState(h->normalState);
}
