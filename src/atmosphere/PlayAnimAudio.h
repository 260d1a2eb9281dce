#pragma once
// For animation events: plays the object's audio source at a chosen frame.
#include "host/core/Component.h"

class PlayAnimAudio : public host::Component {
public:
    void PlayTheAudio();
};
