#pragma once
// Root of an interface tree drawn over the whole screen (screen-space overlay).
// Only elements under an enabled canvas on an active object are drawn and hit by
// pointers; a higher sortingOrder is drawn, and hit, on top.
#include <cstdint>

#include "host/core/Component.h"

namespace host {

class Canvas : public Component {
public:
    int32_t sortingOrder = 0;

    void OnEnable();
    void OnDisable();
    /// True when no canvas sits above this one in the hierarchy.
    bool isRootCanvas() const;
};

}  // namespace host
