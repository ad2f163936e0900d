#pragma once
// The game's one shared source of randomness. Seed it to replay a run exactly; the mapping from
// generator output to numbers is our own, so a seed gives the same numbers on every platform.
#include <cstdint>

namespace Engine {

// Safe to call from any thread, though only single-threaded use replays deterministically.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [p, q); p when the range is empty (q <= p).
    static int Range(int p, int q);
    // Uniform float in [p, q], both ends included; q < p gives a value in [q, p].
    static float Range(float p, float q);
    // Uniform float in [0, 1], both ends included.
    static float Value();
};

} // namespace Engine
