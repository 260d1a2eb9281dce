#pragma once
// What the interface looks like this frame, as a flat list in drawing order:
// root canvases by sortingOrder (ties in the order their objects were made), and
// within a canvas parents before children, earlier siblings first, as the
// pointer hit test expects. Only graphics that show something are listed.
#include <vector>

#include "host/math/Color.h"
#include "host/math/Rect.h"

namespace host {
class Engine;
class Sprite;
class Text;
}  // namespace host

namespace host::desktop {

struct InterfaceItem {
    /// Screen pixels from the lower left; for a filled image only the shown share.
    Rect rect;
    /// The graphic's colour with its visible alpha (colour, fades and canvas groups).
    Color color;
    /// An image's picture, or null for a plain colour (and for texts).
    const Sprite* sprite = nullptr;
    /// Part of the sprite's texture to show, 0..1 from its lower left.
    Rect uv{0, 0, 1, 1};
    /// Set for a text element; its string, size and alignment are read from it.
    const Text* text = nullptr;
    /// The canvas's scale: a text's font size is multiplied by it.
    float scale = 1.0f;
};

/// Fills `out` (cleared first) with the visible interface of the engine's scenes.
void CollectInterface(const Engine& engine, std::vector<InterfaceItem>& out);

}  // namespace host::desktop
