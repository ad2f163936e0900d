/*
 * Turns command words into bounded numbers and a length of time into a frame count. The two Parse
 * functions decide whether the whole word is a number; the two Read functions add the range check
 * and build the error text. An empty string means success, and the Read functions and FramesFor
 * write their output argument only then.
 */
#include "app/DriverArgs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/Json.h"
#include "platform/core/FloatText.h"

namespace App {

bool ParseNumber(std::string_view word, double& out) {
    return Engine::ParseDouble(word, out) && std::isfinite(out);
}

// False can still leave a value in `out`: "12x" stores 12 but stops before the end of the word.
bool ParseInteger(std::string_view word, long long& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return !word.empty() && ec == std::errc() && p == end;
}

namespace {
std::string Found(std::string_view word) {
    // A long word is cut so the answer stays one readable line.
    std::string w = word.size() > 40 ? std::string(word.substr(0, 40)) + "…" : std::string(word);
    return "'" + w + "'";
}
} // namespace

std::string ReadNumber(std::string_view command, std::string_view what, std::string_view word, double lo,
                       double hi, double& out) {
    double v;
    if (ParseNumber(word, v) && v >= lo && v <= hi) {
        out = v;
        return {};
    }
    return std::string(command) + ": expected " + std::string(what) + " from " + JsonNumber(lo) + " to " +
           JsonNumber(hi) + ", found " + Found(word);
}

std::string ReadInteger(std::string_view command, std::string_view what, std::string_view word, long long lo,
                        long long hi, long long& out) {
    long long v;
    if (ParseInteger(word, v) && v >= lo && v <= hi) {
        out = v;
        return {};
    }
    return std::string(command) + ": expected " + std::string(what) + " from " + std::to_string(lo) + " to " +
           std::to_string(hi) + ", found " + Found(word);
}

std::string FramesFor(std::string_view command, double seconds, double frameTime, double maxDelta,
                      long long& frames) {
    const double step = std::min(frameTime, maxDelta);
    // The 1e-9 absorbs rounding: a quotient of 60.0000000001 gives 60 frames, not 61. A step of
    // zero or less becomes infinity, which the limit below rejects.
    const double needed = step > 0 ? std::ceil(seconds / step - 1e-9) : INFINITY;
    // Negated so that NaN fails too, and tested before the cast to an integer.
    if (!(needed <= static_cast<double>(DriverLimits::kMaxFrames))) {
        return std::string(command) + ": " + JsonNumber(seconds) + " s at a frame time of " +
               JsonNumber(step) + " s takes more than " + std::to_string(DriverLimits::kMaxFrames) +
               " frames";
    }
    frames = std::max(0LL, static_cast<long long>(needed));
    return {};
}

} // namespace App
