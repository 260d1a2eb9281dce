#pragma once
// The level designers' general trigger. This first version carries what the save
// files read and restore; the conditions and effects come with the trigger work.
#include "host/core/Component.h"

class TriggerScript : public host::Component {
public:
    bool triggerIsDone = false;  ///< the trigger has fired (or given up) for good

    /// The player's view ray rests on this trigger (called from the sight test). Fires
    /// only when the trigger's own conditions allow; they come with the trigger work.
    void MyRayEvent() {}
    /// The interactable object on the same object was used. Fires only when this is an
    /// interaction trigger whose own conditions allow; they come with the trigger work.
    void DoInteractTrigger() {}
};
