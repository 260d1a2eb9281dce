#pragma once
// The on-screen picture of a stick: a base plate and a knob that travels with
// the output and fades as it goes; a reset puts it back at rest, fully visible.
#include "host/core/Component.h"
#include "host/math/Color.h"
#include "host/math/Vector.h"

namespace host {
class Image;
}

namespace Kestrune::InputSystem::UIRepresentation {

class UIJoystickReference : public host::Component {
public:
    host::Image* background = nullptr;     ///< the base plate
    host::Image* stick = nullptr;          ///< the knob
    float movementMultiplicator = 30;      ///< knob travel in local units per unit of output
    host::Color useableColor{0, 0, 0, 0};  ///< the colour of the last alpha change
    float maxBackgroundAlpha = 0;  ///< the plate's alpha as found when the picture was enabled
    float maxStickAlpha = 0;       ///< the knob's alpha as found when the picture was enabled
    host::Vector2 startVector{};   ///< the knob's rest position in its parent's space

    /// Knob back at rest with the stored alphas.
    virtual void ResetStickPosition();
    /// Knob at rest + `_pos` x movementMultiplicator; both images fade with the deflection.
    virtual void UpdateStickPosition(host::Vector2 _pos);

    /// Switches the plate and knob images on or off.
    void EnableViusals(bool _enable);
    /// Alpha of both images: stored alpha x (1 - `_value`); see GetRightAlpha.
    void SetAlpha(float _value, bool _allowLowValue);
    void SetImageAlpha(host::Image* _target, float _defaultAlpha, float _value,
                       bool _allowLowValue);
    /// The new alpha: `_default` x (1 - `_value`), unless that would brighten the
    /// image and `_allowLowValue` is false (a drag only ever fades the picture).
    static float GetRightAlpha(float _currentAlpha, float _default, float _value,
                               bool _allowLowValue);
    static float GetLargestInput(host::Vector2 _from);

    // Hook.
    void OnEnable() { OnScriptEnable(); }

protected:
    /// Remembers the rest position and the alphas as the scene set them.
    virtual void OnScriptEnable();
};

}  // namespace Kestrune::InputSystem::UIRepresentation
