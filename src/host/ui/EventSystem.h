#pragma once
// The scene's event system: while one is enabled, touches and the mouse press
// buttons and sliders and the pointer-over test answers. Without one, interface
// elements take no pointer input (as on the platform); Button::Click still works.
#include <cstdint>

#include "host/core/Component.h"

namespace host {

class EventSystem : public Component {
public:
    /// Pixels a pointer must travel from its press before it counts as dragging.
    int32_t pixelDragThreshold = 10;

    /// The most recently enabled event system, or null.
    static EventSystem* current();

    /// True when the mouse pointer is over a graphic that catches pointers.
    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(-1); }
    /// The same for a finger id (-1: the mouse), this frame.
    bool IsPointerOverGameObject(int pointerId) const;
    /// The pointer has travelled at least pixelDragThreshold since it was pressed.
    bool IsPointerDragging(int pointerId) const;

    void OnEnable();
    void OnDisable();
};

}  // namespace host
