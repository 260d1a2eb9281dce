/*
 * Starts the scare picture and supplies the record that holds its sound. The two halves are
 * independent: a missing animator does not keep the record from FlickerSound, and a missing
 * FlickerSound does not stop the picture.
 */
#include "triggers/JumpScareTrigger.h"

#include "atmosphere/FlickerSound.h"
#include "flow/Game.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioClip.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "player/PlayerController.h"

HOST_RECORD(JumpScareTrigger) {
    t.Field("welchen", &JumpScareTrigger::welchen);
    t.Field("audioScare", &JumpScareTrigger::audioScare);
}

bool JumpScareTrigger::PlayMyJumpScare() {
    if (PlayerController* controller = PlayerController::OfPlayer())
        if (controller->animFlicker) controller->animFlicker->SetTrigger(welchen);
    if (host::Transform* player = Game::player)
        if (FlickerSound* flicker = player->gameObject()->GetComponentInChildren<FlickerSound>())
            flicker->tmpTrig = *this;
    return true;
}
