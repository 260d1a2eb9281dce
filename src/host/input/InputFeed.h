#pragma once
// How backends (and tests) hand input to the current engine. Everything fed here
// becomes visible at the next BeginFrame; screen size and device facts at once.
//
//   host::InputFeed::Key(host::KeyCode::Escape, true);
//   host::InputFeed::Touch(0, host::TouchPhase::Began, {200, 300});
//   engine.Step(dt);  // this frame sees Escape down and finger 0 Began
#include <string_view>

#include "host/core/Engine.h"
#include "host/input/InputService.h"

namespace host {

class InputFeed {
public:
    static InputService& Service() { return Engine::Current().GetService<InputService>(); }

    static void Key(KeyCode k, bool down) { Service().SetKey(k, down); }
    /// False for an unknown button or axis name.
    static bool Button(std::string_view name, bool down) { return Service().SetButton(name, down); }
    static bool Axis(std::string_view name, float value) { return Service().SetAxis(name, value); }
    static void Touch(int fingerId, TouchPhase phase, Vector2 pixels) {
        Service().FeedTouch(fingerId, phase, pixels);
    }
    /// Buttons 0..2; others are ignored.
    static void MouseButton(int button, bool down) {
        if (button >= 0 && button <= 2)
            Service().SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button),
                             down);
    }
    static void MousePosition(Vector2 pixels) { Service().SetMousePosition(pixels); }
    static void Acceleration(Vector3 g) { Service().SetAcceleration(g); }
    static void HeadPose(float yaw, float pitch, float roll) {
        Service().SetHeadPose(yaw, pitch, roll);
    }
    static void ScreenSize(int width, int height) { Service().SetScreenSize(width, height); }
    static void Capabilities(bool accelerometer, bool gyroscope) {
        Service().SetCapabilities(accelerometer, gyroscope);
    }
};

}  // namespace host
