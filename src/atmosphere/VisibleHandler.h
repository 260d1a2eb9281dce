#pragma once
// Swaps what is shown between zones: objects of the zone entered come on and those
// of the zone left go off, once the player has both left one zone and entered another.
#include <vector>

#include "host/core/Component.h"

namespace host {
class GameObject;
}

class VisibleHandler : public host::Component {
public:
    std::vector<host::GameObject*> toEnable;
    std::vector<host::GameObject*> toDisable;

    void ChangeTheVisables(bool _entered, bool _exited);
    /// Back to the state at creation (lists empty, waiting for an entry).
    void ResetDueToLoad();

    bool entered() const { return entered_; }
    bool exited() const { return exited_; }

private:
    void EnableList();
    void DisableList();

    bool entered_ = false;
    bool exited_ = true;
};
