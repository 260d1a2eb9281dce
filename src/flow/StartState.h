#pragma once
#include "flow/GameState.h"

/// The level's first state: hands over to the normal state at its first update.
class StartState : public GameState {
public:
    void OnStateEntered() override;
    void OnStateExit() override {}
    void StateUpdate() override;
};
