#pragma once
// The player's field of view, a light beam: a cone around the camera's forward
// direction, cut off at the radius of the sight sphere on the player object.
// Once per physics step it tests what stays inside the sphere (the enemy, shock
// objects, ray triggers); the enemy's spawn logic asks it where the beam is, to
// keep him out of view or just beside its edge. Angles are in degrees.
#include <string_view>

#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/math/Vector.h"
#include "player/Sighting.h"

namespace host {
class CapsuleCollider;
class Collider;
class GameObject;
class SphereCollider;
class Transform;
struct RaycastHit;
}  // namespace host
class PlayerHealth;
class ShockerHandler;
class VoziruvHandler;

class PlayerSight : public host::Component {
public:
    Sighting inSight = Sighting::None;  ///< result of the last enemy test
    /// The view object (child 0 of child 0 of child 0 of child 0): origin and forward of
    /// every test. The player object itself when the hierarchy is shorter.
    host::Transform* camObj = nullptr;
    host::SphereCollider* col = nullptr;  ///< the sight sphere; its radius is the sight range
    float lbAngle = 0;                    ///< half-angle of the beam, set by SetSight
    float directionLightLength = 50;      ///< length of the beam the angle is derived from
    float directionLightWidth = 50;       ///< full width at that length; set by SetSight
    float zoneWeight = 10;                ///< kept for the scene data; nothing reads it
    PlayerHealth* myHealth = nullptr;
    host::Vector3 dirSlendU{};  ///< last camera-to-enemy direction, upper aim point
    host::Vector3 dirSlendL{};  ///< ... left aim point
    host::Vector3 dirSlendR{};  ///< ... right aim point
    host::Vector3 dirShock{};   ///< last camera-to-shock-object direction
    float slendH = 0;           ///< the enemy's aim height: 0.56 x his capsule's height
    float slendW = 0;           ///< his aim half-width: 0.5 x his capsule's radius
    float dirLightWVR = 55;     ///< beam width in the headset
    float dirLightWNVR = 85;    ///< beam width without it

    void Awake();
    void Start();
    /// One physics step of the sight test for a collider inside the sight sphere.
    void OnTriggerStay(host::Collider& _other);

    /// Chooses the beam width (true: played without the headset) and derives lbAngle:
    /// about 40.36 degrees without the headset, 28.81 with it, by default.
    void SetSight(bool _hardRemote);
    /// The direction is less than lbAngle off the camera's forward direction.
    bool PositionIsInLightBeam(host::Vector3 _direction) const;
    /// As PositionIsInLightBeam, with the beam 15 degrees wider.
    bool PositionIsInLightBeamSpawn(host::Vector3 _direction) const;
    /// The point is in the widened beam and nearer to the camera than the sight radius + 3.
    bool PointPositionIsInLightBeam(host::Vector3 _point) const;
    /// The point is less than lbAngle + `_margin` degrees off the camera's forward
    /// direction and nearer to the camera than the sight radius + 3.
    bool PointIsInLightBeam(host::Vector3 _point, float _margin) const;
    /// The beam's left and right edges, as directions from the camera; with `_spawn` the
    /// edges start 5 units farther out to the side, which opens them a few degrees.
    host::Vector3 LightBeamDirLeft(bool _spawn) const;
    host::Vector3 LightBeamDirRight(bool _spawn) const;
    /// Rays along dirSlendL, dirSlendR, dirSlendU (in that order, sight radius long):
    /// true with `_hit` filled at the first one whose first collider carries `_tag`.
    bool RayHitTheObject(std::string_view _tag, host::RaycastHit& _hit) const;
    /// The enemy was seen; it counts only while he stands at a mansion spawn point.
    void VoziruvRay(VoziruvHandler* _handler);
    /// A shock object was seen; each shocks once.
    void ShockRay(ShockerHandler* _shocker);
    /// Takes the enemy's aim size from his capsule, if he has one.
    void UseVoziruvComponents(host::GameObject* _enemy);
    void UseVoziruvCapsuleComponents(host::CapsuleCollider* _capsule);

    /// Radius of the sight sphere; 0 without one.
    float sightRadius() const;

private:
    host::Transform* Camera() const;
    void TestEnemy(host::Collider& _other);
    void TestShocker(host::Collider& _other);
    void TestRayTrigger();
};
