/*
 * Decides what the player sees and passes it on. Awake and Start collect the sight sphere, the
 * view object, the health and the enemy's aim size; SetSight must run before the beam has any
 * width. OnTriggerStay then sorts colliders by tag: the enemy and shock objects must lie in the
 * beam and be the first thing a ray hits, while ray triggers need just a ray straight ahead. A
 * seen enemy ends in VoziruvRay, which costs life, ends the registered horror props and informs
 * the enemy's handler.
 */
#include "player/PlayerSight.h"

#include <cmath>

#include "enemy/VoziruvHandler.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/math/Mathf.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/SphereCollider.h"
#include "host/reflect/TypeInfo.h"
#include "player/PlayerHealth.h"
#include "player/PlayerInventory.h"
#include "triggers/ShockerHandler.h"
#include "triggers/TriggerScript.h"

using namespace host;

// The numbers repeat those of the Sighting enum and have to change with them.
HOST_ENUM(Sighting, {{"None", 0}, {"Voziruvman", 1}, {"Action", 2}});

HOST_COMPONENT(PlayerSight) {
    t.Field("inSight", &PlayerSight::inSight);
    t.Field("directionLightLength", &PlayerSight::directionLightLength);
    t.Field("directionLightWidth", &PlayerSight::directionLightWidth);
    t.Field("zoneWeight", &PlayerSight::zoneWeight);
}

namespace {
/// Seeing the enemy at a mansion point costs this much life.
constexpr float kSightBlow = -70.0f;
/// Nothing is detected until the level has run this long.
constexpr float kDetectionDelay = 2.0f;
}  // namespace

void PlayerSight::Awake() {
    for (SphereCollider* s : gameObject()->GetComponents<SphereCollider>()) {
        // The first trigger sphere becomes the sight sphere, so the order of the components
        // matters if the object has several. Solid spheres are passed over.
        if (s->isTrigger()) {
            col = s;
            break;
        }
    }
    Transform* view = transform();
    // Checks the child before stepping down, so a shorter hierarchy ends at its deepest first
    // child and not at null.
    for (int i = 0; i < 4 && view && view->GetChild(0); ++i) view = view->GetChild(0);
    camObj = view;
    myHealth = GetComponent<PlayerHealth>();
}

void PlayerSight::Start() {
    UseVoziruvComponents(GameObject::FindWithTag("Voziruvman"));
}

void PlayerSight::UseVoziruvComponents(GameObject* _enemy) {
    if (_enemy) UseVoziruvCapsuleComponents(_enemy->GetComponent<CapsuleCollider>());
}

void PlayerSight::UseVoziruvCapsuleComponents(CapsuleCollider* _capsule) {
    if (!_capsule) return;
    // A capsule 2 high with radius 0.5 gives slendH 1.12 and slendW 0.25. Without a capsule both
    // keep their old values, at first 0, and the aim points fall together at the enemy's position.
    slendH = _capsule->height() * 0.56f;
    slendW = _capsule->radius() * 0.5f;
}

Transform* PlayerSight::Camera() const {
    return camObj ? camObj : transform();
}

float PlayerSight::sightRadius() const {
    return col ? std::fabs(col->radius()) : 0.0f;
}

void PlayerSight::SetSight(bool _hardRemote) {
    directionLightWidth = _hardRemote ? dirLightWNVR : dirLightWVR;
    // Half the width over the length is the tangent of the half-angle: 85 wide at 50 long gives
    // atan(0.85). Until this has run, lbAngle is 0 and PositionIsInLightBeam is false for every
    // direction.
    lbAngle = std::atan2(directionLightWidth / 2, directionLightLength) * Mathf::Rad2Deg;
}

bool PlayerSight::PositionIsInLightBeam(Vector3 _direction) const {
    return Vector3::Angle(_direction, Camera()->forward()) < lbAngle;
}

bool PlayerSight::PositionIsInLightBeamSpawn(Vector3 _direction) const {
    return Vector3::Angle(_direction, Camera()->forward()) < lbAngle + 15.0f;
}

bool PlayerSight::PointPositionIsInLightBeam(Vector3 _point) const {
    const Vector3 dir = _point - Camera()->position();
    // The 15 degrees and the 3 units make this wider than the real sight test, so a point just
    // outside the view still counts as visible.
    return PositionIsInLightBeamSpawn(dir) && dir.magnitude() < sightRadius() + 3.0f;
}

bool PlayerSight::PointIsInLightBeam(Vector3 _point, float _margin) const {
    const Vector3 dir = _point - Camera()->position();
    return Vector3::Angle(dir, Camera()->forward()) < lbAngle + _margin &&
           dir.magnitude() < sightRadius() + 3.0f;
}

// The camera position cancels out, leaving a direction that is not normalized. At length 50 and
// width 85 the edge lies 42.5 to the side; with _spawn it is 47.5, which opens the angle from
// about 40.4 to 43.5 degrees.
Vector3 PlayerSight::LightBeamDirLeft(bool _spawn) const {
    const Transform* cam = Camera();
    const Vector3 p = cam->position();
    const Vector3 r = cam->right();
    const Vector3 start = _spawn ? p - r * 5.0f : p;
    return (start + cam->forward() * directionLightLength - r * (directionLightWidth / 2)) - p;
}

