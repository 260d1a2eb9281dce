/*
 * Forwards CallEvent to the listeners of onCall until it is detached.
 */
#include "studio/generic/EmptyReceiverEvent.h"

#include "host/reflect/TypeInfo.h"

namespace Kestrune::GenericUse::Helper {

HOST_COMPONENT(EmptyReceiverEvent) {
    t.Field("onCall", &EmptyReceiverEvent::onCall);
    t.Message("CallEvent", &EmptyReceiverEvent::CallEvent);
    t.Message("DetatchEventCalls", &EmptyReceiverEvent::DetatchEventCalls);
}

void EmptyReceiverEvent::CallEvent() {
    if (!detached) onCall.Invoke();
}

void EmptyReceiverEvent::DetatchEventCalls() {
    // The flag outlasts the emptied event: listeners added to onCall later stay silent too.
    detached = true;
    onCall = host::InterfaceEvent{};
}

}  // namespace Kestrune::GenericUse::Helper
