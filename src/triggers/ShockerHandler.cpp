/*
 * Plays out a shock as a timed sequence, or lets it expire unseen. ShockMe marks the object done
 * and starts ShockCo, which runs sting, damage and clip in that order with the two delays between
 * them. With justStay, Start also launches a timer that ShockCo cancels.
 */
#include "triggers/ShockerHandler.h"

#include "atmosphere/MusicManager.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "player/PlayerHealth.h"

HOST_COMPONENT_DESCRIBED(ShockerHandler);

void ShockerHandler::Describe(host::reflect::TypeBuilder<ShockerHandler>& t) {
    t.Field("shockDone", &ShockerHandler::shockDone);
    t.Field("shockSound", &ShockerHandler::shockSound);
    t.Field("dirChild", &ShockerHandler::dirChild);
    t.Field("shockDelay", &ShockerHandler::shockDelay);
    t.Field("stayDelay", &ShockerHandler::stayDelay);
    t.Field("animToPlay", &ShockerHandler::animToPlay);
    t.Field("destroyAfter", &ShockerHandler::destroyAfter);
    t.Field("justStay", &ShockerHandler::justStay);
    t.Message("ShockMe", &ShockerHandler::ShockMe);
}

void ShockerHandler::Start() {
    if (!dirChild && transform()->childCount() > 0) dirChild = transform()->GetChild(0);
    if (justStay) StartRoutine("ShockCoStay", ShockCoStay());
}

void ShockerHandler::ShockMe() {
    // Set before the routine starts, so the object already counts as done during the delays and is
    // not fired again by the sight test.
    shockDone = true;
    StartRoutine("ShockCo", ShockCo());
}

host::Routine ShockerHandler::ShockCoStay() {
    co_await host::Seconds(kStayTime);
    shockDone = true;
    if (destroyAfter) gameObject()->SetActive(false);
}

host::Routine ShockerHandler::ShockCo() {
    // The timer would otherwise switch the object off mid-shock: seen at 14 seconds, it would
    // vanish at 15, before the default delays of 1 and 1.5 seconds have passed.
    if (justStay) StopRoutine("ShockCoStay");
    if (GameHandler* level = Game::handler)
        if (level->musicManager) level->musicManager->PlayShockingClip(shockSound);
    if (shockDelay > 0) co_await host::Seconds(shockDelay);
    // The player is looked up after the delay, so one that is gone by then simply takes no damage.
    if (host::Transform* player = Game::player)
        if (auto* health = player->GetComponent<PlayerHealth>()) health->SetHealth(-kShockDamage);
    if (stayDelay > 0) co_await host::Seconds(stayDelay);
    if (auto* anim = GetComponent<host::Animation>()) {
        if (animToPlay.empty())
            anim->Play();
        else
            anim->Play(animToPlay);
    }
    if (destroyAfter) gameObject()->SetActive(false);
}
