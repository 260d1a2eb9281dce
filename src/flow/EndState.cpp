/*
 * Locks the player's movement on entry, then asks the game master for the next chapter or, after a
 * defeat, waits four seconds and goes to the loading scene without saving.
 */
#include "flow/EndState.h"

#include "flow/Game.h"
#include "flow/GameMasterScript.h"
#include "host/core/Scene.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/VR.h"
#include "player/PlayerController.h"

HOST_COMPONENT(EndState) {
    t.Message("LoadSceneById", &EndState::LoadSceneById);
}

void EndState::OnStateEntered() {
    Game::state = TheStates::End;
    if (PlayerController* pc = PlayerController::OfPlayer()) pc->canTOTALMove = false;
    GameMasterScript* master = Game::master;
    // Without a game master the player stays locked and no scene is loaded.
    if (!master) return;
    if (master->playerDefeated)
        StartRoutine("DefeatSequenz", DefeatSequenz());
    else
        master->NextChapter();
}

host::Routine EndState::DefeatSequenz() {
    co_await host::Seconds(4);
    host::SceneManager::LoadScene("Loading");
}

void EndState::LoadSceneById(int32_t _id) {
    if (_id == 0) host::VR::SetEnabled(false);
    host::SceneManager::LoadScene(_id);
}
