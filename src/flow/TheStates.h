#pragma once
#include <cstdint>

/// Kind of the level's current game state.
enum class TheStates : int32_t {
    None = 0,
    Start = 1,
    Normal = 2,
    Interaction = 3,
    End = 4,
    GameOver = 5
};
