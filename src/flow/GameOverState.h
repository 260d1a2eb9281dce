#pragma once
// The player is taken by the enemy and dragged away: the player freezes, the view
// darkens and turns to the drag point, and the drag animations play. Their clip
// events continue the end of the game.
#include "flow/GameState.h"
#include "host/core/Routine.h"

namespace host {
class AudioClip;
class Transform;
}  // namespace host

class GameOverState : public GameState {
public:
    host::AudioClip* dragSound = nullptr;
    host::Transform* cameraOne = nullptr;
    host::Transform* cameraUi = nullptr;
    host::Transform* lookAtWhileDragging = nullptr;

    void OnStateEntered() override;
    void OnStateExit() override {}
    void StateUpdate() override {}
    void FreezePlayer();

private:
    host::Routine FreezeAnim();
    void LookAtTarget();
    void SetDarkness(bool _on);
};
