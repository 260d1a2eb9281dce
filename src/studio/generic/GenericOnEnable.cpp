/*
 * Turns the component's enabling and disabling into events. OnEnable, OnDisable and SetStatus all
 * end in CallEvent, which decides whether to fire; DoEnable and SwitchEnable act on the object
 * itself.
 */
#include "studio/generic/GenericOnEnable.h"

#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

namespace Kestrune::GenericUse::Helper {

HOST_COMPONENT(GenericOnEnable) {
    t.Field("useVantorFunctionality", &GenericOnEnable::useVantorFunctionality);
    t.Field("alwaysAllowEventCall", &GenericOnEnable::alwaysAllowEventCall);
    t.Field("onEnable", &GenericOnEnable::onEnable);
    t.Field("onDisable", &GenericOnEnable::onDisable);
    t.Message("DoEnable", &GenericOnEnable::DoEnable);
    t.Message("SwitchEnable", &GenericOnEnable::SwitchEnable);
    t.Message("SetStatus", &GenericOnEnable::SetStatus);
    t.Message("CallEvent", &GenericOnEnable::CallEvent);
}

void GenericOnEnable::DoEnable(bool _enalbe) {
    gameObject()->SetActive(_enalbe);
}

void GenericOnEnable::SwitchEnable() {
    gameObject()->SetActive(!gameObject()->activeSelf());
}

void GenericOnEnable::CallEvent(bool _event) {
    // With alwaysAllowEventCall off, a request made while the component is disabled is dropped,
    // not kept for later.
    if (!alwaysAllowEventCall && !enabled()) return;
    (_event ? onEnable : onDisable).Invoke();
}

void GenericOnEnable::OnEnable() {
    // The flag gates just the automatic events; CallEvent and SetStatus work without it.
    if (useVantorFunctionality) ChooseEvent(true);
}

void GenericOnEnable::OnDisable() {
    if (useVantorFunctionality) ChooseEvent(false);
}

}  // namespace Kestrune::GenericUse::Helper
