/*
 * Keeps a value within a range, mirrors it in the fill image and tells listeners about changes. A
 * drag becomes a 0..1 share, then a value, and ends in SetValue, as do the range setters.
 */
#include "host/ui/Slider.h"

#include <cmath>

#include "host/math/Mathf.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

HOST_COMPONENT_DESCRIBED(host::Slider);

namespace host {

void Slider::Describe(reflect::TypeBuilder<Slider>& t) {
    t.Base<Selectable>();
    t.Field("minValue", &Slider::minValue_);
    t.Field("maxValue", &Slider::maxValue_);
    t.Field("wholeNumbers", &Slider::wholeNumbers_);
    t.Field("value", &Slider::value_);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Field("fillImage", &Slider::fillImage);
    t.Message("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float v) const {
    // Sorting the two ends lets a reversed range, such as 10 to 0, clamp properly.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float c = Constrain(v);
    // An unchanged value stops here, so a listener that sets the same value again does not loop.
    if (c == value_) return;
    value_ = c;
    // The fill is updated before the listeners run, so they see value and picture in step.
    ShowFill();
    onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    ShowFill();
}

void Slider::ShowFill() {
    if (fillImage) fillImage->SetFillAmount(normalizedValue());
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Setting the value again pulls it into the new range: with value 5, a new minimum of 6 moves
    // it to 6 and notifies.
    SetValue(value_);
    ShowFill();  // the same value may sit elsewhere in the new range
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    SetValue(value_);
    ShowFill();  // the same value may sit elsewhere in the new range
}

void Slider::SetWholeNumbers(bool w) {
    wholeNumbers_ = w;
    SetValue(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(t));
}

void Slider::OnPointerDrag(Vector2 p) {
    if (!IsInteractable()) return;
    Rect r = RectTransform::PlacementRectOf(gameObject());
    if (r.width <= 0) return;
    // With the rectangle at x 100 and 200 wide, a pointer at 150 gives 0.25, or 2.5 in a range of
    // 0 to 10.
    SetNormalizedValue((p.x - r.x) / r.width);
}

}  // namespace host
