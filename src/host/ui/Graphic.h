#pragma once
// Base of every drawn interface element (images, texts). Its colour's alpha, its
// renderer alpha (what CrossFadeAlpha animates) and the canvas groups above it
// multiply into the alpha that is drawn. A graphic with raycastTarget catches
// pointers: it is what IsPointerOverGameObject and button presses hit.
#include "host/core/Component.h"
#include "host/math/Color.h"
#include "host/math/Rect.h"
#include "host/reflect/TypeInfo.h"

namespace host {

class Graphic : public Component {
public:
    static void Describe(reflect::TypeBuilder<Graphic>& t);

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool r) { raycastTarget_ = r; }
    /// The renderer's own alpha in 0..1, 1 unless set or faded.
    float rendererAlpha() const { return rendererAlpha_; }
    /// Sets it and ends a running cross-fade.
    void SetRendererAlpha(float a);
    /// color.a x renderer alpha x the alpha of the canvas groups above.
    float visibleAlpha() const;

    /// Fades the renderer alpha from its current value to `alpha` (0..1) over
    /// `duration` seconds of game time (real time with ignoreTimeScale), linearly.
    /// The first step is taken at once, as the platform's tween does; a duration of 0
    /// or less, or an inactive graphic, jumps to the end. A new fade replaces a running one.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fading_; }

    /// Screen rectangle of the element (its RectTransform, or the parent's placement).
    Rect screenRect() const;

    void OnDestroy();

    /// One fade step; false when the fade has ended. Called by the interface service.
    bool AdvanceFade();

private:
    void StepFade(float dt);

    Color color_ = Color::white();
    bool raycastTarget_ = true;
    float rendererAlpha_ = 1.0f;

    bool fading_ = false;
    bool fadeIgnoreTimeScale_ = false;
    float fadeFrom_ = 0, fadeTo_ = 0, fadeDuration_ = 0, fadeElapsed_ = 0;
    int fadeStartFrame_ = -1;
};

}  // namespace host
