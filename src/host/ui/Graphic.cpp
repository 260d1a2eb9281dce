/*
 * Computes the alpha and screen rectangle of a drawn element and runs its alpha fade.
 * CrossFadeAlpha records the fade, adds the graphic to the interface service and takes the first
 * step; AdvanceFade then takes later steps until it returns false. Both go through StepFade, which
 * ends the fade by clearing fading_.
 */
#include "host/ui/Graphic.h"

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/math/Mathf.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiService.h"

HOST_COMPONENT_DESCRIBED(host::Graphic);

namespace host {

void Graphic::Describe(reflect::TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_);
    t.Field("raycastTarget", &Graphic::raycastTarget_);
    t.Field("rendererAlpha", &Graphic::rendererAlpha_);
    t.Message("SetRaycastTarget", &Graphic::SetRaycastTarget);
}

void Graphic::SetRendererAlpha(float a) {
    rendererAlpha_ = Mathf::Clamp01(a);
    // Without this, the next AdvanceFade would overwrite the alpha just set.
    fading_ = false;
}

float Graphic::visibleAlpha() const {
    return color_.a * rendererAlpha_ * CanvasGroup::Combined(gameObject()).alpha;
}

Rect Graphic::screenRect() const {
    if (const RectTransform* r = GetComponent<RectTransform>()) return r->GetScreenRect();
    return RectTransform::PlacementRectOf(gameObject());
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    alpha = Mathf::Clamp01(alpha);
    if (duration <= 0 || !gameObject()->activeInHierarchy()) {
        rendererAlpha_ = alpha;
        fading_ = false;
        return;
    }
    // Starting from the current alpha lets a new fade take over a running one without a jump.
    fadeFrom_ = rendererAlpha_;
    fadeTo_ = alpha;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeIgnoreTimeScale_ = ignoreTimeScale;
    // Marks this frame as already stepped, so an AdvanceFade later in the same frame does not
    // count its delta time twice.
    fadeStartFrame_ = Time::frameCount();
    fading_ = true;
    Engine::Current().GetService<UiService>().AddFade(this);
    StepFade(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

bool Graphic::AdvanceFade() {
    if (!fading_) return false;
    // The tween belongs to the object: it ends when the object is switched off.
    if (!gameObject()->activeInHierarchy()) fading_ = false;
    if (fading_ && fadeStartFrame_ != Time::frameCount())
        StepFade(fadeIgnoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime());
    return fading_;
}

void Graphic::StepFade(float dt) {
    fadeElapsed_ += dt;
    // Frame times summed in float fall a hair short of the duration.
    if (fadeElapsed_ >= fadeDuration_ * (1.0f - 1e-5f)) {
        // Assigns the target itself, so the end value is exact whatever the elapsed time overshot.
        rendererAlpha_ = fadeTo_;
        fading_ = false;
        return;
    }
    // A fade from 1 to 0 over 0.5 seconds stands at 0.75 after 0.125 seconds.
    rendererAlpha_ = Mathf::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_);
}

void Graphic::OnDestroy() {
    fading_ = false;
    // Takes the graphic out of the service's fades before it goes away, and copes with an engine
    // or service that is already gone.
    if (Engine::HasCurrent())
        if (UiService* s = Engine::Current().FindService<UiService>()) s->RemoveFade(this);
}

}  // namespace host
