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

    /// Pointer events from the event system, in screen pixels.
    virtual void OnPointerDown(Vector2) {}
    virtual void OnPointerDrag(Vector2) {}
    virtual void OnPointerClick() {}

private:
    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
};

}  // namespace host
