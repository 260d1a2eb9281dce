#pragma once
#include "flow/GameState.h"
#include "host/core/Routine.h"

/// The chapter is over: on to the next chapter, or back through the loading scene after a defeat.
class EndState : public GameState {
public:
    void OnStateEntered() override;
    void OnStateExit() override {}
    void StateUpdate() override {}
    /// Loads a scene by build index; leaving for the main menu switches VR off first.
    void LoadSceneById(int32_t _id);

private:
    host::Routine DefeatSequenz();
};
