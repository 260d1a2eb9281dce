/*
 * Picks one of two events by a flag, both for firing and for adding listeners, so the two methods
 * must agree on which is first.
 */
#include "studio/generic/GenericDoubleEventClass.h"

#include "host/reflect/TypeInfo.h"

namespace Kestrune::GenericUse::Helper {

HOST_RECORD(GenericDoubleEventClass) {
    t.Field("firstUseableEvent", &GenericDoubleEventClass::firstUseableEvent);
    t.Field("secondUseableEvent", &GenericDoubleEventClass::secondUseableEvent);
}

void GenericDoubleEventClass::CallEvent(bool _firstEvent) {
    (_firstEvent ? firstUseableEvent : secondUseableEvent).Invoke();
}

void GenericDoubleEventClass::AddActionToEventViaCode(bool _firstEvent,
                                                      std::function<void()> _toAdd) {
    // An empty function is ignored, since invoking one would throw when the event fires.
    if (_toAdd)
        (_firstEvent ? firstUseableEvent : secondUseableEvent).AddListener(std::move(_toAdd));
}

}  // namespace Kestrune::GenericUse::Helper
