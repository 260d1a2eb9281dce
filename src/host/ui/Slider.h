#pragma once
// A value between minValue and maxValue, set by code or by a pointer pressed or
// dragged along the slider's rectangle (left = min, right = max). Every change of
// the value runs onValueChanged; listeners read value(). A Filled image set as
// fillImage shows the value as its filled share.
#include "host/core/InterfaceEvent.h"
#include "host/ui/Selectable.h"

namespace host {

class Image;

class Slider : public Selectable {
public:
    static void Describe(reflect::TypeBuilder<Slider>& t);

    InterfaceEvent onValueChanged;
    Image* fillImage = nullptr;  ///< optional: its fillAmount follows the value

    float value() const { return value_; }
    /// Clamped to the range (and rounded with wholeNumbers); onValueChanged runs when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool w);
    /// Position of the value in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() { SetValueWithoutNotify(value_); }
    void OnPointerDown(Vector2 p) override { OnPointerDrag(p); }
    void OnPointerDrag(Vector2 p) override;

private:
    float Constrain(float v) const;
    void ShowFill();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace host
