// Which network serves each advert moment.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ads/AdNetworkB.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Lines = std::vector<std::string>;
using Networks = std::vector<std::string>;

// Matches a whole captured line, not a part of one, so a line with extra text around "SHOW AD XXX"
// does not count as found.
bool Has(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The state of both networks before the call and what the call must do. An empty shown list means
// no advert at all, and showAdLine is true just for the rows where network A serves.
struct MediationCase {
    const char* name;
    bool bReady;
    bool aLoaded;
    Networks shown;
    bool showAdLine;
};
// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const MediationCase& c, std::ostream* os) {
    *os << c.name;
}

class MediationTable : public AdsFixture, public ::testing::WithParamInterface<MediationCase> {};

TEST_P(MediationTable, ShowsTheNetworkWithAnAdvertAndEndsWithFff) {
    const MediationCase& c = GetParam();
    // The struct lists bReady before aLoaded, while SettledController takes network A's state
    // first. Both are bools, so a swapped pair would still compile.
    AdsManager* m = SettledController(c.aLoaded, c.bReady);
    ASSERT_EQ(m->interstitial->IsLoaded(), c.aLoaded);
    // Drops the lines logged during set-up, so that the ones taken after the call belong to the
    // call alone.
    TakeLines();

    m->ShowInterstitialMediation();

    Lines lines = TakeLines();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Has(lines, "SHOW AD XXX"), c.showAdLine);
    // This has to stop the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "fff");
    EXPECT_EQ(CardsOnScreen(), c.shown.empty() ? 0 : 1);
}

// The last row fixes the priority: with both networks able to serve, A is shown and B is left
// alone. The lambda turns the name field into the test's suffix, so names must be unique and hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(Ads, MediationTable,
                         ::testing::Values(MediationCase{"OnlyBReady", true, false, {"B"}, false},
                                           MediationCase{"OnlyALoaded", false, true, {"A"}, true},
                                           MediationCase{"Neither", false, false, {}, false},
                                           MediationCase{"BothServeA", true, true, {"A"}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsFixture, AnInterstitialThatRefusesToShowIsNotReportedShown) {
    AdsManager* m = SettledController(true, true);
    // Network B is called directly, past the controller, so the screen is taken while the
    // controller's own interstitial is still loaded and unused.
    ASSERT_TRUE(Engine::AdNetworkB::Show()); // a card is on screen already: network A's refuses
    TakeLines();
    m->ShowInterstitialMediation();
    Lines lines = TakeLines();
    EXPECT_FALSE(Has(lines, "SHOW AD XXX"));
    EXPECT_TRUE(m->interstitial->IsLoaded()) << "kept for the next moment";
    EXPECT_EQ(CardsOnScreen(), 1);
}

// With both networks empty this is the moment a new request would be most tempting. The same
// interstitial with a load count of 1 shows that the single load from set-up was not repeated.
TEST_F(AdsFixture, MediationNeverAsksNetworkAForANewInterstitial) {
    AdsManager* m = SettledController(false, false);
    auto before = m->interstitial;
    m->ShowInterstitialMediation();
    // Gives a request put off to the next frame the time to appear.
    Frames(1);
    EXPECT_EQ(m->interstitial, before);
    EXPECT_EQ(before->LoadCount(), 1);
}

TEST_F(AdsFixture, EveryMediationCallEndsWithFffEvenWhenAnAdvertIsAlreadyUp) {
    AdsManager* m = SettledController(true, true);
    m->ShowInterstitialMediation(); // A's card is up now
    for (int call = 0; call < 3; ++call) {
        // Cleared on every pass, so back() is the last line of this call and not one left from the
        // call before.
        TakeLines();
        m->ShowInterstitialMediation();
        Lines lines = TakeLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "fff") << "call " << call;
    }
    // Shown() is read once, after all four calls, so the single "A" covers the first call and the
    // three refused ones.
    EXPECT_EQ(Shown(), Networks{"A"}) << "a card on screen is never stacked with another";
    EXPECT_EQ(CardsOnScreen(), 1);
}

