/*
 * Decides whether an interaction may open and passes the opening on to linked ones. OpenMe checks
 * and takes the key, while Reset and Remote walk the two lists, called from OpenMe or from the
 * trigger methods. After OnLoadCall the lists are empty, so neither route starts a chain.
 */
#include "interaction/KeyScript.h"

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/reflect/TypeInfo.h"
#include "interaction/Interaction.h"
#include "player/PlayerInventory.h"

HOST_ENUM(KeyState, {{"None", 0}, {"NeedKey", 1}, {"GivesKey", 2}, {"RemoteUsed", 3}});

HOST_RECORD(KeyScript) {
    t.Field("keyState", &KeyScript::keyState);
    t.Field("resetInteraction", &KeyScript::resetInteraction);
    t.Field("remoteInteraction", &KeyScript::remoteInteraction);
    t.Field("resetOnlyWithKey", &KeyScript::resetOnlyWithKey);
    t.Field("remoteOnlyWithKey", &KeyScript::remoteOnlyWithKey);
    t.Field("delayReset", &KeyScript::delayReset);
    t.Field("delayRemote", &KeyScript::delayRemote);
    t.Field("activatesNewStateAdd", &KeyScript::activatesNewStateAdd);
    t.Field("delayedKey", &KeyScript::delayedKey);
}

// With remoteOnlyWithKey set and a key needed, a look without the key fires only the reset list;
// the look that takes the key fires both.
bool KeyScript::OpenMe() {
    GameHandler* handler = Game::handler;
    if (keyState == KeyState::None && activatesNewStateAdd) {
        if (handler) handler->NewstoryState();
        activatesNewStateAdd = false;
    }
    if (!resetOnlyWithKey) Reset();
    if (!remoteOnlyWithKey) Remote();
    // Tested after the lists, so an object driven by remote use still fires its unrestricted lists
    // when looked at.
    if (keyState == KeyState::RemoteUsed) return false;
    if (keyState != KeyState::NeedKey) return true;
    PlayerInventory* inventory = handler ? handler->playerInventory : nullptr;
    if (!inventory || !inventory->hasKey) return false;
    // The flag stays set here, so the story advances once more at the next check.
    if (activatesNewStateAdd && handler) handler->NewstoryState();
    inventory->ChangeKey(false, 0);
    keyState = KeyState::None;
    if (resetOnlyWithKey) Reset();
    if (remoteOnlyWithKey) Remote();
    return true;
}

void KeyScript::OnLoadCall() {
    resetInteraction.clear();
    remoteInteraction.clear();
    keyState = KeyState::None;
    activatesNewStateAdd = false;
}

void KeyScript::Reset() {
    // By index: a use further down the chain may restore this record and empty the list.
    for (size_t i = 0; i < resetInteraction.size(); ++i)
        if (Interaction* ia = resetInteraction[i]) ia->ResetInteraction(delayReset);
}

// With delayRemote at 0, each linked action runs inside this loop.
void KeyScript::Remote() {
    for (size_t i = 0; i < remoteInteraction.size(); ++i)
        if (Interaction* ia = remoteInteraction[i]) ia->RemoteUse(delayRemote);
}

// Ignores remoteOnlyWithKey and keyState: a trigger fires the list without any key.
bool KeyScript::RemoteFromTrigger() {
    Remote();
    return true;
}

bool KeyScript::ResetFromTrigger() {
    Reset();
    return true;
}
