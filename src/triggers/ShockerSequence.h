#pragma once
// The base of the scripted shock scenes. A sequence is started by the trigger
// script or by the interactable on its own object (which also makes itself
// `myInteraction`), and runs once.
#include "host/core/Component.h"

class Interaction;

class ShockerSequence : public host::Component {
public:
    Interaction* myInteraction = nullptr;  ///< the interactable on this object, if it started us

    virtual void StartTheShocker() = 0;
};
