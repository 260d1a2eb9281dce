/*
 * Decides whether an element takes input and which tint its graphic gets. Both answers rest on
 * IsInteractable, which is worked out afresh on each call, so a change in a canvas group above
 * shows at once.
 */
#include "host/ui/Selectable.h"

#include "host/core/GameObject.h"
#include "host/ui/CanvasGroup.h"

HOST_COMPONENT_DESCRIBED(host::Selectable);

namespace host {

void Selectable::Describe(reflect::TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable_);
    t.Field("targetGraphic", &Selectable::targetGraphic_);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("highlightedColor", &Selectable::highlightedColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Message("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() &&
           CanvasGroup::Combined(gameObject()).interactable;
}

Color Selectable::CurrentTint() const {
    // The order sets the priority: a disabled element shows as disabled even while its pressed
    // flag is still set.
    if (!IsInteractable()) return disabledColor;
    if (pressed_) return pressedColor;
    if (highlighted_ || selected_) return highlightedColor;
    return normalColor;
}

Color Selectable::TintOf(const Graphic& g) {
    const Selectable* s = g.gameObject()->GetComponent<Selectable>();
    if (!s || !s->enabled()) return Color::white();
    // A null target lets the tint apply to whichever graphic shares the object.
    if (s->targetGraphic_ ? s->targetGraphic_ != &g : false) return Color::white();
    return s->CurrentTint();
}

}  // namespace host
