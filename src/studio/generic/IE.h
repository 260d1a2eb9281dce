#pragma once
// An empty marker component that scenes may carry.
#include "host/core/Component.h"

class IE : public host::Component {};
