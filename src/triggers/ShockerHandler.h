#pragma once
// A shock object (tagged "Shocker"): when the player's sight sees its aim point,
// a sting plays on the music manager's shock channel, the player loses 70 life a
// moment later, the object plays its clip and is switched off. With `justStay` it
// expires silently 15 seconds after its first update if nobody has seen it.
#include <string>

#include "host/core/Component.h"
#include "host/core/Routine.h"
#include "host/core/Transform.h"
#include "host/reflect/Describe.h"

namespace host {
class AudioClip;
}

class ShockerHandler : public host::Component {
public:
    /// Life a shock costs.
    static constexpr float kShockDamage = 70;
    /// Seconds a `justStay` object waits to be seen.
    static constexpr float kStayTime = 15;

    bool shockDone = false;                 ///< fired or expired; the sight test ignores it then
    host::AudioClip* shockSound = nullptr;  ///< the sting
    host::Transform* dirChild = nullptr;    ///< the aim point the sight test looks at
    float shockDelay = 1;                   ///< seconds from the sting to the loss of life
    float stayDelay = 1.5f;                 ///< seconds from the loss of life to the clip
    std::string animToPlay;                 ///< clip to play at the end; empty: the default
    bool destroyAfter = true;               ///< switch the object off at the end
    bool justStay = false;                  ///< expires 15 s after its first update

    void Start();
    /// Seen by the player: fires once.
    void ShockMe();

    static void Describe(host::reflect::TypeBuilder<ShockerHandler>& t);

private:
    host::Routine ShockCo();
    host::Routine ShockCoStay();
};
