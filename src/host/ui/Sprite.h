#pragma once
// A picture for interface images. The headless build needs only its size; the
// desktop backend uploads the texture file on first draw.
//
// Loaded by class "Sprite" from a PNG file (the whole picture) or from a JSON
// descriptor: {"texture": "Screens/Forest.png", "rect": [x, y, w, h], "pixelsPerUnit": 100}
// where the texture path is under content/ and rect defaults to the whole picture.
#include <string>

#include "host/core/Asset.h"
#include "host/math/Rect.h"

namespace host {

class Sprite : public Asset {
public:
    /// Path of the picture file under content/.
    std::string texturePath;
    int textureWidth = 0, textureHeight = 0;
    /// Part of the texture, in pixels from its lower left.
    Rect rect;
    float pixelsPerUnit = 100.0f;
};

/// Width and height from a PNG file's header; false with `error` filled when it is not a PNG.
bool ReadPngSize(const std::string& fullPath, int& width, int& height, std::string& error);

/// Registers the "Sprite" loader with the asset cache (done at start-up; safe to repeat).
void RegisterSpriteLoader();

}  // namespace host
