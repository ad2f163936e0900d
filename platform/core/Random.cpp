#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

namespace Engine {

namespace {

// Floats come from an evenly spaced grid of 2^24 + 1 points from 0 to 1, so both ends can come up.
constexpr uint64_t kFloatSteps = uint64_t{1} << 24;

struct Shared {
    std::mutex mutex;
    // Unseeded runs differ from launch to launch.
    std::mt19937_64 generator{std::random_device{}()};
};

Shared& State() {
    static Shared shared;
    return shared;
}

uint64_t Next() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.generator();
}

// Unbiased integer in [0, span): redraw the few values in the incomplete top block.
uint64_t Below(uint64_t span) {
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
    for (;;) {
        const uint64_t x = Next();
        if (x <= limit) return x % span;
    }
}

} // namespace

void Random::Seed(uint64_t seed) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.generator.seed(seed);
}

int Random::Range(int p, int q) {
    if (q <= p) return p;
    const auto span = static_cast<uint64_t>(int64_t{q} - int64_t{p});
    return static_cast<int>(int64_t{p} + static_cast<int64_t>(Below(span)));
}

float Random::Range(float p, float q) {
    if (p == q || !std::isfinite(p) || !std::isfinite(q)) return p;
    const uint64_t step = Below(kFloatSteps + 1);
    // The ends are returned exactly; the lerp alone could round a hair past either of them.
    if (step == 0) return p;
    if (step == kFloatSteps) return q;
    // Double keeps q - p finite even across the whole float range.
    const double t = static_cast<double>(step) / static_cast<double>(kFloatSteps);
    const auto value = static_cast<float>(static_cast<double>(p) + (static_cast<double>(q) - p) * t);
    return std::clamp(value, std::min(p, q), std::max(p, q));
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

} // namespace Engine
