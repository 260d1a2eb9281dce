/*
 * Marks the level as GameOver, takes control from the player and runs the capture as one timed
 * coroutine. Entry calls FreezePlayer, which starts FreezeAnim; that routine waits between its
 * steps and calls LookAtTarget and SetDarkness along the way. Without a player the routine ends at
 * once, while a missing animation, sound or camera only drops its own step.
 */
#include "flow/GameOverState.h"

#include "atmosphere/DarkScript.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Camera.h"
#include "host/services/VR.h"
#include "player/PlayerController.h"

HOST_COMPONENT(GameOverState) {
    t.Field("dragSound", &GameOverState::dragSound);
    t.Field("cameraOne", &GameOverState::cameraOne);
    t.Field("cameraUi", &GameOverState::cameraUi);
    t.Field("lookAtWhileDragging", &GameOverState::lookAtWhileDragging);
}

void GameOverState::OnStateEntered() {
    Game::state = TheStates::GameOver;
    FreezePlayer();
}

// Leaves Game::state alone, so a direct call freezes the player and starts the drag without
// entering this state.
void GameOverState::FreezePlayer() {
    if (PlayerController* pc = PlayerController::OfPlayer()) {
        pc->canMove = false;
        pc->canTOTALMove = false;
        if (pc->virtualControl && pc->virtController) pc->virtController->SetActive(false);
    }
    host::VR::SetCameraTracking(host::Camera::main(), false);
    StartRoutine("FreezeAnim", FreezeAnim());
}

void GameOverState::LookAtTarget() {
    if (!lookAtWhileDragging) return;
    if (cameraOne) cameraOne->LookAt(*lookAtWhileDragging);
    if (cameraUi) cameraUi->LookAt(*lookAtWhileDragging);
}

host::Routine GameOverState::FreezeAnim() {
    host::Transform* player = Game::player;
    if (!player) co_return;
    auto* anim = player->GetComponent<host::Animation>();
    auto* audio = player->GetComponent<host::AudioSource>();
    // Drops the agent's current path, which would otherwise keep moving the player during the
    // animation.
    if (auto* agent = player->GetComponent<host::NavMeshAgent>()) agent->ResetPath();
    float firstLength = 0;
    if (anim) {
        anim->Play();
        if (anim->clip()) firstLength = anim->clip()->length();
    }
    // Darkness falls 0.2 s before the first clip ends: a 1.5 s clip gives a 1.3 s wait.
    co_await host::Seconds(firstLength - 0.2f);
    SetDarkness(true);
    co_await host::Seconds(0.7f);
    LookAtTarget();
    if (anim) anim->Play("PosToDragSequence");
    LookAtTarget();
    float dragLength = 0;
    if (dragSound && audio) {
        audio->SetClip(dragSound);
        audio->Play();
        dragLength = dragSound->length();
    }
    // A 3 s sound puts TheDrag 3 + 0.7 + 0.7 = 4.4 s after this point; with no sound or audio
    // source, 1.4 s remain.
    co_await host::Seconds(dragLength);
    LookAtTarget();
    co_await host::Seconds(0.7f);
    co_await host::Seconds(0.7f);
    if (GameHandler* handler = Game::handler)
        if (auto* own = handler->GetComponent<host::AudioSource>()) own->Play();
    if (anim) anim->Play("TheDrag");
    SetDarkness(false);
}

void GameOverState::SetDarkness(bool _on) {
    if (GameHandler* handler = Game::handler)
        if (DarkScript* dark = handler->darknessHandler) dark->SetDarknessEnabled(_on);
}
