#pragma once
// Base of the level's game states: the level handler makes one current at a time,
// calls its entry and exit, and updates it once per frame.
#include "host/core/Component.h"

class GameState : public host::Component {
public:
    virtual void OnStateEntered() = 0;
    virtual void OnStateExit() = 0;
    virtual void StateUpdate() = 0;
};