// Mirrors LightBeamDirLeft; a change to one edge belongs in both.
Vector3 PlayerSight::LightBeamDirRight(bool _spawn) const {
    const Transform* cam = Camera();
    const Vector3 p = cam->position();
    const Vector3 r = cam->right();
    const Vector3 start = _spawn ? p + r * 5.0f : p;
    return (start + cam->forward() * directionLightLength + r * (directionLightWidth / 2)) - p;
}

void PlayerSight::OnTriggerStay(Collider& _other) {
    if (Time::timeSinceLevelLoad() <= kDetectionDelay) return;
    // A collider carries one tag, so at most one of these applies.
    if (_other.CompareTag("Voziruvman")) TestEnemy(_other);
    if (_other.CompareTag("Shocker")) TestShocker(_other);
    if (_other.CompareTag("RayTrigger")) TestRayTrigger();
}

void PlayerSight::TestEnemy(Collider& _other) {
    // Cleared before the early returns, so an enemy who is out of the beam or hidden does not keep
    // the result of an earlier test.
    inSight = Sighting::None;
    const Transform* e = _other.transform();
    const Vector3 p = Camera()->position();
    const Vector3 q = e->position();
    const Vector3 u = e->up();
    const Vector3 s = e->right();
    // Aim points are measured from the enemy's position along his own axes. With slendH 1.12 the
    // upper one is about 1.01 up and the side ones about 0.66 up. RayHitTheObject reads these
    // three fields, so they must be set before it is called.
    dirSlendU = (q + u * slendH * 0.9f) - p;
    dirSlendL = (q - s * slendW + u * slendH / 1.7f) - p;
    dirSlendR = (q + s * slendW + u * slendH / 1.7f) - p;
    // The head only takes part in the ray test: a body outside the beam is not seen.
    if (!PositionIsInLightBeam(dirSlendL) && !PositionIsInLightBeam(dirSlendR)) return;
    RaycastHit hit;
    if (RayHitTheObject("Voziruvman", hit)) VoziruvRay(_other.GetComponent<VoziruvHandler>());
}

void PlayerSight::TestShocker(Collider& _other) {
    ShockerHandler* shocker = _other.GetComponent<ShockerHandler>();
    if (!shocker || !shocker->dirChild) return;
    const Vector3 p = Camera()->position();
    // Aims at dirChild, yet the ray must strike a collider tagged "Shocker" first, so something
    // standing in between hides the object.
    dirShock = shocker->dirChild->position() - p;
    if (!PositionIsInLightBeam(dirShock)) return;
    RaycastHit hit;
    if (Physics::Raycast(p, dirShock.normalized(), hit, sightRadius()) &&
        hit.collider->CompareTag("Shocker"))
        ShockRay(shocker);
}

void PlayerSight::TestRayTrigger() {
    const Transform* cam = Camera();
    RaycastHit hit;
    // Uses the exact view direction, not the beam: the player has to look straight at the trigger.
    if (!Physics::Raycast(cam->position(), cam->forward().normalized(), hit, sightRadius())) return;
    // The trigger hit need not be the collider that caused the test.
    if (!hit.collider->CompareTag("RayTrigger")) return;
    if (TriggerScript* trigger = hit.collider->GetComponent<TriggerScript>()) trigger->MyRayEvent();
}

bool PlayerSight::RayHitTheObject(std::string_view _tag, RaycastHit& _hit) const {
    const Vector3 p = Camera()->position();
    const float range = sightRadius();
    for (const Vector3& dir : {dirSlendL, dirSlendR, dirSlendU}) {
        // A fresh hit for each ray leaves the caller's _hit untouched when none of them succeeds.
        // One free ray is enough, so a partly covered enemy is still seen.
        RaycastHit hit;
        if (Physics::Raycast(p, dir.normalized(), hit, range) && hit.collider->CompareTag(_tag)) {
            _hit = hit;
            return true;
        }
    }
    return false;
}

void PlayerSight::VoziruvRay(VoziruvHandler* _handler) {
    // An enemy seen elsewhere than at a mansion point stops here, with inSight left at None by
    // TestEnemy and no life lost.
    if (!_handler || _handler->mansionTemp || !_handler->mansionSpawn) return;
    // Before the blow: the health's last-seen routine reads it at once.
    inSight = Sighting::Voziruvman;
    // From full life this leaves 30; a second blow before much has grown back is clamped to 0.
    if (myHealth) myHealth->SetHealth(kSightBlow);
    if (GameHandler* level = Game::handler)
        if (level->playerInventory) level->playerInventory->DeactivateAllTrigger();
    if (Transform* enemy = Game::voziruv)
        if (VoziruvHandler* handler = enemy->GetComponent<VoziruvHandler>())
            handler->SawMeAtMansion();
}

void PlayerSight::ShockRay(ShockerHandler* _shocker) {
    // The sight test repeats each physics step while the object stays in the beam, so shockDone
    // keeps the shock from being started again.
    if (_shocker && !_shocker->shockDone) _shocker->ShockMe();
}
