/*
 * Runs the calls set up in scene data, then the listeners added by code. Each call finds its
 * target afresh, by tag or by weak reference, and is offered to that object's matching components.
 * A call without a target is skipped silently, while a target that doesn't take the message gives
 * a warning.
 */
#include "host/core/InterfaceEvent.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"

namespace host {

void InterfaceEvent::Invoke() {
    for (size_t i = 0; i < calls.size(); ++i) {
        PersistentCall call = calls[i];  // a call may change the list
        GameObject* go =
            call.targetTag.empty() ? call.target.get() : GameObject::FindWithTag(call.targetTag);
        if (!go) continue;
        bool called = false;
        for (size_t k = 0; k < go->components().size(); ++k) {
            Component& c = *go->components()[k];
            if (!call.component.empty() && c.type().name != call.component) continue;
            if (c.CallMessage(call.message, call.arg)) called = true;
        }
        if (!called)
            Log::Warning("Interface event: '" + go->name() + "' has no message '" + call.message +
                         "'");
    }
    // Runs over a copy, so a listener may add or clear listeners; such changes count from the next
    // Invoke.
    auto listeners = listeners_;
    for (auto& fn : listeners) fn();
}

}  // namespace host
