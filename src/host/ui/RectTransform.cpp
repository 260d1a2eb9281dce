/*
 * Resolves an element's rectangle in screen pixels by recursion up the hierarchy. GetScreenRect
 * asks PlacementRectOf for the parent's rectangle, which calls GetScreenRect on the nearest placed
 * ancestor, until a canvas or the top of the tree supplies the screen. Nothing is cached, so a
 * changed anchor or parent shows in the next call.
 */
#include "host/ui/RectTransform.h"

#include "host/core/GameObject.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"

HOST_COMPONENT(host::RectTransform) {
    using R = host::RectTransform;
    t.Field("anchorMin", &R::anchorMin);
    t.Field("anchorMax", &R::anchorMax);
    t.Field("pivot", &R::pivot);
    t.Field("anchoredPosition", &R::anchoredPosition);
    t.Field("sizeDelta", &R::sizeDelta);
}

namespace host {

namespace {
Rect ScreenRect() {
    return Rect(0, 0, float(Screen::width()), float(Screen::height()));
}
}  // namespace

Rect RectTransform::PlacementRectOf(const GameObject* go) {
    // Walk up to the nearest placed object; depth is that of the interface tree.
    for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
        // Tested before the RectTransform, so a canvas's own anchors and size do not matter.
        if (go->GetComponent<Canvas>()) return ScreenRect();
        if (const RectTransform* r = go->GetComponent<RectTransform>()) return r->GetScreenRect();
    }
    return ScreenRect();
}

Rect RectTransform::GetScreenRect() const {
    const GameObject* go = gameObject();
    if (go->GetComponent<Canvas>()) return ScreenRect();
    const Transform* parent = go->transform()->parent();
    Rect p = parent ? PlacementRectOf(parent->gameObject()) : ScreenRect();
    Vector2 aMin(p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height);
    Vector2 aMax(p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height);
    // Sizes and offsets are in the canvas's units (reference pixels under a scaler).
    const float s = CanvasScaler::ScaleOf(go);
    Vector2 size = aMax - aMin + sizeDelta * s;
    Vector2 at(aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x * s,
               aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y * s);
    // Steps back from the pivot point to the lower left corner. With a parent 1920 wide at x 0,
    // anchors and pivot at 0.5, sizeDelta.x 100 and scale 0.5, the width is 50, the pivot lies at
    // 960 and x is 935.
    return Rect(at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y);
}

// The pivot can stay as it is: with the anchors at both corners it cancels out in GetScreenRect.
void RectTransform::Stretch() {
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    anchoredPosition = Vector2::zero();
    sizeDelta = Vector2::zero();
}

}  // namespace host
