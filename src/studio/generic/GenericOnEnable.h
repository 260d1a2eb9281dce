#pragma once
// Events on the component's own enabling and disabling (or on request), and
// switches for its own object's active state.
#include "host/core/Component.h"
#include "host/core/InterfaceEvent.h"

namespace Kestrune::GenericUse::Helper {

class GenericOnEnable : public host::Component {
public:
    bool useVantorFunctionality = true;  ///< react to its own enabling and disabling
    bool alwaysAllowEventCall = true;    ///< fire even while the component is disabled
    host::InterfaceEvent onEnable;
    host::InterfaceEvent onDisable;

    bool UsesVantorFunctionality() const { return useVantorFunctionality; }
    void SetUsesVantorFunctionality(bool _use) { useVantorFunctionality = _use; }

    /// Sets its own object active or inactive.
    void DoEnable(bool _enalbe);
    void SwitchEnable();
    void SetStatus(bool _enable) { CallEvent(_enable); }
    /// Fires onEnable (true) or onDisable (false) when allowed.
    void CallEvent(bool _event);

    void OnEnable();
    void OnDisable();

private:
    void ChooseEvent(bool _event) { CallEvent(_event); }
};

}  // namespace Kestrune::GenericUse::Helper
