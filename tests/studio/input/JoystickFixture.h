#pragma once
// A stick on a 1920 x 1080 screen (dead zone 27 px, full deflection 108 px,
// follow from 154.44 px), fed with touches through the platform's input.
#include <functional>

#include "host/input/InputFeed.h"
#include "studio/input/FollowableJoystick.h"
#include "support/EngineFixture.h"

namespace studio_input_test {

using host::TouchPhase;
using host::Vector2;
using Kestrune::InputSystem::FollowableJoystick;

class JoystickTest : public testing_support::EngineTest {
protected:
    static constexpr Vector2 kAnchor{400, 300};

    void SetUp() override { host::InputFeed::ScreenSize(1920, 1080); }

    /// A stick created with `setup` applied before it wakes (as the scene data would).
    FollowableJoystick* MakeStick(const std::function<void(FollowableJoystick&)>& setup = {}) {
        engine.BeginBatch();
        auto* s = host::GameObject::Create("Stick")->AddComponent<FollowableJoystick>();
        if (setup) setup(*s);
        engine.EndBatch();
        Step();
        return s;
    }
    /// One frame that sees the finger event.
    void Touch(int finger, TouchPhase phase, Vector2 at, double dt = kFrame) {
        host::InputFeed::Touch(finger, phase, at);
        Step(1, dt);
    }
    /// Finger 0 down at the anchor, then moved by `offset`.
    void Drag(Vector2 offset) {
        Touch(0, TouchPhase::Began, kAnchor);
        Touch(0, TouchPhase::Moved, kAnchor + offset);
    }
};

}  // namespace studio_input_test
