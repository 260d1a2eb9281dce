#pragma once
// For a pendulum's animation events: each swing plays the object's second audio
// source, so the first stays free for another sound of the same object.
#include "host/core/Component.h"

class PendulumAudio : public host::Component {
public:
    void PlayPendulum();
};
