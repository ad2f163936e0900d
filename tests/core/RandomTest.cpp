/*
 * Checks the shared random generator by sampling it: integer ranges exclude their upper bound,
 * float ranges include both, and a seed replays its sequence. The generator is static state shared
 * by these tests, so the ones that judge a sample call Random::Seed first, which makes their draws
 * repeatable whatever ran before. The tests for empty and equal bounds skip seeding because their
 * answer is the bound itself.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <vector>

using Engine::Random;

namespace {

TEST(RandomTest, IntRangeStaysInsideHalfOpenBounds) {
    const struct {
        int p, q;
    } cases[] = {
        {0, 1},
        {0, 2},
        {0, 10},
        {-5, 5},
        {-3, -1},
        {INT_MAX - 1, INT_MAX},
        {INT_MIN, INT_MIN + 2},
        {INT_MIN, INT_MAX},
        {-1000000, 1000000},
    };
    Random::Seed(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.p << ", " << c.q << ")");
        // Starting from the opposite extremes makes the first draw replace both values.
        int lowest = INT_MAX, highest = INT_MIN;
        for (int i = 0; i < 20000; ++i) {
            const int v = Random::Range(c.p, c.q);
            ASSERT_GE(v, c.p);
            ASSERT_LT(v, c.q);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // Small ranges must reach both ends: catches an off-by-one that drops the top value.
        if (int64_t{c.q} - c.p <= 10) {
            // The width is taken in 64 bits because INT_MAX - INT_MIN overflows int. With at most
            // 10 values and 20000 draws, missing an end by chance is practically impossible: {-3,
            // -1} must give lowest -3 and highest -2.
            EXPECT_EQ(lowest, c.p);
            EXPECT_EQ(highest, c.q - 1);
        }
    }
}

// A range whose upper bound is equal to or below the lower one yields the lower argument: {5, 3}
// gives 5, not 3.
TEST(RandomTest, EmptyIntRangeReturnsTheLowerBound) {
    const struct {
        int p, q;
    } cases[] = {{5, 5}, {5, 3}, {0, 0}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {-1, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(Random::Range(c.p, c.q), c.p) << c.p << ", " << c.q;
}

TEST(RandomTest, IntRangeIsEvenlySpread) {
    Random::Seed(2024);
    constexpr int kBuckets = 10, kDraws = 200000;
    std::vector<int> counts(kBuckets);
    for (int i = 0; i < kDraws; ++i)
        ++counts[static_cast<size_t>(Random::Range(0, kBuckets))];
    // Each bucket expects 200000 / 10 = 20000 hits, give or take 1000. That is over seven standard
    // deviations, so only real bias exceeds it.
    for (int n : counts)
        EXPECT_NEAR(n, kDraws / kBuckets, kDraws / kBuckets / 20);
}

TEST(RandomTest, FloatRangeStaysInsideClosedBounds) {
    const struct {
        float p, q;
    } cases[] = {
        {0.0f, 1.0f},        {-2.5f, 7.5f},       {0.1f, 0.7f},  {-1e-30f, 1e-30f},
        {100.0f, 100.0001f}, {-FLT_MAX, FLT_MAX}, {3.0f, -3.0f}, // reversed: still between the two
    };
    Random::Seed(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.p << ", " << c.q << "]");
        const float lo = std::min(c.p, c.q), hi = std::max(c.p, c.q);
        // Accumulated in double, since adding floats near FLT_MAX could overflow to infinity.
        double sum = 0;
        constexpr int kDraws = 20000;
        for (int i = 0; i < kDraws; ++i) {
            const float v = Random::Range(c.p, c.q);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The mean sits near the middle: catches a generator stuck at one end.
        const double middle = (double{lo} + hi) / 2, width = double{hi} - lo;
        // The tolerance scales with the range: {-2.5, 7.5} has middle 2.5 and width 10, so the
        // mean may be off by 0.2.
        EXPECT_NEAR(sum / kDraws, middle, width * 0.02);
    }
}

TEST(RandomTest, FloatRangeWithEqualBoundsReturnsThatBound) {
    for (float v : {0.0f, -4.25f, 1e20f})
        EXPECT_EQ(Random::Range(v, v), v);
}

TEST(RandomTest, ValueReachesBothEndsExactly) {
    // Each end has odds of 1 in 2^24 + 1 per draw; this seed was picked because it reaches both
    // within half a million draws, which keeps the test quick.
    Random::Seed(822);
    bool sawZero = false, sawOne = false;
    for (int i = 0; i < (1 << 20) && !(sawZero && sawOne); ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawZero = sawZero || v == 0.0f;
        sawOne = sawOne || v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    // Interleaves the three kinds of draw, so a replay compares 600 values. Ints and floats
    // convert to double exactly, which makes plain equality valid.
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(Random::Range(-100, 100));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    Random::Seed(12345);
    const auto first = draw();
    Random::Seed(12345);
    EXPECT_EQ(draw(), first);
    Random::Seed(12346);
    EXPECT_NE(draw(), first);
}

} // namespace
