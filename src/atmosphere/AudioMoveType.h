#pragma once
// How a scare sound moves while it plays: the absolute value is the kind of
// movement, the sign its direction.
#include <cstdint>

enum class AudioMoveType : int32_t {
    None = 0,               ///< stays where it started
    TowardsPlayer = 1,      ///< straight at the head, as it stood at the start
    AwayFromPlayer = -1,    ///< straight away from it
    RotateRight = 2,        ///< circles the head clockwise seen from above
    RotateLeft = -2,        ///< counter-clockwise
    StraightForward = 3,    ///< along the head's forward direction at the start
    StraightBackward = -3,  ///< opposite to it
    StraightRight = 4,      ///< along the head's right direction at the start
    StraightLeft = -4,      ///< opposite to it
};
