#pragma once
// The enemy's behaviour state. The values are weights of the command draw
// (value / 200 + 1), so they must not be renumbered.
#include <cstdint>

enum class VoziruvBehave : int32_t {
    None = -10,      ///< no contact with the player
    IsNear = 4,      ///< near the player
    IsInSight = 14,  ///< in the player's sight: teleports and regeneration pause
    ForcedPos = 20,  ///< standing at a forced spawn point
};
