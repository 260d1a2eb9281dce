#pragma once
// A placeholder that scenes may carry on their more-games panel. It has no
// behaviour, so it declares no hooks and costs nothing per frame.
#include "host/core/Component.h"

class moreGamesHandler : public host::Component {};
