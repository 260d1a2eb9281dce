#pragma once
// The geometry of one candidate place of a teleport.
#include <cstdint>

enum class SpawnMode : int32_t {
    None = 0,            ///< as OnSphere
    OnSphere = 1,        ///< on the surface of a sphere around the centre
    OnSphereCloser = 2,  ///< as OnSphere, and closer to the player than the enemy is now
    InsideSphere = 3,    ///< anywhere inside a sphere around the centre
    Follow = 4,          ///< on the line from the enemy towards the player
    AggressivFront = 5,  ///< straight ahead of the player along his horizontal view
    AggressivSide = 6,   ///< just outside the left or right edge of the player's view
};
