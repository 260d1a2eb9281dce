/*
 * Forwards static calls to the PhysicsWorld of whichever engine is current at the time of the
 * call. It holds no state of its own, so gravity and query results belong to that engine.
 */
#include "host/physics/Physics.h"

#include "host/core/Engine.h"
#include "host/physics/PhysicsWorld.h"

namespace host {

namespace {

PhysicsWorld& World() {
    return Engine::Current().GetService<PhysicsWorld>();
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask) {
    RaycastHit ignored;
    return World().Raycast(origin, direction, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int32_t layerMask) {
    std::vector<RaycastHit> out;
    World().RaycastAll(origin, direction, maxDistance, layerMask, out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int32_t layerMask) {
    std::vector<Collider*> out;
    World().OverlapSphere(center, radius, layerMask, out);
    return out;
}

// The world clears `results` before searching, so earlier entries are lost; a negative or NaN
// radius leaves it empty and returns 0.
int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                   int32_t layerMask) {
    return World().OverlapSphere(center, radius, layerMask, results);
}

// Refreshes shapes and the query tree only. Trigger contacts are neither searched for nor reported
// until the next physics step.
void Physics::SyncTransforms() {
    World().SyncTransforms();
}

Vector3 Physics::gravity() {
    return World().gravity();
}

void Physics::SetGravity(Vector3 g) {
    World().SetGravity(g);
}

}  // namespace host