TEST_F(AdsFixture, OnlyAThenLaterMomentsGetANewAOrFallBackToB) {
    AdsManager* m = SettledController(true, false);
    m->ShowInterstitialMediation();
    // Reading Shown() also empties it: the next check expects nothing although A was shown just
    // before.
    EXPECT_EQ(Shown(), Networks{"A"});

    // While it is up, a second moment has nothing to show (A is used up, B not ready).
    m->ShowInterstitialMediation();
    EXPECT_TRUE(Shown().empty());

    // Network A runs dry: the closed card's replacement fails, so B serves once it is ready.
    ads().SetAReady(false);
    ads().Card()->Close();
    Frames(1);
    EXPECT_FALSE(m->interstitial->IsLoaded());
    m->ShowInterstitialMediation();
    EXPECT_TRUE(Shown().empty());
    ads().SetBReady(true);
    m->ShowInterstitialMediation();
    EXPECT_EQ(Shown(), Networks{"B"});
}

// Network A's state is not a field here, because the test loads A for both rows.
struct NetworkBOnlyCase {
    const char* name;
    bool bReady;
    Networks shown;
};
void PrintTo(const NetworkBOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class NetworkBOnly : public AdsFixture, public ::testing::WithParamInterface<NetworkBOnlyCase> {};

// B not being ready must lead to no advert, not to a fall back on the loaded A.
TEST_P(NetworkBOnly, NeverShowsNetworkAEvenWhenItIsLoaded) {
    AdsManager* m = SettledController(true, GetParam().bReady);
    ASSERT_TRUE(m->interstitial->IsLoaded());
    m->ShowNetworkBInterstitial();
    EXPECT_EQ(Shown(), GetParam().shown);
    EXPECT_TRUE(m->interstitial->IsLoaded()) << "network A's interstitial is kept for its own moments";
    EXPECT_FALSE(log->Contains("SHOW AD XXX"));
}

INSTANTIATE_TEST_SUITE_P(Ads, NetworkBOnly,
                         ::testing::Values(NetworkBOnlyCase{"BReady", true, {"B"}},
                                           NetworkBOnlyCase{"BNotReady", false, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

// Here aLoaded comes before bReady, the reverse of MediationCase, so rows cannot be copied between
// the two tables unchanged.
struct ShowInterstitialCase {
    const char* name;
    bool aLoaded, bReady;
    Networks shown;
    bool newRequest;
};
void PrintTo(const ShowInterstitialCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowInterstitialTable : public AdsFixture,
                              public ::testing::WithParamInterface<ShowInterstitialCase> {};

TEST_P(ShowInterstitialTable, PrefersALoadedAElseRequestsANewOneAndTriesB) {
    const ShowInterstitialCase& c = GetParam();
    AdsManager* m = SettledController(c.aLoaded, c.bReady);
    // Kept from before the call, since a new request shows up as a different interstitial object
    // in the controller.
    auto before = m->interstitial;
    m->ShowInterstitial();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(m->interstitial != before, c.newRequest);
    if (c.newRequest) {
        EXPECT_EQ(m->interstitial->LoadCount(), 1);
    }
}

// In the OnlyB row a new A is requested and B is shown by the same call. No frame runs in between,
// so the new A cannot have been answered yet.
INSTANTIATE_TEST_SUITE_P(Ads, ShowInterstitialTable,
                         ::testing::Values(ShowInterstitialCase{"ALoaded", true, true, {"A"}, false},
                                           ShowInterstitialCase{"OnlyB", false, true, {"B"}, true},
                                           ShowInterstitialCase{"Neither", false, false, {}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsFixture, ShowRewardedAdShowsAndRequestsNothing) {
    AdsManager* m = SettledController(true, true);
    // Both networks could serve at this point, so an empty Shown() comes from the call itself and
    // not from a lack of adverts.
    auto before = m->interstitial;
    m->ShowRewardedAd();
    Frames(1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(m->interstitial, before);
}

} // namespace
