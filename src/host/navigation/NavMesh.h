#pragma once
// The navigation mesh's static queries, as the game calls them. They work on
// the mesh of the current scene (see NavigationService); with no mesh every
// query returns false.
//
// Units are scene units (metres). There is one area, "Walkable" (bit 0 of an
// area mask); `AllAreas` accepts it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/math/Mathf.h"
#include "host/math/Vector.h"

namespace host {

/// Result of a mesh query. Without a hit, position and distance are Infinity.
struct NavMeshHit {
    Vector3 position{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    Vector3 normal{};
    float distance = Mathf::Infinity;
    int mask = 0;  ///< area mask of the polygon found (1 for Walkable)
    bool hit = false;
};

enum class NavMeshPathStatus : int32_t { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

/// Corners of a path from its start to its end (both included).
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    /// The nearest point of the mesh to `sourcePosition`, measured in 3D, if one
    /// lies within `maxDistance` (>= 0). Polygons closed by an enabled obstacle
    /// are not part of the mesh. True when found; `hit` is filled either way.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);

    /// A path between the mesh points nearest to `source` and `target`. True for
    /// a complete path, and for a partial one that ends as near the target as the
    /// mesh allows (an enabled obstacle on the way); false when either end is off
    /// the mesh.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);

    /// Area index of a named area ("Walkable" is 0); -1 for unknown names.
    static int GetAreaFromName(std::string_view name) { return name == "Walkable" ? 0 : -1; }
};

}  // namespace host
