#pragma once
// One finger on the screen, as the platform reports it for the current frame.
#include <cstdint>

#include "host/math/Vector.h"

namespace host {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;
    Vector2 position;       ///< pixels from the lower left corner of the screen
    Vector2 deltaPosition;  ///< pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int32_t tapCount = 1;
};

}  // namespace host
