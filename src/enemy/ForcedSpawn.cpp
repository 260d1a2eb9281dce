/*
 * Places the enemy at one of two set points, choosing by hard spawn or by what the player sees.
 * Each point is first snapped to the navigation mesh, then Voziruv::ForceSpawn moves him and
 * pauses his teleport loop.
 */
#include "enemy/ForcedSpawn.h"

#include "enemy/Voziruv.h"
#include "enemy/VoziruvHandler.h"
#include "flow/Game.h"
#include "host/core/GameObject.h"
#include "host/navigation/NavMesh.h"
#include "host/reflect/TypeInfo.h"
#include "player/PlayerSight.h"

using namespace host;

HOST_RECORD(ForcedSpawn) {
    t.Field("stayAfterSpawn", &ForcedSpawn::stayAfterSpawn);
    t.Field("hardSpawn", &ForcedSpawn::hardSpawn);
}

bool ForcedSpawn::SpawnOnTriggerEnter() {
    Voziruv::state = VoziruvBehave::ForcedPos;
    Transform* enemy = Game::voziruv;
    if (!enemy) return false;
    if (hardSpawn) {
        if (VoziruvHandler* handler = enemy->GetComponent<VoziruvHandler>()) {
            // Set before the move, because Voziruv::ForceSpawn reads this flag to decide whether
            // to remember his old position.
            handler->mansionSpawn = true;
            handler->WaitAtSpawn();
        }
        if (SpawnAtMeshPoint(SpawnOne, stayAfterSpawn)) return true;
        // The mansion point is off the mesh: fall back to the ordinary choice, still a
        // mansion spawn.
    }
    PlayerSight* sight = Voziruv::playerSight;
    // Without a player sight this is false, so the first point is used.
    bool firstInView = sight && sight->PointPositionIsInLightBeam(SpawnOne);
    return SpawnAtMeshPoint(firstInView ? SpawnTwo : SpawnOne, stayAfterSpawn);
}

bool ForcedSpawn::SpawnAtMeshPoint(Vector3 point, float stay) {
    NavMeshHit hit;
    // The search radius is 1 unit; on a miss nothing moves, and the caller does not try the other
    // point.
    if (!NavMesh::SamplePosition(point, hit, 1.0f, NavMesh::AllAreas)) return false;
    Voziruv::ForceSpawn(hit.position, stay);
    return true;
}
