#pragma once
// A stick's picture as two numbers, for tuning sticks on a device.
#include <array>

#include "studio/input/UIJoystickReference.h"

namespace host {
class Text;
}

namespace Kestrune::InputSystem::UIDebugRepresentation {

class UIDebugJoystickRef : public UIRepresentation::UIJoystickReference {
public:
    host::Text* horiText = nullptr;   ///< shows the horizontal output
    host::Text* vertiText = nullptr;  ///< shows the vertical output

    /// Both texts empty.
    void ResetStickPosition() override;
    /// Writes `_pos.x` and `_pos.y` in the default decimal text form of a float.
    void UpdateStickPosition(host::Vector2 _pos) override;

    /// Shortest decimal form that reads back as the same float ("0.5", "-1", "1E-05"),
    /// written into `_out` without allocating; returns its length.
    static int FormatFloat(float _value, std::array<char, 32>& _out);

protected:
    void OnScriptEnable() override {}
};

}  // namespace Kestrune::InputSystem::UIDebugRepresentation
