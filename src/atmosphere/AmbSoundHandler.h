#pragma once
// Marks the ambient channel: the audio source on its object (tagged
// "AmbientManager") is the one the audio zones switch. It has no behaviour.
#include "host/core/Component.h"

class AmbSoundHandler : public host::Component {};
