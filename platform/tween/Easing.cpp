/*
 * Turns tween progress into eased progress and converts curves to and from their names. Evaluate
 * settles the ends and NaN, then passes a t strictly inside (0, 1) to Curve, which picks a formula
 * by enum value; the bounce curves share OutBounce. Name and FromName use an Ease as an index into
 * kNames and All counts up to kCount, so the enum, the table, kCount and the switch in Curve must
 * change together.
 */
#include "platform/tween/Easing.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"

namespace Engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;            // Penner's 10% overshoot
constexpr double kBackInOut = kBack * 1.525; // the same overshoot on each half
// With t scaled by 10 this gives one swing per 0.3 of progress; the in-out factor, with t scaled
// by 20, one per 0.225.
constexpr double kElastic = 2 * kPi / 3;
constexpr double kElasticInOut = 2 * kPi / 4.5;

// clang-format off
constexpr std::array<std::string_view, Easing::kCount> kNames = {
    "Linear",
    "InSine",    "OutSine",    "InOutSine",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",
    "InCirc",    "OutCirc",    "InOutCirc",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};
// clang-format on

double OutBounce(double t) {
    // Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1 / d;
    // each later one is centred on its lowest point and raised so its edges touch 1 too. For t =
    // 0.5 the second applies: 0.015625 + 0.75 = 0.765625.
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// t is strictly inside (0, 1) here; the ends are pinned by the caller.
double Curve(Ease ease, double t) {
    const double u = 1 - t;      // distance to the end, for the Out curves
    const double h = -2 * t + 2; // the same on the second half of an InOut curve
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - u * u;
    case Ease::InOutQuad:
        // At t = 0.75, h is 0.5 and the result is 1 - 0.125 = 0.875. Both halves give 0.5 at the
        // middle, so the curve has no jump.
        return t < 0.5 ? 2 * t * t : 1 - h * h / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - u * u * u;
    case Ease::InOutCubic:
        return t < 0.5 ? 4 * t * t * t : 1 - h * h * h / 2;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1 - u * u * u * u;
    case Ease::InOutQuart:
        return t < 0.5 ? 8 * t * t * t * t : 1 - h * h * h * h / 2;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1 - u * u * u * u * u;
    case Ease::InOutQuint:
        return t < 0.5 ? 16 * t * t * t * t * t : 1 - h * h * h * h * h / 2;
    case Ease::InExpo:
        return std::pow(2, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc:
        // The circle curves rely on t staying within 0..1; beyond it the root's argument goes
        // negative and yields NaN.
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - u * u);
    case Ease::InOutCirc:
        return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - h * h) + 1) / 2;
    case Ease::InBack:
        return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
        return 1 - (kBack + 1) * u * u * u + kBack * u * u;
    case Ease::InOutBack:
        return t < 0.5 ? (2 * t) * (2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                       : (h * h * ((kBackInOut + 1) * -h + kBackInOut) + 2) / 2;
    case Ease::InElastic:
        // The phase 10.75 brings the sine to -1 as t nears 1, so the value arrives at 1.
        return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
    case Ease::OutElastic:
        return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
    case Ease::InOutElastic:
        return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                       : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut) / 2 + 1;
    case Ease::InBounce:
        return 1 - OutBounce(u);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

// Comparing lengths first keeps b[i] in range. The casts are needed because tolower is undefined
// for most negative values, which a plain char can hold.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// NaN fails every comparison, so !(t > 0) catches it where t <= 0 would let it through to Curve.
float Easing::Evaluate(Ease ease, float t) {
    // Pinned ends: Expo and Elastic only approach them (2^-10 short), and a tween must land exactly.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(Curve(ease, t));
}

std::string_view Easing::Name(Ease ease) {
    return IsValid(ease) ? kNames[static_cast<size_t>(ease)] : std::string_view("Unknown");
}

// Spaces are not trimmed, so " OutBack" gets the fallback, as does an empty name. The fallback is
// returned unchecked.
Ease Easing::FromName(std::string_view name, Ease fallback) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (SameIgnoringCase(name, kNames[i])) return static_cast<Ease>(i);
    Debug::LogWarning("Unknown ease '" + std::string(name) + "'; using " + std::string(Name(fallback)));
    return fallback;
}

const std::array<Ease, Easing::kCount>& Easing::All() {
    // Built on the first call, which C++ makes thread-safe; later calls return the same array.
    static const std::array<Ease, kCount> all = [] {
        std::array<Ease, kCount> a{};
        for (int i = 0; i < kCount; ++i)
            a[static_cast<size_t>(i)] = static_cast<Ease>(i);
        return a;
    }();
    return all;
}

} // namespace Engine
