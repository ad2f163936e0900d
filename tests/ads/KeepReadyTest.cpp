// The controller keeps one network-A interstitial ready: a new one after each close, and retries
// after failed loads, waiting longer each time, on real time.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ads/AdsFixture.h"

namespace {

TEST_F(AdsFixture, AfterTheShownOneClosesANewOneIsRequestedAndLoads) {
    AdsManager* m = SettledController(true, false);
    auto shown = m->interstitial;
    int closedEvents = 0;
    shown->closed.AddListener([&] { ++closedEvents; });
    m->ShowInterstitialMediation();
    EXPECT_TRUE(log->Contains("HandleInterstitialOpened event received"));
    EXPECT_FALSE(shown->IsLoaded()) << "showing uses it up";

    ads().Card()->Close();
    EXPECT_EQ(closedEvents, 1);
    EXPECT_TRUE(log->Contains("HandleInterstitialClosed event received"));
    ASSERT_NE(m->interstitial, shown);
    EXPECT_TRUE(shown->IsDestroyed());
    EXPECT_TRUE(m->interstitial->IsLoading());
    Frames(1);
    EXPECT_TRUE(m->interstitial->IsLoaded());

    m->ShowInterstitialMediation();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "A"}));
}

// Request times with network A refusing: each wait doubles from 5 s and stops growing at a minute.
// The game is frozen throughout (a result screen), which must not hold the retries back.
TEST_F(AdsFixture, FailedLoadsAreRetriedWithAGrowingDelayCappedAtAMinute) {
    constexpr double kStep = 0.25;
    ads().SetAReady(false);
    world.SetTimeScale(0);
    AdsManager* m = MakeController();
    std::vector<double> requestedAt;
    std::shared_ptr<Engine::AdInterstitial> seen;
    for (int i = 0; i < 2000 && requestedAt.size() < 8; ++i) {
        world.Frame(kStep);
        if (m->interstitial != seen) {
            seen = m->interstitial;
            requestedAt.push_back(world.time().realtime);
        }
    }
    ASSERT_EQ(requestedAt.size(), 8u);
    // The answer comes one frame after each request; the wait runs from the answer.
    const double waits[] = {5, 10, 20, 40, 60, 60, 60};
    for (size_t i = 0; i < std::size(waits); ++i)
        EXPECT_NEAR(requestedAt[i + 1] - requestedAt[i], waits[i] + kStep, 1e-6) << "retry " << i + 1;
    EXPECT_EQ(world.time().time, 0) << "the game stayed frozen";
    EXPECT_TRUE(log->Contains("HandleInterstitialFailedToLoad event received with message: No fill"));
}

TEST_F(AdsFixture, ALoadThatFinallySucceedsStartsTheWaitsOverAndStopsRetrying) {
    ads().SetAReady(false);
    AdsManager* m = MakeController();
    Frames(2);
    const double firstDue = m->RetryDueAt();
    ASSERT_GT(firstDue, 0);
    world.Frames(static_cast<int>(std::ceil((firstDue - world.time().realtime) / kDt)) + 2,
                 kDt); // fails again
    ASSERT_NEAR(m->RetryDueAt() - world.time().realtime, 10, 0.1);

    // Network A has adverts again: the waiting interstitial is filled and no retry is left waiting.
    ads().SetAReady(true);
    EXPECT_TRUE(m->interstitial->IsLoaded());
    EXPECT_LT(m->RetryDueAt(), 0);
    auto loaded = m->interstitial;
    Frames(900);
    EXPECT_EQ(m->interstitial, loaded);

    // Used up, and the network runs dry again: the waits begin at 5 s once more.
    m->ShowInterstitialMediation();
    ads().SetAReady(false);
    ads().Card()->Close();
    Frames(1);
    EXPECT_NEAR(m->RetryDueAt() - world.time().realtime, 5, 1e-6);
}

TEST_F(AdsFixture, ANewRequestReplacesAWaitingRetry) {
    ads().SetAReady(false);
    AdsManager* m = MakeController();
    Frames(2);
    ASSERT_GT(m->RetryDueAt(), 0);
    m->ShowInterstitial(); // nothing loaded: it asks again at once
    EXPECT_LT(m->RetryDueAt(), 0);
    Frames(1);
    EXPECT_NEAR(m->RetryDueAt() - world.time().realtime, 10, 1e-6) << "still failing: the waits keep growing";
}

} // namespace
