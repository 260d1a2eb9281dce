#pragma once
// What the player's sight last saw of the enemy.
#include <cstdint>

enum class Sighting : int32_t {
    None = 0,        ///< the enemy is not seen
    Voziruvman = 1,  ///< the enemy was seen
    Action = 2,      ///< defined, never assigned
};
