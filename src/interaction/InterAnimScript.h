#pragma once
// The action record of an animation interaction (doors, drawers): which clip to
// play and at what speed.
#include <string>

namespace host {
class Animation;
}

class InterAnimScript {
public:
    host::Animation* anim = nullptr;    ///< set at start: the interaction's animation component
    std::string animationFromList;      ///< clip to play; empty: the default clip
    bool playAllAnimsFromList = false;  ///< the use plays every clip in turn instead
    float permaAnimSpeed = 1;           ///< speed given to the named clip

    /// Plays the clip; always true. With playAllAnimsFromList it only logs, since the
    /// interaction then starts its play-all routine itself.
    bool MakeMyAnimation();
};
