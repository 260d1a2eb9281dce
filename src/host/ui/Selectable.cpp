#include "host/ui/Selectable.h"

#include "host/core/GameObject.h"
#include "host/ui/CanvasGroup.h"

HOST_COMPONENT_DESCRIBED(host::Selectable);

namespace host {

void Selectable::Describe(reflect::TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable_);
    t.Field("targetGraphic", &Selectable::targetGraphic_);
    t.Message("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() &&
           CanvasGroup::Combined(gameObject()).interactable;
}

}  // namespace host
