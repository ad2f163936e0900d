#pragma once
// How the driver reads the numbers in its commands: the whole word, in decimal, finite and within the
// command's bounds, so an odd value is an error answer and never a silent clamp or an endless run.
#include <string>
#include <string_view>

namespace App {

namespace DriverLimits {
inline constexpr long long kMaxFrames = 10'000'000; // frames any one command may run
inline constexpr double kMaxSeconds = 86'400;       // seconds of `wait` or `hold`: one simulated day
inline constexpr double kMinFrameTime = 1e-6;       // seconds, for `dt`
inline constexpr double kMaxFrameTime = 1;          // seconds, for `dt`
inline constexpr double kMaxPixels = 16'384;        // the largest screen side a window may have
} // namespace DriverLimits

// True when all of `word` is a finite decimal number ("12", "-0.5", "1e3"); no blanks, no sign '+',
// no hexadecimal, no inf or nan.
bool ParseNumber(std::string_view word, double& out);
// True when all of `word` is a decimal integer that fits in 64 bits.
bool ParseInteger(std::string_view word, long long& out);

// Empty when `word` is a number within [lo, hi]; else the error answer, naming the command, what was
// expected and what was found.
std::string ReadNumber(std::string_view command, std::string_view what, std::string_view word, double lo,
                       double hi, double& out);
std::string ReadInteger(std::string_view command, std::string_view what, std::string_view word, long long lo,
                        long long hi, long long& out);

// Frames of `frameTime` seconds (each at most `maxDelta` of real time, as the world clamps it) that
// `seconds` of real time take; more than kMaxFrames gives an error answer.
std::string FramesFor(std::string_view command, double seconds, double frameTime, double maxDelta,
                      long long& frames);

} // namespace App
