#pragma once
// A value between two bounds (volume, difficulty). The value is always read inside the bounds, even
// after a designer moves them.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Engine {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false; // steps of 1, for counts and levels
    bool interactable = true;
    Event onValueChanged; // listeners read value()

    float value() const { return Clamp(value_); }
    // Clamps to the bounds (rounding first with wholeNumbers) and notifies when the value changed.
    // Not-a-number is logged and ignored; reversed bounds are logged and read as their sorted pair.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue; 0 when the bounds are equal.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

private:
    struct Bounds {
        float lo, hi;
    };
    Bounds Sanitized() const;
    float Clamp(float v) const;
    bool Accept(float v);

    float value_ = 0;
};

} // namespace Engine
