#pragma once
// Settings of a trigger that places the enemy at a fixed point of the level: the
// first child of the trigger object, or the second one when the player looks at
// the first. A hard spawn is a mansion spawn: always the first point (when the
// mesh reaches it), with his sound on, and seeing him there counts.
#include "host/math/Vector.h"

struct ForcedSpawn {
    float stayAfterSpawn = 10;  ///< seconds the teleport loop pauses after the spawn
    bool hardSpawn = false;
    host::Vector3 SpawnOne{};  ///< set by the trigger: its first child's position
    host::Vector3 SpawnTwo{};  ///< set by the trigger: its second child's position

    /// Places the enemy; true when he was placed. The state becomes ForcedPos either way.
    /// A level without an enemy places nothing and returns false.
    bool SpawnOnTriggerEnter();

private:
    /// Nearest mesh point within 1 unit of `point`; false when there is none.
    static bool SpawnAtMeshPoint(host::Vector3 point, float stay);
};
