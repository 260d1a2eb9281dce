#pragma once
// Placement of an interface element as a rectangle in screen pixels (origin at the
// lower left), relative to the parent's rectangle, or to the screen for a canvas
// or an element without a placed parent:
//   anchors  = parent.min + anchorMin/anchorMax * parent.size
//   size     = (anchorMax - anchorMin) * parent.size + sizeDelta
//   pivot at = anchors.min + (anchors.max - anchors.min) * pivot + anchoredPosition
// The transform's position and scale do not move interface elements. Under a canvas
// with a CanvasScaler, sizeDelta and anchoredPosition are multiplied by its scale.
#include "host/core/Component.h"
#include "host/math/Rect.h"
#include "host/math/Vector.h"

namespace host {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The element's rectangle on the screen. A canvas covers the whole screen.
    Rect GetScreenRect() const;
    /// The rectangle that an element on this object would be placed in: the object's
    /// own rectangle when it has a RectTransform or a Canvas, else the screen (or the
    /// nearest placed ancestor's).
    static Rect PlacementRectOf(const GameObject* go);
    /// Every anchor at the parent's corners and no size change: fills the parent.
    void Stretch();
};

}  // namespace host
