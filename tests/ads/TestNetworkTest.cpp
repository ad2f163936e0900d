// The in-process test networks the controller stands on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ads/AdBanner.h"
#include "platform/ads/AdNetworkA.h"
#include "platform/ads/AdNetworkB.h"
#include "platform/ads/AdRequest.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Engine::AdInterstitial;

// A network-A interstitial with its events counted.
struct Watched {
    // The listeners below capture this, so a Watched has to stay where it was built for as long as
    // its interstitial can raise events.
    std::shared_ptr<AdInterstitial> ad;
    int loaded = 0, failed = 0, opened = 0, closed = 0;
    std::string message;

    // The listeners are attached before any test can call Load, so no event is missed.
    explicit Watched(const std::string& unit = "unit-under-test") : ad(AdInterstitial::Create(unit)) {
        ad->loaded.AddListener([this] { ++loaded; });
        ad->failedToLoad.AddListener([this](const std::string& m) {
            ++failed;
            // Holds the latest failure only; an earlier text is overwritten.
            message = m;
        });
        ad->opened.AddListener([this] { ++opened; });
        ad->closed.AddListener([this] { ++closed; });
    }
};

class TestNetworks : public AdsFixture {
protected:
    // Sets up network A alone. Tests that need it not yet set up derive from AdsFixture directly,
    // and network B is left for the test that sets it up itself.
    void SetUp() override {
        AdsFixture::SetUp();
        Engine::AdNetworkA::Initialize("app-under-test");
    }
};

TEST_F(TestNetworks, ALoadAnswersAtTheStartOfTheNextFrame) {
    Watched w;
    w.ad->Load(Engine::AdRequest::Builder().Build());
    // No frame has run since Load, so the interstitial is loading but holds nothing, and no
    // listener has been called from inside Load.
    EXPECT_FALSE(w.ad->IsLoaded());
    EXPECT_TRUE(w.ad->IsLoading());
    EXPECT_EQ(w.loaded, 0);
    Frames(1);
    EXPECT_TRUE(w.ad->IsLoaded());
    EXPECT_EQ(w.loaded, 1);
    // More frames must not repeat the answer: one request gives one loaded event.
    Frames(5);
    EXPECT_EQ(w.loaded, 1);
}

TEST_F(TestNetworks, ReadinessIsDecidedWhenTheAnswerComes) {
    Watched w;
    w.ad->Load(Engine::AdRequest::Builder().Build());
    // Network A was ready when Load was called. The failure on the next frame shows that the
    // earlier readiness was not remembered.
    ads().SetAReady(false); // between the request and its answer
    Frames(1);
    EXPECT_FALSE(w.ad->IsLoaded());
    EXPECT_EQ(w.failed, 1);
    EXPECT_EQ(w.message, "No fill: test network A has no advert to give");
}

// Uses AdsFixture because the first half needs network A not set up. Both causes arrive through
// the failed event a frame later and not as a result of Load.
TEST_F(AdsFixture, LoadFailuresCarryTheirCause) {
    Watched early("unit");
    early.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    EXPECT_EQ(early.message, "Network A is not set up");

    Engine::AdNetworkA::Initialize("app");
    // Made after Initialize, so the missing unit id is the one cause left.
    Watched noUnit("");
    noUnit.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    EXPECT_EQ(noUnit.message, "No ad unit id was given");
    EXPECT_FALSE(noUnit.ad->IsLoaded());
}

