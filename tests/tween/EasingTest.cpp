/*
 * Checks the easing curves as pure functions of a progress value t, then the lookup between curves
 * and their names. The tests narrow down from the outside in: exact ends and clamping, single
 * points against the equations, mirror symmetry within a family, continuity, and monotonic growth
 * where a curve has no overshoot. Several of them loop over Easing::All(), so a curve added to
 * that list comes under those checks without an edit here. The tests share no state, and the log
 * is captured just for the name lookups that are expected to fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Debug.h"
#include "platform/tween/Easing.h"

using namespace Engine;

namespace {

std::string NameOf(Ease e) {
    return std::string(Easing::Name(e));
}

TEST(EasingTest, EveryCurveLandsExactlyOnItsEndsAndClampsOutside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Ease e : Easing::All()) {
        // Exact, not near: a finished tween writes this value and designers compare against it.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << NameOf(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << NameOf(e);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f) << NameOf(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f) << NameOf(e);
        EXPECT_EQ(Easing::Evaluate(e, -inf), 0.0f) << NameOf(e);
        EXPECT_EQ(Easing::Evaluate(e, inf), 1.0f) << NameOf(e);
        // NaN compares false with everything, so a clamp built from plain t < 0 and t > 1 tests
        // would let it through; the rule here is that it counts as the start.
        EXPECT_EQ(Easing::Evaluate(e, nan), 0.0f) << NameOf(e);
    }
}

TEST(EasingTest, InteriorValuesMatchTheEquations) {
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    const double pi = 3.14159265358979323846;
    // The inputs are picked so the result can be worked by hand. InCirc at 0.6 is 1 - sqrt(1 -
    // 0.36) = 0.2; InOutQuad at 0.25 is still in its first half, 2 * 0.25² = 0.125, and at 0.75 it
    // is the mirror, 1 - 0.125 = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.5f, 0.5},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::InOutQuart, 0.75f, 0.96875},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 0.96875},
        {Ease::InExpo, 0.5f, 0.03125},
        {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InOutExpo, 0.25f, 0.015625},
        {Ease::InCirc, 0.6f, 0.2},
        {Ease::OutCirc, 0.4f, 0.8},
        {Ease::InBack, 0.5f, -0.0876975},     // dips below the start first
        {Ease::OutBack, 0.5f, 1.0876975},     // overshoots the end
        {Ease::InOutBack, 0.25f, -0.0996818}, // c = 1.70158 * 1.525
        {Ease::InElastic, 0.5f, -0.015625},
        {Ease::OutElastic, 0.5f, 1.015625},
        {Ease::InOutElastic, 0.25f, 0.0119694},
        {Ease::OutBounce, 0.2f, 0.3025},      // first arc
        {Ease::OutBounce, 0.5f, 0.765625},    // second arc
        {Ease::OutBounce, 0.9f, 0.988125},    // third arc
        {Ease::OutBounce, 0.95f, 0.98453125}, // last arc
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::InOutBounce, 0.25f, 0.1171875},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5) << NameOf(c.ease) << " at " << c.t;
}

// In, Out and InOut of one family are the same curve turned around; a sign or constant slip in one of
// the three breaks the mirror.
TEST(EasingTest, InIsOutTurnedAroundAndInOutIsSymmetric) {
    for (int family = 0; family < 10; ++family) {
        // The casts rely on the enum's layout: In, Out and InOut of a family have consecutive
        // values, starting at 1. Family 0 is 1, 2, 3 and family 9 is 28, 29, 30, so inserting or
        // reordering a curve would pair the wrong ones.
        const Ease in = static_cast<Ease>(1 + 3 * family);
        const Ease out = static_cast<Ease>(2 + 3 * family);
        const Ease inOut = static_cast<Ease>(3 + 3 * family);
        EXPECT_NEAR(Easing::Evaluate(inOut, 0.5f), 0.5f, 1e-6) << NameOf(inOut);
        for (int i = 1; i < 100; ++i) {
            const float t = static_cast<float>(i) / 100;
            // With InQuad at 0.3 the left side is 0.09; OutQuad at 0.7 is 0.91, and 1 - 0.91 gives
            // the same 0.09.
            EXPECT_NEAR(Easing::Evaluate(in, t), 1 - Easing::Evaluate(out, 1 - t), 1e-5)
                << NameOf(in) << " " << t;
            EXPECT_NEAR(Easing::Evaluate(inOut, t), 1 - Easing::Evaluate(inOut, 1 - t), 1e-5)
                << NameOf(inOut) << " " << t;
        }
    }
}

// A jump in a curve is a visible pop on screen; the piecewise ones (InOut halves, Bounce arcs) are where
// it would hide. Steep spots (Circ near its ends, Elastic) still move less than this per 1/10000.
TEST(EasingTest, NoCurveJumps) {
    for (Ease e : Easing::All()) {
        float previous = Easing::Evaluate(e, 0);
        for (int i = 1; i <= 10000; ++i) {
            const float now = Easing::Evaluate(e, static_cast<float>(i) / 10000);
            // The limit leaves room for the steepest start: OutCirc goes from 0 to about sqrt(2 *
            // 0.0001) = 0.014 in its first step. ASSERT stops at the first jump, where EXPECT
            // could report thousands.
            ASSERT_LT(std::abs(now - previous), 0.02f)
                << NameOf(e) << " at " << static_cast<float>(i) / 10000;
            previous = now;
        }
    }
}

TEST(EasingTest, CurvesWithoutOvershootNeverLeaveTheRangeOrGoBack) {
    for (Ease e : Easing::All()) {
        const std::string name = NameOf(e);
        // Back and Elastic leave the range and Bounce falls back between its arcs, so they are
        // skipped by a case-sensitive match on their names.
        if (name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos ||
            name.find("Bounce") != std::string::npos)
            continue;
        float previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float now = Easing::Evaluate(e, static_cast<float>(i) / 1000);
            // Equal neighbours are allowed because a flat end rounds: OutQuint at 0.999 is 1 -
            // 1e-15, which is already 1 as a float. Starting from 0 also rules out negative
            // values.
            ASSERT_GE(now, previous) << name << " at " << i;
            ASSERT_LE(now, 1.0f) << name << " at " << i;
            previous = now;
        }
    }
}

TEST(EasingTest, NamesFromDesignerDataIgnoreCaseAndUnknownOnesFallBackWithALogLine) {
    for (Ease e : Easing::All())
        EXPECT_EQ(Easing::FromName(Easing::Name(e)), e) << NameOf(e);
    EXPECT_EQ(Easing::FromName("outback"), Ease::OutBack);
    EXPECT_EQ(Easing::FromName("INOUTQUAD"), Ease::InOutQuad);

    ScopedLogCapture cap;
    EXPECT_EQ(Easing::FromName("OutBak", Ease::OutQuad), Ease::OutQuad);
    // An empty name counts as unknown too, and without a second argument the fallback is Linear.
    // Together with the misspelt name above that makes the two log lines expected below.
    EXPECT_EQ(Easing::FromName(""), Ease::Linear);
    EXPECT_TRUE(cap->Contains("Unknown ease 'OutBak'; using OutQuad"));
    EXPECT_EQ(cap->Lines().size(), 2u);
    EXPECT_EQ(Easing::Name(static_cast<Ease>(200)), "Unknown");
}

} // namespace
