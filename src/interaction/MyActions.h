#pragma once
// The player's actions in the mechanic mode, and where they come from.
#include <cstdint>

enum class MyActions : int32_t { None = 0, RollLeft = 1, RollRight = 2, Abort = 3 };

enum class IActsInput : int32_t { None = 0, Cardb = 1, Accel = 2, Control = 3 };
