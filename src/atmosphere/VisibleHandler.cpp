/*
 * Collects an entry and an exit, in either order, and then switches two lists of objects on and
 * off in one go. The lists are filled from outside and emptied after each swap.
 */
#include "atmosphere/VisibleHandler.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(VisibleHandler) {
    t.Field("toEnable", &VisibleHandler::toEnable);
    t.Field("toDisable", &VisibleHandler::toDisable);
    t.Message("ResetDueToLoad", &VisibleHandler::ResetDueToLoad);
}

void VisibleHandler::ChangeTheVisables(bool _entered, bool _exited) {
    // The flags only latch here, so the two events may arrive in separate calls.
    if (_entered) entered_ = true;
    if (_exited) exited_ = true;
    if (!(entered_ && exited_)) return;
    EnableList();
    DisableList();
    // Cleared only after both passes, because DisableList also reads toEnable.
    toEnable.clear();
    toDisable.clear();
    entered_ = false;
    exited_ = false;
}

void VisibleHandler::EnableList() {
    for (host::GameObject* g : toEnable)
        if (g) g->SetActive(true);
}

void VisibleHandler::DisableList() {
    // An object on both lists stays on.
    for (host::GameObject* g : toDisable)
        if (g && std::find(toEnable.begin(), toEnable.end(), g) == toEnable.end())
            g->SetActive(false);
}

void VisibleHandler::ResetDueToLoad() {
    toEnable.clear();
    toDisable.clear();
    entered_ = false;
    // Starts as already left, so the first entry alone completes the pair.
    exited_ = true;
}
