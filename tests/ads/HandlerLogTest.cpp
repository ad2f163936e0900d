// Every network handler writes its line to the debug log, whichever way the event arrives.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "platform/ads/AdBanner.h"
#include "tests/ads/AdsFixture.h"

namespace {

// One row of the table: name becomes part of the test's name, raise fires the event on a prepared
// controller, and line is the complete text expected in the log.
struct HandlerCase {
    const char* name;
    std::function<void(AdsManager&)> raise;
    const char* line;
};
// The test framework finds this by argument-dependent lookup and uses it to describe a row;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.name;
}

class HandlerLines : public AdsFixture, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerLines, WriteTheirLine) {
    AdsManager* m = SettledController(true, true);
    // The controller makes no banner by itself, and the banner rows dereference bannerView.
    m->RequestBanner();
    // Throws away the lines logged so far. Settling has already written "HandleInterstitialLoaded
    // event received", so that row would otherwise pass even if its handler did nothing.
    TakeLines();
    GetParam().raise(*m);
    std::vector<std::string> lines = TakeLines();
    // Compares whole lines, so extra text before or after the expected words fails too.
    EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end())
        << "lines: " << ::testing::PrintToString(lines);
}

// Raised through the adverts' own events, so the attachment is tested along with the text.
const HandlerCase kHandlerCases[] = {
    {"BannerLoaded", [](AdsManager& m) { m.bannerView->loaded.Invoke(); }, "HandleAdLoaded event received"},
    {"BannerFailed", [](AdsManager& m) { m.bannerView->failedToLoad.Invoke("timeout"); },
     "HandleFailedToReceiveAd event received with message: timeout"},
    {"BannerOpened", [](AdsManager& m) { m.bannerView->opened.Invoke(); }, "HandleAdOpened event received"},
    {"BannerClosed", [](AdsManager& m) { m.bannerView->closed.Invoke(); }, "HandleAdClosed event received"},
    {"BannerLeft", [](AdsManager& m) { m.bannerView->leftApplication.Invoke(); },
     "HandleAdLeftApplication event received"},
    {"InterstitialLoaded", [](AdsManager& m) { m.interstitial->loaded.Invoke(); },
     "HandleInterstitialLoaded event received"},
    {"InterstitialFailed", [](AdsManager& m) { m.interstitial->failedToLoad.Invoke("no network"); },
     "HandleInterstitialFailedToLoad event received with message: no network"},
    {"InterstitialFailedEmptyMessage", [](AdsManager& m) { m.interstitial->failedToLoad.Invoke(""); },
     "HandleInterstitialFailedToLoad event received with message: "},
    {"InterstitialOpened", [](AdsManager& m) { m.interstitial->opened.Invoke(); },
     "HandleInterstitialOpened event received"},
    {"InterstitialClosed",
     [](AdsManager& m) {
         auto held = m.interstitial; // as the network holds it: the handler replaces it
         // The handler drops the controller's pointer during this call. Without the copy, the
         // advert could be freed while its own event is still running.
         held->closed.Invoke();
     },
     "HandleInterstitialClosed event received"},
    {"InterstitialLeft", [](AdsManager& m) { m.interstitial->leftApplication.Invoke(); },
     "HandleInterstitialLeftApplication event received"},
    // Rewarded adverts are never requested: their handlers are only called directly.
    {"RewardedLoaded", [](AdsManager& m) { m.HandleRewardedAdLoaded(); },
     "HandleRewardedAdLoaded event received"},
    {"RewardedFailedToLoad", [](AdsManager& m) { m.HandleRewardedAdFailedToLoad("none"); },
     "HandleRewardedAdFailedToLoad event received with message: none"},
    {"RewardedOpening", [](AdsManager& m) { m.HandleRewardedAdOpening(); },
     "HandleRewardedAdOpening event received"},
    {"RewardedFailedToShow", [](AdsManager& m) { m.HandleRewardedAdFailedToShow("busy"); },
     "HandleRewardedAdFailedToShow event received with message: busy"},
    {"RewardedClosed", [](AdsManager& m) { m.HandleRewardedAdClosed(); },
     "HandleRewardedAdClosed event received"},
    {"RewardWhole", [](AdsManager& m) { m.HandleUserEarnedReward(10, "coins"); },
     "HandleRewardedAdRewarded event received for 10 coins"},
    {"RewardFraction", [](AdsManager& m) { m.HandleUserEarnedReward(2.5, "stars"); },
     "HandleRewardedAdRewarded event received for 2.5 stars"},
};

// Names each test after its row, as in Ads/HandlerLines.WriteTheirLine/BannerLoaded. The framework
// accepts only unique names made of letters, digits and underscores, which limits what a row may
// be called.
INSTANTIATE_TEST_SUITE_P(Ads, HandlerLines, ::testing::ValuesIn(kHandlerCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Here the message comes from a real refused load, whereas the table above supplies its messages
// by hand.
TEST_F(AdsFixture, TheNetworksOwnFailureMessageReachesTheLog) {
    SettledController(false, false);
    EXPECT_TRUE(log->Contains("HandleInterstitialFailedToLoad event received with message: No fill: test "
                              "network A has no advert to give"));
}

TEST_F(AdsFixture, NoRewardedHandlerIsAttachedToAnyAdvert) {
    AdsManager* m = SettledController(true, true);
    m->RequestBanner();
    // Generic because the interstitial and the banner are different types that have the same five
    // event fields.
    auto names = [](const auto& a) {
        std::vector<std::string> all;
        // The braces need pointers of one type. failedToLoad carries a message, so its type
        // differs and it gets a loop of its own.
        for (auto* list : {&a.loaded, &a.opened, &a.closed, &a.leftApplication})
            for (auto& n : list->ListenerNames())
                all.push_back(n);
        for (auto& n : a.failedToLoad.ListenerNames())
            all.push_back(n);
        return all;
    };
    for (const auto& n : names(*m->interstitial))
        EXPECT_EQ(n.find("Rewarded"), std::string::npos) << n;
    for (const auto& n : names(*m->bannerView))
        EXPECT_EQ(n.find("Rewarded"), std::string::npos) << n;
    // One listener for each of the five events. The count also keeps the loops above honest, since
    // they would pass on an advert with no listeners at all.
    EXPECT_EQ(names(*m->interstitial).size(), 5u);
    EXPECT_EQ(names(*m->bannerView).size(), 5u);
}

} // namespace
