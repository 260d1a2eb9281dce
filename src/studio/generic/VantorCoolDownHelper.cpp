/*
 * Runs one cooldown at a time against the game clock. EnableCooldown stores an absolute end time
 * and enables the component, Update compares the clock with it each frame, and CooldownReached
 * clears the flag, fires the end event and disables the component again.
 */
#include "studio/generic/VantorCoolDownHelper.h"

#include "host/core/Time.h"
#include "host/reflect/TypeInfo.h"

namespace Kestrune::GenericUse::Rudimentals::Helper {

HOST_COMPONENT(VantorCoolDownHelper) {
    t.Field("onCooldownStart", &VantorCoolDownHelper::onCooldownStart);
    t.Field("onCooldownEnd", &VantorCoolDownHelper::onCooldownEnd);
    t.Field("countDestiny", &VantorCoolDownHelper::countDestiny);
    t.Field("isOnCooldown", &VantorCoolDownHelper::isOnCooldown);
    t.Message("EnableCooldown", &VantorCoolDownHelper::EnableCooldown);
}

void VantorCoolDownHelper::EnableCooldown(float _time) {
    if (isOnCooldown) return;
    // Set before onCooldownStart fires, so a listener that calls EnableCooldown again returns at
    // the check above.
    isOnCooldown = true;
    countDestiny = host::Time::time() + _time;
    onCooldownStart.Invoke();
    SetEnabled(true);
}

void VantorCoolDownHelper::Update() {
    if (isOnCooldown && IsCooldownReached()) CooldownReached();
}

bool VantorCoolDownHelper::IsCooldownReached() const {
    return host::Time::time() > countDestiny;
}

void VantorCoolDownHelper::CooldownReached() {
    if (!isOnCooldown) return;
    isOnCooldown = false;
    onCooldownEnd.Invoke();
    SetEnabled(false);
}

}  // namespace Kestrune::GenericUse::Rudimentals::Helper
