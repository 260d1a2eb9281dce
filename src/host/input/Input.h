#pragma once
// The game's view of input, screen and device facts, read from the current
// engine's InputService. All values are this frame's (see InputService).
#include <string_view>

#include "host/input/InputService.h"

namespace host {

class Input {
public:
    static bool GetKey(KeyCode k);
    /// True only in the frame in which the key went down.
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// Named buttons of InputService::kButtonNames ("A", "Submit" ...).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    /// Named axes of InputService::kAxisNames, in -1..1. "Horizontal" and "Vertical"
    /// fall back to WASD and the arrows, "Mouse X"/"Mouse Y" add 0.1 per pixel of
    /// mouse movement. Unknown names log an error once and read 0.
    static float GetAxis(std::string_view name);
    /// The same values: the host applies no smoothing to its axes.
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    /// Buttons 0 (primary), 1 (secondary), 2 (middle); other numbers read false. Touches
    /// count as the primary button: down when one begins, up when one ends or is cancelled.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pixels from the lower left; z is 0.
    static Vector3 mousePosition();
    static int touchCount();
    /// Touch `index` in 0..touchCount()-1 (asserts on a bad index).
    static Touch GetTouch(int index);
    /// Gravity and motion in units of g, device axes; (0, 0, -1) lying flat face up.
    static Vector3 acceleration();
};

class Screen {
public:
    /// Pixels; 1920 x 1080 unless the backend says otherwise.
    static int width();
    static int height();
    static float dpi();
};

class SystemInfo {
public:
    static bool supportsAccelerometer();
    static bool supportsGyroscope();
};

}  // namespace host
