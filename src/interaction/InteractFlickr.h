#pragma once
// Marks objects in the scene for the flicker; it has no behaviour.
#include "host/core/Component.h"

class InteractFlickr : public host::Component {};
