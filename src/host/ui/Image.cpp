/*
 * Describes an image's fields on top of those of its Graphic base and keeps a fill amount set from
 * code in range.
 */
#include "host/ui/Image.h"

#include "host/math/Mathf.h"

HOST_COMPONENT_DESCRIBED(host::Image);

namespace host {

HOST_ENUM(ImageType, {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});

void Image::Describe(reflect::TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite_);
    t.Field("imageType", &Image::type_);  // "type" names the component class in scene files
    t.Field("fillAmount", &Image::fillAmount_);
    t.Field("preserveAspect", &Image::preserveAspect_);
}

void Image::SetFillAmount(float f) {
    // Clamping stores 1.3 as 1 and -0.2 as 0.
    fillAmount_ = Mathf::Clamp01(f);
}

}  // namespace host
