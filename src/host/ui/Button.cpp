/*
 * Gates a press from a pointer or from code behind the same interactable check before the click
 * listeners run.
 */
#include "host/ui/Button.h"

HOST_COMPONENT_DESCRIBED(host::Button);

namespace host {

void Button::Describe(reflect::TypeBuilder<Button>& t) {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick);
    t.Message("Click", &Button::OnPointerClick);
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace host
