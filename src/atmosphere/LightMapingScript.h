#pragma once
// Moves an object from where it stood while the light maps were computed to where
// it stands in play, at creation; optionally hides it at its first update.
#include "atmosphere/LightMapChangeType.h"
#include "host/core/Component.h"
#include "host/math/Vector.h"

namespace host {
class Transform;
}

class LightMapingScript : public host::Component {
public:
    LightMapChangeType type = LightMapChangeType::None;
    /// The placeholder used while light maps are computed.
    host::Transform* transmogging = nullptr;
    /// Play-time position (a rotation for SpezificRot).
    host::Vector3 transParam;
    bool invisibleAtStart = false;
    /// transParam is a local position (SpezificPosAndDesOther).
    bool local = false;
    /// Position in the light-map arrangement.
    host::Vector3 lightParams;

    void Awake();
    void Start();
};
