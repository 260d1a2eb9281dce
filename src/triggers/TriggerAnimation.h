#pragma once
// Settings of a trigger whose effect is an animation: the object whose clip
// player plays, and the clip by name (empty: its default clip).
#include <string>

#include "host/core/Object.h"

namespace host {
class Animation;
class Transform;
}  // namespace host

struct TriggerAnimation {
    host::Ref<host::Transform> animationTarget;  ///< carries the clip player
    std::string specificAnimation;               ///< clip to play; empty: the default one
    host::Ref<host::Animation> myAnimation;      ///< found at start

    /// Finds the clip player of `animationTarget`.
    void AssignAnimation();
    /// Plays the named or the default clip; without a clip player nothing happens.
    /// True always.
    bool PlayMyAnimation();
};