TEST_F(TestNetworks, SwitchingReadinessFillsOrEmptiesWaitingInterstitials) {
    ads().SetAReady(false);
    // Three interstitials for three histories: one that asked and was refused, one that never
    // asks, and one that will be on screen when readiness is switched off.
    Watched failed, fresh, shown;
    failed.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    ASSERT_EQ(failed.failed, 1);

    ads().SetAReady(true);
    // No frame runs between the switch and this check, so SetAReady itself fills the interstitial
    // and raises loaded.
    EXPECT_TRUE(failed.ad->IsLoaded()) << "an interstitial that asked is filled at once";
    EXPECT_EQ(failed.loaded, 1);
    EXPECT_FALSE(fresh.ad->IsLoaded()) << "one that never asked stays empty";

    shown.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    ASSERT_TRUE(shown.ad->Show());
    ads().SetAReady(false);
    EXPECT_FALSE(failed.ad->IsLoaded()) << "what it held has expired";
    // The count is still the 1 from the first refused load, so a listener that requests again on
    // failure is not called when an advert expires.
    EXPECT_EQ(failed.failed, 1) << "expiring is not a failed load";
    EXPECT_TRUE(shown.ad->IsShowing()) << "the advert on screen stays";
}

TEST_F(TestNetworks, ShowingUsesTheInterstitialUpAndClosingRaisesClosedOnce) {
    Watched w;
    EXPECT_FALSE(w.ad->Show()) << "not loaded yet";
    EXPECT_TRUE(log->Contains("is not loaded; nothing is shown"));
    w.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    ASSERT_TRUE(w.ad->Show());
    EXPECT_EQ(w.opened, 1);
    // Showing spends the advert, which is why the second Show below fails even before the question
    // of a card on screen arises.
    EXPECT_FALSE(w.ad->IsLoaded());
    EXPECT_FALSE(w.ad->Show()) << "a second show of the same one";
    // The pointer is saved so that the second Close reaches the same card, within the frame and
    // before the card is removed at its end.
    Engine::AdTestCard* card = ads().Card();
    card->Close();
    card->Close(); // a second close of the same card changes nothing
    EXPECT_EQ(w.closed, 1);
    // Of the three calls to Show just the successful one is recorded.
    EXPECT_EQ(Shown(), std::vector<std::string>{"A"});
}

TEST_F(TestNetworks, ADestroyedInterstitialRaisesNothingAndShowsNothing) {
    Watched w;
    w.ad->Load(Engine::AdRequest::Builder().Build());
    // Destroyed between the request and its answer, so the pending answer has to be dropped. The
    // sum of both counters catches a loaded and a failed event alike.
    w.ad->Destroy();
    Frames(1);
    EXPECT_EQ(w.loaded + w.failed, 0);
    EXPECT_FALSE(w.ad->Show());
    // A destroyed interstitial stays that way: another Load does not bring it back.
    w.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    EXPECT_EQ(w.loaded + w.failed, 0);
}

TEST_F(TestNetworks, DestroyedWhileShownTheCardStillClosesQuietly) {
    Watched w;
    w.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    ASSERT_TRUE(w.ad->Show());
    w.ad->Destroy();
    // The card must be able to close without its interstitial. The counters live in w, which
    // outlives the interstitial, so a late closed event would still be seen.
    w.ad.reset(); // the last owner lets go while its card is up
    ads().Card()->Close();
    Frames(1);
    EXPECT_EQ(w.closed, 0);
    EXPECT_EQ(CardsOnScreen(), 0);
}

TEST_F(TestNetworks, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
    Watched w;
    // Added after the counting listeners, and it throws while the answer is being delivered. The
    // interstitial must end up loaded all the same, and the frame after it must run.
    w.ad->loaded.AddListener([] { throw std::runtime_error("handler broke"); });
    w.ad->Load(Engine::AdRequest::Builder().Build());
    Frames(1);
    EXPECT_TRUE(log->Contains("handler broke"));
    EXPECT_TRUE(w.ad->IsLoaded());
    Frames(1);
}

