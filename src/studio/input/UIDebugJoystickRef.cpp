/*
 * Turns the stick output into text for two optional labels, through a stack buffer that is reused
 * for neither label nor frame. The drag callback goes through Show, which skips a missing label,
 * and FormatFloat, which does the conversion. The base class's fading and knob placement take no
 * part, since both overrides leave the base versions uncalled.
 */
#include "studio/input/UIDebugJoystickRef.h"

#include <charconv>
#include <string>

#include "host/reflect/TypeInfo.h"
#include "host/ui/Text.h"

namespace Kestrune::InputSystem::UIDebugRepresentation {

HOST_COMPONENT(UIDebugJoystickRef) {
    t.Base<UIRepresentation::UIJoystickReference>();
    t.Field("horiText", &UIDebugJoystickRef::horiText);
    t.Field("vertiText", &UIDebugJoystickRef::vertiText);
}

int UIDebugJoystickRef::FormatFloat(float _value, std::array<char, 32>& _out) {
    if (_value == 0) _value = 0;  // "-0" reads as "0" on the platform
    // Without a format argument to_chars picks the shortest text that reads back. That is about 15
    // characters at worst for a float, so 32 always suffice and the error code needs no test.
    auto res = std::to_chars(_out.data(), _out.data() + _out.size(), _value);
    int n = static_cast<int>(res.ptr - _out.data());
    // The platform writes exponents as "E-05" / "E+15".
    for (int i = 0; i < n; ++i)
        if (_out[i] == 'e') _out[i] = 'E';
    return n;
}

namespace {
void Show(host::Text* target, float value) {
    if (!target) return;
    std::array<char, 32> buffer;
    int n = UIDebugJoystickRef::FormatFloat(value, buffer);
    // Short enough for the string's inline buffer: no allocation per frame.
    target->SetText(std::string(buffer.data(), static_cast<size_t>(n)));
}
}  // namespace

void UIDebugJoystickRef::ResetStickPosition() {
    if (horiText) horiText->SetText({});
    if (vertiText) vertiText->SetText({});
}

void UIDebugJoystickRef::UpdateStickPosition(host::Vector2 _pos) {
    Show(horiText, _pos.x);
    Show(vertiText, _pos.y);
}

}  // namespace Kestrune::InputSystem::UIDebugRepresentation
