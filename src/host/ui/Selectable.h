#pragma once
// Base of the elements that take pointer presses (buttons, sliders).
#include "host/ui/Graphic.h"

namespace host {

class Selectable : public Component {
public:
    static void Describe(reflect::TypeBuilder<Selectable>& t);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool i) { interactable_ = i; }
    /// The graphic that shows the element's state (may be null).
    Graphic* targetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    /// Interactable, active and enabled, and no canvas group above switches input off.
    bool IsInteractable() const;

    /// Tints of the target graphic (multiplied with its colour) by state.
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// The pointer rests over it (hover) / holds it pressed; set by the event system.
    bool isHighlighted() const { return highlighted_; }
    bool isPressed() const { return pressed_; }
    void SetPointerState(bool highlighted, bool pressed) {
        highlighted_ = highlighted;
        pressed_ = pressed;
    }
    /// Chosen by keyboard or pad navigation; shows as highlighted.
    bool isSelected() const { return selected_; }
    void SetSelected(bool s) { selected_ = s; }
    /// The tint for the current state: disabled, pressed, highlighted (or selected) or normal.
    Color CurrentTint() const;
    /// The tint that `g` is drawn with: CurrentTint() when `g` is the target graphic
    /// (or, without one, a graphic on the same object) of a Selectable there.
    static Color TintOf(const Graphic& g);

    /// Pointer events from the event system, in screen pixels.
    virtual void OnPointerDown(Vector2) {}
    virtual void OnPointerDrag(Vector2) {}
    virtual void OnPointerClick() {}

private:
    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
    bool highlighted_ = false, pressed_ = false, selected_ = false;
};

}  // namespace host
