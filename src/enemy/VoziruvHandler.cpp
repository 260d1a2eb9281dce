/*
 * Connects the enemy object to the shared Voziruv state and runs his facing, sound and mansion
 * departure. Awake publishes the player, the sight and itself, and Update then turns him towards
 * the shared look target each frame. A mansion spawn sets mansionSpawn and calls WaitAtSpawn from
 * outside; SawMeAtMansion later ends it through the routine GoAwayMansion.
 */
#include "enemy/VoziruvHandler.h"

#include "enemy/Voziruv.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "player/PlayerSight.h"

using namespace host;

HOST_COMPONENT(VoziruvHandler) {
    t.Field("voziruvDmgInterval", &VoziruvHandler::voziruvDmgInterval);
    t.Message("WaitAtSpawn", &VoziruvHandler::WaitAtSpawn);
    t.Message("SawMeAtMansion", &VoziruvHandler::SawMeAtMansion);
}

void VoziruvHandler::Awake() {
    GameObject* p = GameObject::FindWithTag("Player");
    // A level without a tagged player stores null, which also replaces a reference left from the
    // level before.
    Voziruv::player = p ? p->transform() : nullptr;
    Voziruv::playerSight = p ? p->GetComponent<PlayerSight>() : nullptr;
    Voziruv::me = transform();
    Voziruv::lookTarget = Voziruv::player;
}

void VoziruvHandler::Update() {
    Transform* target = Voziruv::lookTarget;
    if (!target) return;
    Transform* self = transform();
    Vector3 at = target->position();
    // Takes the enemy's own height, so he turns sideways only and does not tilt towards a higher
    // or lower player.
    tarVec = {at.x, self->position().y, at.z};
    // Standing right above or below him leaves no direction to turn to.
    if ((tarVec - self->position()).sqrMagnitude() < 1e-8f) return;
    self->LookAt(tarVec);
}

AudioSource* VoziruvHandler::VoziruvAudioSource() {
    // Only a found source is kept; while there is none, each call looks again.
    if (!voziruvAudioSource) voziruvAudioSource = GetComponent<AudioSource>();
    return voziruvAudioSource;
}

void VoziruvHandler::WaitAtSpawn() {
    AudioSource* source = VoziruvAudioSource();
    if (source && !source->isPlaying()) source->Play();
}

void VoziruvHandler::SawMeAtMansion() {
    Log::Message("Seen at the mansion");  // for the run trace
    // Cleared at once, so this sighting is used up before the one-second departure begins.
    mansionSpawn = false;
    StartRoutine("GoAwayMansion", GoAwayMansion());
}

Routine VoziruvHandler::GoAwayMansion() {
    mansionTemp = true;
    // He keeps his place and his sound during this second, with mansionTemp marking it.
    co_await Seconds(1);
    AudioSource* source = VoziruvAudioSource();
    if (source && source->isPlaying()) source->Stop();
    // Set directly instead of through ForceSpawn, so the teleport loop is not paused again.
    transform()->SetPosition(Voziruv::oldPos);
    mansionTemp = false;
}
