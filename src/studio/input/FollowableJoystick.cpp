/*
 * Turns touches into a stick output through two points, the anchor (initialVector) and the drag
 * point (dragVector), whose offset UpdateInputVector scales into inputVector. Awake must run
 * first, because the dead zone, the radius and the touch area are in pixels only after it. Each
 * frame Update first advances a glide left by a released finger, then feeds the touches to
 * TryTrackCurrentTouch, which claims, moves or releases the stick. ApplyMovement decides how the
 * anchor follows before it sets the new drag point.
 */
#include "studio/input/FollowableJoystick.h"

#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/math/Mathf.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/EventSystem.h"
#include "studio/input/UIJoystickReference.h"

namespace Kestrune::InputSystem {

using host::Vector2;

HOST_COMPONENT(FollowableJoystick) {
    t.Base<BaseJoystickScript>();
    t.Field("thresholded", &FollowableJoystick::thresholded);
    t.Field("absoluteAxes", &FollowableJoystick::absoluteAxes);
    t.Field("vectorCut", &FollowableJoystick::vectorCut);
    t.Field("allowStationaryUpdate", &FollowableJoystick::allowStationaryUpdate);
    t.Field("rawFollow", &FollowableJoystick::rawFollow);
    t.Field("allowClampedTime", &FollowableJoystick::allowClampedTime);
    t.Field("minClapedTime", &FollowableJoystick::minClapedTime);
    t.Field("maxRange", &FollowableJoystick::maxRange);
    t.Field("followModifier", &FollowableJoystick::followModifier);
    t.Field("followSpeed", &FollowableJoystick::followSpeed);
    t.Field("screenThresholdMatch", &FollowableJoystick::screenThresholdMatch);
    t.Field("thresholdPercentageOfScreen", &FollowableJoystick::thresholdPercentageOfScreen);
    t.Field("screenLimitations", &FollowableJoystick::screenLimitations);
    t.Field("allowLiving", &FollowableJoystick::allowLiving);
    t.Field("handledExternal", &FollowableJoystick::handledExternal);
    t.Field("uiReference", &FollowableJoystick::uiReference);
    t.Field("disapearOnInactivity", &FollowableJoystick::disapearOnInactivity);
    t.Message("ResetInput", &FollowableJoystick::ResetInput);
    t.Message("EnableJoystick", &FollowableJoystick::EnableJoystick);
}

namespace {
bool OverInterface(int fingerId) {
    const host::EventSystem* events = host::EventSystem::current();
    return events && events->IsPointerOverGameObject(fingerId);
}
}  // namespace

void FollowableJoystick::Awake() {
    ChangeDragThreshold();
    const float w = static_cast<float>(host::Screen::width());
    const float h = static_cast<float>(host::Screen::height());
    // Converts the fractions to pixels in place, so a second run would multiply them by the screen
    // size again.
    screenLimitations = host::Rect(screenLimitations.x * w, screenLimitations.y * h,
                                   screenLimitations.width * w, screenLimitations.height * h);
}

void FollowableJoystick::ChangeDragThreshold() {
    inputThreshold = static_cast<int32_t>(CalculatedPixelInPercentage());
}

// With the defaults on a 1000 x 2000 screen the blend is 900 + 200 = 1100 and 1.5 percent of it is
// 16.5. ChangeDragThreshold cuts that to 16 pixels, so MaxDistance is 4 * 16 = 64 pixels.
float FollowableJoystick::CalculatedPixelInPercentage() const {
    const float w = static_cast<float>(host::Screen::width());
    const float h = static_cast<float>(host::Screen::height());
    return ThresholdPercentageOfScreen() *
           (w * ScreenThresholdMatch(true) + h * ScreenThresholdMatch(false));
}

void FollowableJoystick::Update() {
    if (!allowMove) return;
    // IsLiving comes last because it has a side effect: it clears all vectors once the glide has
    // arrived. While it returns true, the anchor moves toward the resting drag point, which
    // shrinks the offset and with it the output.
    if (!isActive && allowLiving && !handledExternal && isLiving && IsLiving()) {
        InitialVectorFollow(dragVector);
        UpdateInputVector();
    }
    TrackMovement();
}

void FollowableJoystick::TrackMovementHandheld() {
    // Only the first two touches matter: one finger per stick and one for the other.
    const int count = host::Input::touchCount();
    if (count >= 1) TryTrackCurrentTouch(host::Input::GetTouch(0));
    if (count >= 2) TryTrackCurrentTouch(host::Input::GetTouch(1));
}

void FollowableJoystick::TryTrackCurrentTouch(const host::Touch& _touch) {
    // While one finger holds the stick, other fingers can neither move nor release it.
    if (isActive && _touch.fingerId != storedTouchId) return;
    const Vector2 pos = _touch.position;
    // A touch can claim the stick only in its Began phase, so a finger that slides into the area
    // later is ignored.
    if (_touch.phase == host::TouchPhase::Began && !OverInterface(_touch.fingerId) &&
        TryToActivate(pos)) {
        if (!thresholded) ResetVectors();
        dragVector = pos;
        initialVector = pos;
        storedTouchId = _touch.fingerId;
        isActive = true;
    } else if (!isActive) {
        return;
    }
    switch (_touch.phase) {
        case host::TouchPhase::Ended:
        case host::TouchPhase::Canceled: ResetInput(false); return;
        case host::TouchPhase::Moved: ApplyMovement(pos); return;
        case host::TouchPhase::Stationary:
            if (allowStationaryUpdate) ApplyMovement(pos);
            return;
        default: return;
    }
}

void FollowableJoystick::ApplyMovement(Vector2 _move) {
    // The distance is taken from the current anchor, so the dead zone travels with an anchor that
    // has followed the finger. Inside it the drag point snaps to the anchor and the output is 0.
    if (thresholded && InputDistance(_move) < static_cast<float>(inputThreshold)) {
        dragVector = initialVector;
        UpdateInputVector();
        return;
    }
    if (rawFollow) {
        // Must run before dragVector is overwritten below: the offset then becomes the step since
        // the last processed point, not the distance from the first touch.
        initialVector = dragVector;
    } else if (InputDistance(_move) >= MaxDistance() * FollowModifier()) {
        // With a radius of 64 and the default modifier, following starts at 64 * 1.43, about 91.5
        // pixels from the anchor.
        InitialVectorFollow(_move);
    } else {
        isFollowing = false;
    }
    // Each axis is cut on its own: with a threshold of 16, an offset of (10, 40) becomes (0, 40),
    // which keeps a nearly straight drag straight.
    if (vectorCut) {
        const float cut = static_cast<float>(inputThreshold);
        dragVector.x =
            host::Mathf::Abs(_move.x - initialVector.x) < cut ? initialVector.x : _move.x;
        dragVector.y =
            host::Mathf::Abs(_move.y - initialVector.y) < cut ? initialVector.y : _move.y;
    } else {
        dragVector = _move;
    }
    UpdateInputVector();
}

void FollowableJoystick::InitialVectorFollow(Vector2 _currentDrag) {
    isFollowing = true;
    // Moves the anchor by a fraction of the remaining distance: a frame of 0.02 s at speed 6
    // covers 0.12 of it. The minimum frame time keeps this fraction from getting very small at
    // high frame rates.
    initialVector = Vector2::Lerp(initialVector, _currentDrag, ClampedDeltaTime() * followSpeed);
}

void FollowableJoystick::ManipulatedFollow(float _manipulation) {
    if (InputDistance(dragVector) > maxLivingDistance) {
        // Raw follow moves in steps of whole touch events, so it uses a fixed frame.
        const float rate = rawFollow ? followSpeed * 0.033f : ClampedDeltaTime() * followSpeed;
        initialVector = Vector2::Lerp(initialVector, dragVector, rate * _manipulation);
    } else {
        // Within maxLivingDistance the anchor jumps onto the drag point, since repeated fractions
        // alone would only creep toward it.
        initialVector = dragVector;
    }
    UpdateInputVector();
}

void FollowableJoystick::UpdateInputVector() {
    // Limits the length of the offset before the axes are scaled, so a full diagonal push gives
    // about 0.71 on each axis, not 1.
    const Vector2 offset = Vector2::ClampMagnitude(Direction(), MaxDistance());
    inputVector = Vector2(ClampedInput(offset.x), ClampedInput(offset.y));
    if (uiReference) uiReference->UpdateStickPosition(inputVector);
}

float FollowableJoystick::ClampedInput(float _input) const {
    const float range = MaxDistance();
    // A radius of zero, as before Awake has computed the threshold, yields no output instead of a
    // division by zero.
    if (range <= 0) return 0;
    return host::Mathf::Clamp(_input * inputClampBonus / range, -1.0f, 1.0f);
}

// Uses the unlimited distance, unlike the output: a drag of 128 pixels with a radius of 64 gives
// 2.
float FollowableJoystick::Velocity() const {
    const float range = MaxDistance();
    return range > 0 ? InputDistance(dragVector) / range : 0;
}

float FollowableJoystick::ConvertAxis(float _axisValue) {
    if (_axisValue == 0) return 0;
    return _axisValue > 0 ? 1.0f : -1.0f;
}

float FollowableJoystick::ClampedDeltaTime() const {
    const float dt = host::Time::deltaTime();
    return allowClampedTime ? ClampedDeltaTime(dt) : dt;
}

bool FollowableJoystick::IsLiving() {
    isLiving = InputDistance(dragVector) > maxLivingDistance;
    if (!isLiving) ResetVectors();
    return isLiving;
}

void FollowableJoystick::ResetVectors() {
    initialVector = Vector2::zero();
    dragVector = Vector2::zero();
    inputVector = Vector2::zero();
    if (uiReference) uiReference->ResetStickPosition();
    isLiving = false;
}

void FollowableJoystick::ResetInput(bool _hardReset) {
    isActive = false;
    isFollowing = false;
    storedTouchId = -1;
    if (_hardReset || !allowLiving) {
        ResetVectors();
    } else {
        // A soft release keeps the vectors, since the glide starts from them. With handledExternal
        // the flag stays false and Update leaves them alone.
        isLiving = !handledExternal;
    }
}

void FollowableJoystick::EnableJoystick(bool _enable) {
    allowMove = _enable;
    // A hard reset in both directions, so neither a tracked finger nor a glide survives the
    // switch.
    ResetInput(true);
    if (disapearOnInactivity && uiReference) uiReference->EnableViusals(_enable);
}

}  // namespace Kestrune::InputSystem
