#pragma once
#include "flow/GameState.h"

/// Free play: the player may move.
class NormalState : public GameState {
public:
    void OnStateEntered() override;
    void OnStateExit() override {}
    void StateUpdate() override {}
};
