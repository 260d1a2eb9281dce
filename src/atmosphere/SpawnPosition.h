#pragma once
// Where a scare sound starts around the player's head: compass points of the
// player's view (north ahead, east to the right). The absolute value picks one of
// the emitter's five direction keys; the sign mirrors its forward part, so NE/SE,
// North/South and NW/SW share a key.
#include <cstdint>

enum class SpawnPosition : int32_t {
    North = 2,
    NE = 1,
    East = 0,
    SE = -1,
    South = -2,
    SW = -3,
    West = 4,
    NW = 3,
};
