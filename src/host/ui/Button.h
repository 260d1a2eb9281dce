#pragma once
// A pressable element: a press and release over it (touch or mouse, through the
// event system) or Click() runs onClick, when the button is interactable.
#include "host/core/InterfaceEvent.h"
#include "host/ui/Selectable.h"

namespace host {

class Button : public Selectable {
public:
    static void Describe(reflect::TypeBuilder<Button>& t);

    /// Scene-data calls first, then listeners added by code.
    InterfaceEvent onClick;

    /// Presses the button as a pointer would: runs onClick when IsInteractable().
    /// Returns whether it ran.
    bool Click();
    void OnPointerClick() override { Click(); }
};

}  // namespace host
