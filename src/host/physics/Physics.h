#pragma once
// The platform's static physics interface: ray casts and overlap queries
// against the colliders of the current engine's physics world.
//
// Queries see every collider that is enabled on an object active in the
// hierarchy, trigger volumes included. A collider enabled or changed through a
// setter this frame is found at once; a collider whose transform was moved is
// found where it stood at the last physics step (call SyncTransforms to move
// them all now).
#include <cstdint>
#include <vector>

#include "host/math/Mathf.h"
#include "host/math/Vector.h"

namespace host {

class Collider;
class Rigidbody;
class Transform;

/// Result of a ray cast.
struct RaycastHit {
    Vector3 point{};        ///< world point where the ray meets the surface
    Vector3 normal{};       ///< outward surface normal at `point`
    float distance = 0.0f;  ///< from the ray's origin to `point`
    Collider* collider = nullptr;
    Transform* transform = nullptr;  ///< the collider's transform
    Rigidbody* rigidbody = nullptr;  ///< the collider's attached rigid body, if any
};

class Physics {
public:
    /// Layer 2 is the "Ignore Raycast" layer.
    static constexpr int32_t IgnoreRaycastLayer = 2;
    static constexpr int32_t AllLayers = ~0;
    /// Every layer but "Ignore Raycast".
    static constexpr int32_t DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    /// Casts a ray from `origin` along `direction` (need not be unit length) up to
    /// `maxDistance` and reports the first collider hit whose object's layer is in
    /// `layerMask`. A collider that contains the origin is not hit by this ray;
    /// colliders beyond it still are. False (and `hit` untouched) when nothing is hit
    /// or `direction` is zero.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers);

    /// Every collider along the ray, nearest first (same rules as Raycast).
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = Mathf::Infinity,
                                              int32_t layerMask = DefaultRaycastLayers);

    /// Colliders touching the sphere, in no particular order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                int32_t layerMask = AllLayers);
    /// As OverlapSphere, into a caller-owned vector (cleared first) so that a
    /// per-frame query allocates nothing once the vector has grown. Returns the count.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                     int32_t layerMask = AllLayers);

    /// Brings every collider to its transform now, instead of at the next physics step.
    static void SyncTransforms();

    /// Gravity used by CharacterController::SimpleMove, in units per second squared.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
};

}  // namespace host
