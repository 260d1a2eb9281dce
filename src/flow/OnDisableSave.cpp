#include "flow/OnDisableSave.h"

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT_DESCRIBED(OnDisableSave);

void OnDisableSave::Describe(host::reflect::TypeBuilder<OnDisableSave>& t) {
    t.Field("saveDataName", &OnDisableSave::saveDataName);
}

void OnDisableSave::OnDisable() {
    // Leaving the scene disables everything; only a switch-off during play is a save point.
    if (!gameObject()->isAlive()) return;
    if (saveDataName.empty() || !saveMe) return;
    // Switched off while a saved game is put back: saving now would write a partial save.
    if (GameMasterScript* master = GameMasterScript::control; master && master->isRestoring())
        return;
    if (GameHandler* handler = Game::handler) handler->SaveMyGame(saveDataName);
    saveMe = false;
}
