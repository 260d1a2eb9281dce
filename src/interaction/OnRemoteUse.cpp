#include "interaction/OnRemoteUse.h"

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT_DESCRIBED(OnRemoteUse);

void OnRemoteUse::Describe(host::reflect::TypeBuilder<OnRemoteUse>& t) {
    t.Field("saveDataName", &OnRemoteUse::saveDataName);
    t.Message("OnRemote", &OnRemoteUse::OnRemote);
}

void OnRemoteUse::OnRemote() {
    if (saveDataName.empty() || !saveMe) return;
    GameMasterScript* master = Game::master;
    if (master && master->currentPart == saveDataName) return;
    // A save in the middle of putting a saved game back would write a partial one.
    if (master && master->isRestoring()) return;
    GameHandler* handler = Game::handler;
    if (!handler) return;
    handler->SaveMyGame(saveDataName);
    saveMe = false;
}