TEST_F(TestNetworks, SetUpOnceAndLaterIdsAreIgnored) {
    // A second set-up returns true because the network is set up, not because the new id was
    // taken.
    EXPECT_TRUE(Engine::AdNetworkA::Initialize("another-app"));
    EXPECT_EQ(Engine::AdNetworkA::ApplicationId(), "app-under-test");
    EXPECT_TRUE(log->Contains("'another-app' is ignored"));

    EXPECT_FALSE(Engine::AdNetworkB::IsReady()) << "not set up yet";
    EXPECT_FALSE(Engine::AdNetworkB::Show());
    // An empty id is refused and leaves network B open to a later set-up, so "game-1" is the first
    // id that counts.
    EXPECT_FALSE(Engine::AdNetworkB::Initialize(""));
    EXPECT_FALSE(Engine::AdNetworkB::IsInitialized());
    EXPECT_TRUE(Engine::AdNetworkB::Initialize("game-1"));
    EXPECT_TRUE(Engine::AdNetworkB::Initialize("game-2"));
    EXPECT_EQ(Engine::AdNetworkB::GameId(), "game-1");
    EXPECT_TRUE(Engine::AdNetworkB::IsReady());
    ads().SetBReady(false);
    EXPECT_FALSE(Engine::AdNetworkB::IsReady());
    EXPECT_FALSE(Engine::AdNetworkB::Show());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AdsFixture, ReadinessStartsFromTheBuildSettings) {
    struct Case {
        const char* a;
        const char* b;
        bool aReady, bReady;
    };
    const Case cases[] = {{nullptr, nullptr, true, true},
                          {"false", "off", false, false},
                          {"maybe", "0", true, false}}; // an unreadable value keeps the default
    for (const Case& c : cases) {
        // Settings of the case before would otherwise leak into this one. The null entries rely on
        // it, as they set nothing and expect the default.
        Engine::Settings::Clear();
        if (c.a) Engine::Settings::Set("ads.a.ready", c.a);
        if (c.b) Engine::Settings::Set("ads.b.ready", c.b);
        // The settings must be in place before this line, because the readiness under test is the
        // one a new AdSystem starts with.
        Engine::AdSystem fresh;
        EXPECT_EQ(fresh.IsAReady(), c.aReady) << (c.a ? c.a : "(default)");
        // Reads the setting alone. Network B is not set up here, and its own IsReady() would be
        // false whatever the setting says.
        EXPECT_EQ(fresh.IsBReadySetting(), c.bReady) << (c.b ? c.b : "(default)");
    }
    EXPECT_TRUE(log->Contains("Setting 'ads.a.ready' is not a yes/no value"));
}

TEST(AdRequestBuilder, KeepsEveryValueAndDropsImpossibleOnes) {
    // These tests have no fixture, so the log is captured here, before the builder reports the
    // values it drops.
    Engine::ScopedLogCapture log;
    Engine::AdRequest r = Engine::AdRequest::Builder()
                              .SetBirthday({1985, 2, 30})
                              .AddExtra("", "lost")
                              .AddExtra("color_bg", "000000")
                              .AddExtra("color_bg", "9B30FF")
                              .Build();
    EXPECT_FALSE(r.Birthday().has_value());
    // The extra with the empty key is gone, and of the two values for color_bg the later one wins.
    EXPECT_EQ(r.Extras(), (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
    EXPECT_FALSE(r.ChildDirected().has_value()) << "not said either way until tagged";
    EXPECT_TRUE(log->Contains("is not a date"));
    EXPECT_TRUE(log->Contains("without a key"));
}

TEST(AdRequestBuilder, BirthdaysAreRealDates) {
    struct Case {
        Engine::AdDate date;
        bool valid;
    };
    // The Februaries cover the leap year rule: 2000 divides by 400 and has a 29th, 1900 divides by
    // 100 but not by 400 and has none, 2024 divides by 4 and has one, 2023 does not. The rest step
    // just outside the ranges of month, day and year.
    const Case cases[] = {{{1985, 1, 1}, true},   {{2000, 2, 29}, true},  {{1900, 2, 29}, false},
                          {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{1985, 4, 31}, false},
                          {{1985, 12, 31}, true}, {{1985, 13, 1}, false}, {{1985, 0, 10}, false},
                          {{1985, 1, 0}, false},  {{-5, 1, 1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.date.IsValid(), c.valid) << c.date.year << "-" << c.date.month << "-" << c.date.day;
}

} // namespace
