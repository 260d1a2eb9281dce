/*
 * Applies signed changes to life and lets lost life grow back. A blow in SetHealth starts
 * LastSeenCD, which holds lastSeenBool for the cooldown, and restarts StartHealthRegain, which
 * refills life frame by frame.
 */
#include "player/PlayerHealth.h"

#include "enemy/Voziruv.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "player/PlayerController.h"
#include "player/PlayerSight.h"

using namespace host;

HOST_COMPONENT(PlayerHealth) {
    t.Field("regainAmount", &PlayerHealth::regainAmount);
    t.Field("lastSeenCD", &PlayerHealth::lastSeenCD);
    t.Field("lastSeenBool", &PlayerHealth::lastSeenBool);
    t.Field("life", &PlayerHealth::life);
    t.Field("dead", &PlayerHealth::dead);
    t.Message("SetHealth", &PlayerHealth::SetHealth);
}

void PlayerHealth::SetHealth(float _value) {
    float next = life + _value;
    if (next >= maxLife) next = maxLife;
    if (next <= 0) next = 0;
    life = next;
    // Healing stops here, so it neither starts a cooldown nor disturbs a running regeneration.
    if (!(_value < 0) || next == maxLife) return;
    if (!lastSeenBool) StartRoutine("LastSeenCD", LastSeenCD());
    // Two loops side by side would add regainAmount twice per frame, so the old one ends first.
    StopRoutine("StartHealthRegain");
    StartRoutine("StartHealthRegain", StartHealthRegain());
}

void PlayerHealth::SetFullHealth(bool) {
    Log::Message("No way");
}

Routine PlayerHealth::LastSeenCD() {
    lastSeenBool = true;
    PlayerSight* sight = GetComponent<PlayerSight>();
    if (sight && sight->inSight == Sighting::Voziruvman)
        if (PlayerController* controller = GetComponent<PlayerController>())
            StartRoutine("Flicker", controller->Flicker());
    co_await Seconds(lastSeenCD);
    lastSeenBool = false;
}

Routine PlayerHealth::StartHealthRegain() {
    while (life < maxLife) {
        if (Voziruv::state != VoziruvBehave::IsInSight) life += regainAmount;
        co_await NextFrame();
    }
    // Trims the overshoot: 99.95 + 0.15 gives 100.10 for one frame, then 100, which FullHealth
    // compares exactly.
    life = maxLife;
    co_await NextFrame();
}
