#pragma once
// The end zone of a repeating horror prop: once armed, it remembers that the
// player has entered it. The mansion sighting and a use that names the zone set
// the flag as well; nothing clears it.
#include "host/core/Component.h"

namespace host {
class Collider;
}

class DeactivateTrigger : public host::Component {
public:
    bool playerIsInMe = false;  ///< the player entered since the zone was armed
    bool iamActive = false;     ///< armed by its horror prop

    void OnTriggerEnter(host::Collider& other);
};
