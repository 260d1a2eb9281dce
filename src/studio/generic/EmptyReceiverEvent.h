#pragma once
// A plain receiver: CallEvent() fires onCall until DetatchEventCalls() drops it.
#include <optional>

#include "host/core/Component.h"
#include "host/core/InterfaceEvent.h"

namespace Kestrune::GenericUse::Helper {

class EmptyReceiverEvent : public host::Component {
public:
    host::InterfaceEvent onCall;

    void CallEvent();
    /// Drops onCall for good.
    void DetatchEventCalls();

private:
    bool detached = false;
};

}  // namespace Kestrune::GenericUse::Helper
