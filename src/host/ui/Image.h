#pragma once
// A picture element: a sprite (or a plain colour when it has none) drawn in its
// rectangle; filled images show only fillAmount of it.
#include <cstdint>

#include "host/ui/Graphic.h"
#include "host/ui/Sprite.h"

namespace host {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public Graphic {
public:
    static void Describe(reflect::TypeBuilder<Image>& t);

    Sprite* sprite() const { return sprite_; }
    /// May be null: the image then draws its colour.
    void SetSprite(Sprite* s) { sprite_ = s; }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    /// Shown share of a Filled image, 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }

private:
    Sprite* sprite_ = nullptr;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace host
