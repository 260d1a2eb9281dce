#pragma once
// A floating on-screen stick: where a finger first touches inside the stick's
// screen area becomes the anchor, and the finger's offset from it, limited to a
// full-deflection radius, is the output (each axis -1..1). A finger held well
// beyond full deflection drags the anchor after it, so the stick never needs to
// be brought back to a fixed centre.
//
// Screen positions are pixels from the lower left corner. Per frame the stick
// reads at most two touches, by value, and allocates nothing.
#include <cstdint>

#include "host/math/Rect.h"
#include "host/math/Vector.h"
#include "studio/input/BaseJoystickScript.h"

namespace host {
struct Touch;
}

namespace Kestrune::InputSystem {

namespace UIRepresentation {
class UIJoystickReference;
}

class FollowableJoystick : public BaseJoystickScript {
public:
    bool thresholded = true;    ///< dead zone on; off: a new touch first clears all vectors
    bool absoluteAxes = false;  ///< Horizontal/Vertical report only the sign of each axis
    bool vectorCut = false;     ///< per-axis dead zone against the anchor
    bool allowStationaryUpdate = false;  ///< a resting finger is processed like a moving one
    bool rawFollow = false;         ///< relative mode: the anchor jumps to the previous drag point
    bool allowClampedTime = true;   ///< follow rates use at least `minClapedTime` per frame
    float minClapedTime = 0.0111f;  ///< seconds
    float maxRange = 4;             ///< full-deflection radius, in units of inputThreshold
    float followModifier = 0.43f;   ///< anchor follows beyond (1 + this) x full deflection
    float followSpeed = 6;          ///< per second
    float screenThresholdMatch = 0.1f;         ///< weight of the height against the width
    float thresholdPercentageOfScreen = 1.5f;  ///< dead-zone size, percent of the screen
    int32_t inputThreshold = 0;                ///< pixels; computed at creation
    /// Where a touch may take the stick: fractions of the screen in the scene data,
    /// pixels after creation.
    host::Rect screenLimitations{0, 0, 1, 1};
    bool allowLiving = false;      ///< after release the output glides back to zero
    bool handledExternal = false;  ///< another component (InputDampening) does the glide
    bool isLiving = false;         ///< gliding after a release
    static constexpr float maxLivingDistance = 0.05f;  ///< pixels; the glide ends within it
    UIRepresentation::UIJoystickReference* uiReference = nullptr;  ///< picture; optional
    bool disapearOnInactivity = true;  ///< hide the picture while disabled
    host::Vector2 initialVector{};     ///< the anchor, pixels
    host::Vector2 dragVector{};        ///< the drag point after dead zone and cut, pixels
    host::Vector2 inputVector{};       ///< the output, each axis -1..1
    bool isFollowing = false;          ///< the anchor is following the finger
    int32_t storedTouchId = -1;        ///< finger id of the tracked touch, -1 when none
    static constexpr float inputClampBonus = 1.01f;

    /// Output x; with absoluteAxes its sign (0 exactly at 0).
    float Horizontal() const { return absoluteAxes ? ConvertAxis(inputVector.x) : inputVector.x; }
    float Vertical() const { return absoluteAxes ? ConvertAxis(inputVector.y) : inputVector.y; }
    float HorizontalRaw() const { return inputVector.x; }
    float VerticalRaw() const { return inputVector.y; }
    host::Vector2 InputDirection() const { return inputVector; }
    /// Anchor-to-drag distance over the full-deflection radius; above 1 beyond it.
    float Velocity() const;
    bool IsFollowing() const { return isFollowing; }
    bool RawFollowInput() const { return rawFollow; }
    void SetRawFollowInput(bool v) { rawFollow = v; }

    void EnableJoystick(bool _enable) override;
    void ResetInput(bool _hardReset) override;
    /// Extra anchor follow toward the drag point, driven from outside (dampening).
    void ManipulatedFollow(float _manipulation);

    /// Handles one touch record of this frame (Update calls it for touches 0 and 1).
    void TryTrackCurrentTouch(const host::Touch& _touch);
    /// Recomputes inputThreshold from the current screen size.
    void ChangeDragThreshold();
    /// Full-deflection radius in pixels.
    float MaxDistance() const { return maxRange * static_cast<float>(inputThreshold); }
    /// The sign rule of Horizontal: 0 exactly at 0, else 1 or -1.
    static float ConvertAxis(float _axisValue);

    // Hooks.
    void Awake();
    void Update();

private:
    float CalculatedPixelInPercentage() const;
    float ScreenThresholdMatch(bool _width) const {
        return _width ? 1 - screenThresholdMatch : screenThresholdMatch;
    }
    float ThresholdPercentageOfScreen() const { return thresholdPercentageOfScreen / 100; }
    host::Vector2 Direction() const { return dragVector - initialVector; }
    float FollowModifier() const { return followModifier + 1; }
    float InputDistance(host::Vector2 _currentDrag) const {
        return host::Vector2::Distance(initialVector, _currentDrag);
    }
    bool TryToActivate(host::Vector2 _screenPos) const {
        return screenLimitations.Contains(_screenPos);
    }
    void TrackMovement() { TrackMovementHandheld(); }
    void TrackMovementHandheld();
    void ApplyMovement(host::Vector2 _move);
    void UpdateInputVector();
    float ClampedInput(float _input) const;
    void InitialVectorFollow(host::Vector2 _currentDrag);
    float ClampedDeltaTime() const;
    float ClampedDeltaTime(float _time) const {
        return _time < minClapedTime ? minClapedTime : _time;
    }
    bool IsLiving();
    void ResetVectors();
};

}  // namespace Kestrune::InputSystem
