/*
 * Keeps a number within two bounds that may be changed at any time. Setters filter the input
 * through Accept and store a clamped value; reads clamp again, so a moved bound takes effect
 * without another set.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace Engine {

Slider::Bounds Slider::Sanitized() const {
    float lo = std::isfinite(minValue) ? minValue : 0.0f;
    float hi = std::isfinite(maxValue) ? maxValue : 1.0f;
    if (lo > hi) std::swap(lo, hi);
    return {lo, hi};
}

float Slider::Clamp(float v) const {
    Bounds b = Sanitized();
    // std::clamp would return NaN as it is, so the low bound stands in.
    if (std::isnan(v)) v = b.lo;
    if (wholeNumbers) {
        v = std::round(v);
        // Whole bounds inside the range, when there are any (0.5..2.5 steps over 1 and 2).
        float wlo = std::ceil(b.lo), whi = std::floor(b.hi);
        // With 0.5..2.5, 2.5 rounds to 3 and comes back as 2. With 0.2..0.8 no whole number fits,
        // so the plain clamp below applies.
        if (wlo <= whi) return std::clamp(v, wlo, whi);
    }
    return std::clamp(v, b.lo, b.hi);
}

bool Slider::Accept(float v) {
    if (std::isnan(v)) {
        Debug::LogWarning("Slider '" + Name() + "': a value that is not a number was ignored");
        return false;
    }
    if (!(std::isfinite(minValue) && std::isfinite(maxValue)) || minValue > maxValue)
        Debug::LogWarning("Slider '" + Name() + "': bounds " + std::to_string(minValue) + ".." +
                          std::to_string(maxValue) + " are not in order; the value is kept between them");
    return true;
}

void Slider::SetValueWithoutNotify(float v) {
    if (Accept(v)) value_ = Clamp(v);
}

void Slider::SetValue(float v) {
    if (!Accept(v)) return;
    // Read through the current bounds, so listeners hear of a change against what value() returned
    // just before.
    float before = value();
    value_ = Clamp(v);
    if (value_ != before) world().Guard(this, "onValueChanged", [this] { onValueChanged.Invoke(); });
}

float Slider::normalizedValue() const {
    Bounds b = Sanitized();
    if (b.hi - b.lo <= 0) return 0;
    return (value() - b.lo) / (b.hi - b.lo);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        Debug::LogWarning("Slider '" + Name() + "': a normalized value that is not a number was ignored");
        return;
    }
    Bounds b = Sanitized();
    // Over 10..20, 0.25 gives 12.5; SetValue then rounds if wholeNumbers is on.
    SetValue(b.lo + (b.hi - b.lo) * std::clamp(t, 0.0f, 1.0f));
}

} // namespace Engine
