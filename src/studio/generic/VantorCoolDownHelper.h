#pragma once
// A cooldown timer: EnableCooldown(t) fires onCooldownStart and, on the first
// frame whose game time is past the end, onCooldownEnd. A running cooldown is
// never extended. The component is enabled only while a cooldown runs, so it
// costs nothing per frame when idle.
#include "host/core/Component.h"
#include "host/core/InterfaceEvent.h"

namespace Kestrune::GenericUse::Rudimentals::Helper {

class VantorCoolDownHelper : public host::Component {
public:
    host::InterfaceEvent onCooldownStart;
    host::InterfaceEvent onCooldownEnd;
    float countDestiny = 1;  ///< game time at which the running cooldown ends
    bool isOnCooldown = false;

    void EnableCooldown(float _time);
    void Update();

private:
    bool IsCooldownReached() const;
    void CooldownReached();
};

}  // namespace Kestrune::GenericUse::Rudimentals::Helper
