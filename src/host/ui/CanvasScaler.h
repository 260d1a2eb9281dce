#pragma once
// Scales a canvas's interface with the screen: element sizes, offsets and font
// sizes are written for `referenceResolution` and multiplied by scaleFactor().
//   Expand (default)    min(width / ref.x, height / ref.y): the whole reference layout
//                       fits on any screen, portrait included, so nothing overlaps
//   Shrink              max of the two
//   MatchWidthOrHeight  a logarithmic blend, 0 = by width, 1 = by height
// Without a scaler, a canvas's units are screen pixels.
#include <cstdint>

#include "host/core/Component.h"
#include "host/math/Vector.h"

namespace host {

enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.0f;

    /// Pixels per reference unit on the current screen (1 for a bad reference).
    float scaleFactor() const;
    /// The scale of the canvas an element on `go` belongs to (its root canvas's scaler).
    static float ScaleOf(const GameObject* go);
};

}  // namespace host
