#pragma once
// Easing curves for tweens: Penner's equations, each mapping progress 0..1 to eased progress, which
// starts at exactly 0 and ends at exactly 1 (Back and Elastic overshoot in between).
#include <array>
#include <string_view>

namespace Engine {

// clang-format off
enum class Ease : unsigned char {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

class Easing {
public:
    static constexpr int kCount = 31;

    // Progress outside 0..1 is clamped; NaN counts as 0. A value outside the enum eases linearly
    // (it is logged where it is set, not here, as this runs every frame for every tween).
    static float Evaluate(Ease ease, float t);

    static bool IsValid(Ease ease) { return static_cast<int>(ease) < kCount; }
    // "OutBack"; "Unknown" for a value outside the enum.
    static std::string_view Name(Ease ease);
    // Reads an ease name from designer data, ignoring case ("outBack"). An unknown name is logged and
    // gives `fallback`, so a typo in a level file only loses the curve, never the animation.
    static Ease FromName(std::string_view name, Ease fallback = Ease::Linear);
    // Every curve in enum order (tests and tools walk it).
    static const std::array<Ease, kCount>& All();
};

} // namespace Engine
