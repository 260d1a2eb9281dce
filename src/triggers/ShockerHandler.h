#pragma once
// A shock object: fires once when the player looks at it. This first version
// carries what the player's sight test reads and calls; the shock itself comes
// with the shock sequences.
#include "host/core/Component.h"
#include "host/core/Transform.h"

class ShockerHandler : public host::Component {
public:
    bool shockDone = false;               ///< fired or expired; the sight test ignores it then
    host::Transform* dirChild = nullptr;  ///< the aim point the sight test looks at

    /// Seen by the player: marks the object done (the shock routine comes later).
    void ShockMe() { shockDone = true; }
};
