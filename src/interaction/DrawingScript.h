#pragma once
// The action record of a picture interaction: using it adds the picture whose
// number is the interaction object's name to the player's inventory.
#include <string>

namespace host {
class Animator;
class Sprite;
}  // namespace host

class DrawingScript {
public:
    host::Sprite* drawingToShow = nullptr;     ///< the picture (kept for the scene data)
    host::Animator* targetAnimator = nullptr;  ///< set at start: the player's picture animator
    std::string myGOName;                      ///< set at start: the picture number

    /// Adds picture `myGOName` to the level's player inventory; always true.
    bool ShowDrawing();
};
