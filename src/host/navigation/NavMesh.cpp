/*
 * Forwards both mesh queries to the NavigationService and returns its answer unchanged; no search
 * or state lives here, so changes to query behaviour belong in the service.
 */
#include "host/navigation/NavMesh.h"

#include "host/navigation/NavigationService.h"

namespace host {

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    return NavigationService::Get().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    return NavigationService::Get().CalculatePath(source, target, areaMask, path);
}

}  // namespace host
