/*
 * Acts as a thin front to the interface service, which holds the pointer state and the list of
 * event systems. Enabling and disabling the component adds it to and removes it from that service,
 * and current() reads the service's choice back.
 */
#include "host/ui/EventSystem.h"

#include "host/core/Engine.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/UiService.h"

HOST_COMPONENT(host::EventSystem) {
    t.Field("pixelDragThreshold", &host::EventSystem::pixelDragThreshold);
}

namespace host {

EventSystem* EventSystem::current() {
    // Engine::Current() is reached only once an engine exists, so callers get null instead.
    if (!Engine::HasCurrent()) return nullptr;
    UiService* s = Engine::Current().FindService<UiService>();
    return s ? s->currentEventSystem() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    return Engine::Current().GetService<UiService>().IsPointerOver(pointerId);
}

bool EventSystem::IsPointerDragging(int pointerId) const {
    // The threshold goes along with each query, so a changed value counts from the next call.
    return Engine::Current().GetService<UiService>().IsPointerDragging(pointerId,
                                                                       pixelDragThreshold);
}

void EventSystem::OnEnable() {
    Engine::Current().GetService<UiService>().AddEventSystem(this);
}
void EventSystem::OnDisable() {
    Engine::Current().GetService<UiService>().RemoveEventSystem(this);
}

}  // namespace host
