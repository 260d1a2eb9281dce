#pragma once
// A plain holder of two events, filled in the scene data or from code.
#include <functional>

#include "host/core/InterfaceEvent.h"

namespace Kestrune::GenericUse::Helper {

class GenericDoubleEventClass {
public:
    host::InterfaceEvent firstUseableEvent;
    host::InterfaceEvent secondUseableEvent;

    /// Fires the first (true) or the second (false) event.
    void CallEvent(bool _firstEvent);
    /// Appends an action to the first (true) or the second (false) event.
    void AddActionToEventViaCode(bool _firstEvent, std::function<void()> _toAdd);
};

}  // namespace Kestrune::GenericUse::Helper
