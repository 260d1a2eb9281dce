/*
 * Holds the operations on the enemy's shared static state. GotTarget and NoTarget switch the
 * behaviour state that the teleport loop reads, and ForceSpawn moves the enemy and pauses that
 * loop. The references must have been set by VoziruvHandler::Awake first; while they are empty,
 * distance is infinite and a forced spawn does nothing.
 */
#include "enemy/Voziruv.h"

#include "enemy/VoziruvHandler.h"
#include "enemy/VoziruvSearchHandler.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/math/Mathf.h"
#include "player/PlayerSight.h"

void Voziruv::GotTarget() {
    state = VoziruvBehave::IsNear;
    // Zero, together with IsNear, opens the extra chance of a Follow in the command draw.
    lastPlayerSightCounter = 0;
    if (!lookTarget) lookTarget = player;
}

void Voziruv::NoTarget() {
    state = VoziruvBehave::None;
}

float Voziruv::currentDist() {
    if (!player || !me) return host::Mathf::Infinity;
    return host::Vector3::Distance(player->position(), me->position());
}

void Voziruv::ForceSpawn(host::Vector3 _position, float _time) {
    host::Transform* enemy = me;
    if (!enemy) return;
    VoziruvHandler* handler = enemy->GetComponent<VoziruvHandler>();
    // Must run before the move, or the place to return to would be the mansion point itself.
    if (handler && handler->mansionSpawn) oldPos = enemy->position();
    enemy->SetPosition(_position);
    host::Log::Message(handler && handler->mansionSpawn ? "Mansion spawn" : "Forced spawn");
    VoziruvSearchHandler* search = enemy->GetComponent<VoziruvSearchHandler>();
    // A missing or disabled search handler has no loop to pause, so only the move takes place.
    if (search && search->isActiveAndEnabled()) search->ForceWait(_time);
}

void Voziruv::ResetForNewRun() {
    lookTarget.reset();
    me.reset();
    player.reset();
    playerSight.reset();
    state = VoziruvBehave::None;
    playerSightedMe = false;
    oldPos = {};
    // One, not zero: zero would count as fresh contact in the command draw.
    lastPlayerSightCounter = 1;
}
