/*
 * Holds an RGBA colour as four floats, opaque white by default, with constexpr helpers.
 */
#pragma once

namespace Engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0..255 channels, the way designers write colours.
    static constexpr Color Rgb255(int r, int g, int b, int a = 255) {
        // The float divisor avoids integer division, which would turn 128 / 255 into 0. Nothing is
        // clamped.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Outside 0..1, t extrapolates; 0.2 to 0.6 at 0.5 gives 0.4.
    static constexpr Color Lerp(const Color& p, const Color& q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace Engine
