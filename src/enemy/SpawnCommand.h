#pragma once
// What the enemy does at his next teleport, as drawn from the command curve.
// The numbers are level data: the curve yields them directly.
#include <cstdint>

enum class SpawnCommand : int32_t {
    None = -1,
    RandomSelf = 0,          ///< around his own position
    RandomCloserPlayer = 1,  ///< around his own position, closer to the player than now
    RandomPlayerOut = 2,     ///< on a wide sphere around the player
    RandomPlayerIn = 3,      ///< inside a small sphere around the player
    DirectAggressiv = 4,     ///< in front of the walking player, or beside his view
    Follow = 10,             ///< along the line from himself towards the player
    Forced = 11,             ///< reserved for forced spawns; never a teleport
};
