#pragma once
#include "host/core/Component.h"

/// Puts its interface element last among its siblings whenever it is enabled, so it
/// is drawn over them.
class BringToFront : public host::Component {
public:
    void OnEnable();
};
