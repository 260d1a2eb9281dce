#pragma once
#include "host/core/Component.h"

/// A marker that scene data refers to; it does nothing itself.
class FlickerHandler : public host::Component {};
