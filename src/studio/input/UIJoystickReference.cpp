/*
 * Moves and fades a stick's knob and plate from the output it is given. Enabling records the rest
 * position and alphas, and every later update or reset is computed from those records, so enabling
 * has to come first. Updates go through SetAlpha and SetImageAlpha to GetRightAlpha, which lets a
 * drag darken the picture but not brighten it; a reset lifts that limit.
 */
#include "studio/input/UIJoystickReference.h"

#include "host/core/GameObject.h"
#include "host/math/Mathf.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace Kestrune::InputSystem::UIRepresentation {

using host::Vector2;
using host::Vector3;

HOST_COMPONENT(UIJoystickReference) {
    t.Field("background", &UIJoystickReference::background);
    t.Field("stick", &UIJoystickReference::stick);
    t.Field("movementMultiplicator", &UIJoystickReference::movementMultiplicator);
    t.Field("useableColor", &UIJoystickReference::useableColor);
    t.Field("maxBackgroundAlpha", &UIJoystickReference::maxBackgroundAlpha);
    t.Field("maxStickAlpha", &UIJoystickReference::maxStickAlpha);
    t.Field("startVector", &UIJoystickReference::startVector);
}

namespace {
// Interface elements are placed by their rectangle; plain objects by their transform.
Vector2 KnobPosition(const host::Image& knob) {
    if (auto* rect = knob.GetComponent<host::RectTransform>()) return rect->anchoredPosition;
    const Vector3 p = knob.transform()->localPosition();
    return Vector2(p.x, p.y);
}
void PlaceKnob(host::Image& knob, Vector2 at) {
    if (auto* rect = knob.GetComponent<host::RectTransform>())
        rect->anchoredPosition = at;
    else
        knob.transform()->SetLocalPosition(Vector3(at.x, at.y, 0));
}
}  // namespace

void UIJoystickReference::OnScriptEnable() {
    if (stick) {
        // Whatever the knob shows at this moment becomes the rest state, so nothing may move or
        // fade it before this runs.
        startVector = KnobPosition(*stick);
        maxStickAlpha = stick->color().a;
    }
    if (background) maxBackgroundAlpha = background->color().a;
}

void UIJoystickReference::ResetStickPosition() {
    SetAlpha(0, true);
    if (stick) PlaceKnob(*stick, startVector);
}

void UIJoystickReference::UpdateStickPosition(Vector2 _pos) {
    SetAlpha(GetLargestInput(_pos), false);
    // The offset is added to the rest position, not to the current one, so repeated updates do not
    // add up. With a factor of 30, an output of (0.5, -0.2) puts the knob 15 right of and 6 below
    // its rest.
    if (stick) PlaceKnob(*stick, startVector + _pos * movementMultiplicator);
}

void UIJoystickReference::EnableViusals(bool _enable) {
    if (background) background->SetEnabled(_enable);
    if (stick) stick->SetEnabled(_enable);
}

void UIJoystickReference::SetAlpha(float _value, bool _allowLowValue) {
    // The deflection is turned into the remaining share here, so the functions below receive 0.75
    // for a deflection of 0.25 and must not subtract from 1 again.
    SetImageAlpha(background, maxBackgroundAlpha, 1 - _value, _allowLowValue);
    SetImageAlpha(stick, maxStickAlpha, 1 - _value, _allowLowValue);
}

void UIJoystickReference::SetImageAlpha(host::Image* _target, float _defaultAlpha, float _value,
                                        bool _allowLowValue) {
    if (!_target) return;
    useableColor = _target->color();
    useableColor.a = GetRightAlpha(useableColor.a, _defaultAlpha, _value, _allowLowValue);
    _target->SetColor(useableColor);
}

// With a default of 0.8, a share of 0.5 gives 0.4. If the stick then eases back to a share of
// 0.75, the target 0.6 is above the current 0.4, so 0.4 stays until a call with _allowLowValue.
float UIJoystickReference::GetRightAlpha(float _currentAlpha, float _default, float _value,
                                         bool _allowLowValue) {
    const float target = _default * _value;
    return (_allowLowValue || target <= _currentAlpha) ? target : _currentAlpha;
}

// Takes the larger axis, not the vector's length: (0.6, -0.8) gives 0.8, where the length would be
// 1.
float UIJoystickReference::GetLargestInput(Vector2 _from) {
    return host::Mathf::Max(host::Mathf::Abs(_from.x), host::Mathf::Abs(_from.y));
}

}  // namespace Kestrune::InputSystem::UIRepresentation
