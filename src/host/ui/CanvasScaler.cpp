/*
 * Turns the screen size into one factor that converts reference units to pixels. ScaleOf finds the
 * topmost canvas above an element and asks the scaler there, and scaleFactor compares the screen
 * with the reference resolution.
 */
#include "host/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Canvas.h"

HOST_ENUM(host::ScreenMatchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});

HOST_COMPONENT(host::CanvasScaler) {
    using S = host::CanvasScaler;
    t.Field("referenceResolution", &S::referenceResolution);
    t.Field("screenMatchMode", &S::screenMatchMode);
    t.Field("matchWidthOrHeight", &S::matchWidthOrHeight);
}

namespace host {

float CanvasScaler::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float w = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float h = static_cast<float>(Screen::height()) / referenceResolution.y;
    // A zero screen size would give log2 minus infinity below, and a layout scaled to nothing.
    if (w <= 0 || h <= 0) return 1.0f;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms treats doubling and halving as equal: w = 2 and h = 0.5 at m =
            // 0.5 give 1, where a plain average gives 1.25.
            return std::exp2(std::log2(w) * (1 - m) + std::log2(h) * m);
        }
    }
    return 1.0f;
}

float CanvasScaler::ScaleOf(const GameObject* go) {
    const GameObject* root = nullptr;
    // Overwrites root on the way up, so a scaler on a nested canvas has no effect.
    for (; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
        if (go->GetComponent<Canvas>()) root = go;
    if (!root) return 1.0f;
    const CanvasScaler* s = root->GetComponent<CanvasScaler>();
    return s && s->enabled() ? s->scaleFactor() : 1.0f;
}

}  // namespace host
