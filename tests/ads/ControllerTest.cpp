// The controller's set-up, its requests and the copies a reloaded scene brings.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ads/AdBanner.h"
#include "platform/ads/AdNetworkA.h"
#include "platform/ads/AdNetworkB.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Engine::AdDate;
using Engine::AdGender;
using Engine::AdRequest;

// A game for children: tagged child-directed, nothing said about the player.
void ExpectTheGameRequest(const AdRequest& r) {
    EXPECT_EQ(r.TestDevices(), (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.Keywords(), std::vector<std::string>{"game"});
    EXPECT_FALSE(r.Gender().has_value());
    EXPECT_FALSE(r.Birthday().has_value());
    EXPECT_EQ(r.ChildDirected(), std::optional<bool>(true));
    EXPECT_EQ(r.Extras(), (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
}

// No frame is stepped in this test, so whatever is found done was done by creation alone.
TEST_F(AdsFixture, CreationRegistersSurvivesAndSetsUpNetworkBOnly) {
    AdsManager* m = MakeController("b-game-42");
    EXPECT_EQ(AdsManager::instance.Get(), m);
    EXPECT_EQ(m->gameObject()->scene(), &world.PersistentScene());
    EXPECT_TRUE(Engine::AdNetworkB::IsInitialized());
    EXPECT_EQ(Engine::AdNetworkB::GameId(), "b-game-42");
    // Network A waits for the controller's first frame.
    EXPECT_FALSE(Engine::AdNetworkA::IsInitialized());
    EXPECT_EQ(m->interstitial, nullptr);
    EXPECT_EQ(m->bannerView, nullptr);
}

TEST_F(AdsFixture, FirstFrameSetsUpNetworkAAndRequestsExactlyOneInterstitial) {
    AdsManager* m = MakeController();
    Frames(1);
    EXPECT_TRUE(Engine::AdNetworkA::IosPauseInBackground());
    EXPECT_TRUE(Engine::AdNetworkA::IsInitialized());
    EXPECT_EQ(Engine::AdNetworkA::ApplicationId(), AdsManager::NetworkAAppId.testValue);
    ASSERT_NE(m->interstitial, nullptr);
    // A second owner of the advert, so the later checks compare against this very object even if
    // the controller has put another in its place.
    auto first = m->interstitial;
    EXPECT_EQ(first->AdUnitId(), AdsManager::InterstitialUnitId.testValue);
    EXPECT_TRUE(first->IsLoading());
    // Stops the test here when no request was made, because the next line dereferences the
    // optional.
    ASSERT_TRUE(first->LastRequest().has_value());
    ExpectTheGameRequest(*first->LastRequest());

    Frames(1);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_TRUE(log->Contains("HandleInterstitialLoaded event received"));
    // Two more seconds at 60 frames a second. A load count still at 1 shows that an advert already
    // loaded is not requested again.
    Frames(120);
    EXPECT_EQ(m->interstitial, first);
    EXPECT_EQ(first->LoadCount(), 1);
    EXPECT_EQ(m->bannerView, nullptr) << "nothing asks for a banner";
}

// No frame has run, so network A is not set up yet: building a request does not depend on it.
TEST_F(AdsFixture, CreateAdRequestCarriesTheGameValues) {
    AdsManager* m = MakeController();
    ExpectTheGameRequest(m->CreateAdRequest());
}

TEST_F(AdsFixture, EachRequestValueIsASettingAndABadOneFallsBackToTheSafeSide) {
    struct Case {
        const char* key;
        const char* value;
        std::function<void(const AdRequest&)> check;
        const char* logged; // "" when nothing is logged
    };
    // Each row sets one key. Of the two bad birthdays, 2001-02-30 has the right shape but is no
    // calendar day, while 14.7.2001 has the wrong shape; both must leave the birthday unset. For
    // childDirected, "no" is not taken as false: a value that cannot be read keeps the tag on.
    const Case cases[] = {
        {"ads.a.gender", "female", [](const AdRequest& r) { EXPECT_EQ(r.Gender(), AdGender::Female); }, ""},
        {"ads.a.gender", "male", [](const AdRequest& r) { EXPECT_EQ(r.Gender(), AdGender::Male); }, ""},
        {"ads.a.gender", "robot", [](const AdRequest& r) { EXPECT_FALSE(r.Gender().has_value()); },
         "no gender is sent"},
        {"ads.a.birthday", "2001-07-14",
         [](const AdRequest& r) {
             EXPECT_EQ(r.Birthday(), (AdDate{2001, 7, 14}));
         },
         ""},
        {"ads.a.birthday", "2001-02-30", [](const AdRequest& r) { EXPECT_FALSE(r.Birthday().has_value()); },
         "no birthday is sent"},
        {"ads.a.birthday", "14.7.2001", [](const AdRequest& r) { EXPECT_FALSE(r.Birthday().has_value()); },
         "no birthday is sent"},
        {"ads.a.childDirected", "false",
         [](const AdRequest& r) { EXPECT_EQ(r.ChildDirected(), std::optional<bool>(false)); }, ""},
        {"ads.a.childDirected", "no",
         [](const AdRequest& r) { EXPECT_EQ(r.ChildDirected(), std::optional<bool>(true)); },
         "requests stay child-directed"},
        {"ads.a.keywords", " puzzle , kids ,,",
         [](const AdRequest& r) {
             // The text is split at commas, the blanks around each piece are trimmed and the empty
             // pieces after "kids" are dropped, which leaves two keywords.
             EXPECT_EQ(r.Keywords(), (std::vector<std::string>{"puzzle", "kids"}));
         },
         ""},
        {"ads.a.colorBg", "", [](const AdRequest& r) { EXPECT_TRUE(r.Extras().empty()); }, ""},
        {"ads.a.testDevices", "PHONE-1",
         [](const AdRequest& r) { EXPECT_EQ(r.TestDevices(), std::vector<std::string>{"PHONE-1"}); }, ""},
    };
    // One controller serves all the rows, because CreateAdRequest reads the settings at each call.
    AdsManager* m = MakeController();
    for (const Case& c : cases) {
        // Without this a row would also see the keys of the rows before it, such as a gender left
        // over in a birthday case.
        Engine::Settings::Clear();
        Engine::Settings::Set(c.key, c.value);
        // Drops the lines of set-up and of earlier rows, which would upset both the search for a
        // warning and the count of zero.
        log->Clear();
        // The checks sit in lambdas, so a failure alone would not say which setting was in force;
        // the trace adds it.
        SCOPED_TRACE(std::string(c.key) + " = '" + c.value + "'");
        c.check(m->CreateAdRequest());
        if (*c.logged)
            EXPECT_TRUE(log->Contains(c.logged));
        else
            EXPECT_EQ(log->Count("AdsManager"), 0u) << "nothing to say about a good value";
    }
}

TEST_F(AdsFixture, RequestBannerReplacesAStandardTopBannerAndLoadsIt) {
    // Settling uses up the frames of the first interstitial, so the frame stepped below is the one
    // that answers the banner.
    AdsManager* m = SettledController(true, true);
    m->RequestBanner();
    auto first = m->bannerView;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AdUnitId(), AdsManager::BannerUnitId.testValue);
    EXPECT_EQ(first->Size(), Engine::AdSize::Banner());
    EXPECT_EQ(first->Position(), Engine::AdPosition::Top);
    ASSERT_TRUE(first->LastRequest().has_value());
    ExpectTheGameRequest(*first->LastRequest());
    Frames(1);
    EXPECT_TRUE(first->IsLoaded());
    EXPECT_TRUE(log->Contains("HandleAdLoaded event received"));

    // The second request must destroy the old banner and not merely let go of it. The pointer held
    // in first keeps the object alive long enough to ask.
    m->RequestBanner();
    EXPECT_NE(m->bannerView, first);
    EXPECT_TRUE(first->IsDestroyed());
}

TEST_F(AdsFixture, AccountValuesComeFromTheBuildSettings) {
    // Set before the controller exists, because network B takes its id at creation and network A
    // takes its id in the first frame.
    Engine::Settings::Set("ads.a.appId", "app-from-build");
    Engine::Settings::Set("ads.a.interstitialUnit", "interstitial-from-build");
    Engine::Settings::Set("ads.a.bannerUnit", "banner-from-build");
    Engine::Settings::Set("ads.b.gameId", "game-from-build");
    // The game id reaches network B through the AdsGameId field, so it is passed in explicitly;
    // the fixture's default argument would hide the setting.
    AdsManager* m = MakeController(AdsManager::NetworkBGameId.Value());
    Frames(1);
    m->RequestBanner();
    EXPECT_EQ(Engine::AdNetworkA::ApplicationId(), "app-from-build");
    EXPECT_EQ(m->interstitial->AdUnitId(), "interstitial-from-build");
    EXPECT_EQ(m->bannerView->AdUnitId(), "banner-from-build");
    EXPECT_EQ(Engine::AdNetworkB::GameId(), "game-from-build");
}

TEST_F(AdsFixture, MissingGameIdFallsBackToTheSettingWithAWarning) {
    MakeController("");
    EXPECT_TRUE(log->Contains("AdsGameId is not set"));
    EXPECT_EQ(Engine::AdNetworkB::GameId(), AdsManager::NetworkBGameId.testValue);
    EXPECT_TRUE(Engine::AdNetworkB::IsReady());
}

TEST_F(AdsFixture, AnEmptyApplicationIdLeavesNetworkAOffWithoutCrashing) {
    Engine::Settings::Set("ads.a.appId", "");
    AdsManager* m = MakeController();
    // The first frame makes the request and the second brings the refusal.
    Frames(2);
    EXPECT_TRUE(log->Contains("Network A: no application id was given"));
    // The interstitial object exists even though its network is off, so callers still have
    // something to ask.
    EXPECT_FALSE(m->interstitial->IsLoaded());
    EXPECT_TRUE(
        log->Contains("HandleInterstitialFailedToLoad event received with message: Network A is not set up"));
    // With nothing loaded from network A, mediation turns to network B.
    m->ShowInterstitialMediation();
    EXPECT_TRUE(Shown() == std::vector<std::string>{"B"});
}

// The menu scene is loaded again and lays out a second controller.
class SecondController : public AdsFixture {
protected:
    void SetUp() override {
        // The base set-up resets the process state, so it has to run before scenes are registered
        // and controllers made.
        AdsFixture::SetUp();
        world.RegisterScene("MainMenu",
                            [this](Engine::World&) { MakeController("b-game-menu", "MenuAdsManager"); });
        world.RegisterScene("Gameplay", [](Engine::World& w) { w.CreateGameObject("Level"); });
        world.LoadScene("MainMenu");
        Frames(3);
        // The scene loader discards what MakeController returns, so the controller is picked up
        // through its registration.
        first = AdsManager::instance.Get();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use first and second without checking them for null.
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->interstitial->IsLoaded());
        // The first controller lives in the persistent scene, so it outlasts this load and is
        // still registered when the menu builds another.
        world.LoadScene("Gameplay");
        Frames(1);
        world.LoadScene("MainMenu");
        Frames(3);
        for (AdsManager* m : world.FindObjectsOfType<AdsManager>())
            if (m != first) second = m;
        ASSERT_NE(second, nullptr);
        // Empties the record of shown adverts, so each test counts only its own.
        Shown();
    }
    AdsManager* first = nullptr;
    AdsManager* second = nullptr;
};

TEST_F(SecondController, DoesNotReplaceTheRegisteredOne) {
    EXPECT_EQ(AdsManager::instance.Get(), first);
    EXPECT_EQ(world.FindObjectsOfType<AdsManager>().size(), 2u) << "both survive loads";
    // It set the networks up again and asked for its own interstitial, but callers never reach it.
    ASSERT_NE(second->interstitial, nullptr);
    // Each controller owns its advert; sharing one would let either of them use up or replace the
    // other's.
    EXPECT_NE(second->interstitial, first->interstitial);
    EXPECT_TRUE(first->interstitial->IsLoaded());
}

TEST_F(SecondController, ShowsNoSecondCardBesideTheRegisteredOnesAdvert) {
    // Both controllers have had time to load an advert, so the second call is held back by the
    // card already on screen and not by a lack of adverts.
    AdsManager::instance->ShowInterstitialMediation();
    second->ShowInterstitialMediation();
    EXPECT_EQ(Shown(), std::vector<std::string>{"A"});
    EXPECT_EQ(CardsOnScreen(), 1);
    // Closing the card re-arms only the controller whose advert it was.
    auto secondsOwn = second->interstitial;
    // Closing raises the event on the first controller's advert, to which the second controller
    // must not react.
    ads().Card()->Close();
    EXPECT_EQ(second->interstitial, secondsOwn);
}

TEST_F(SecondController, RemovingItLeavesTheRegisteredOneWorking) {
    auto firstsInterstitial = first->interstitial;
    world.Destroy(second->gameObject());
    Frames(1);
    EXPECT_EQ(world.FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(AdsManager::instance.Get(), first);
    EXPECT_EQ(first->interstitial, firstsInterstitial);
    EXPECT_TRUE(firstsInterstitial->IsLoaded());
    // Both controllers set up network B, so removing one must not switch it off for the other.
    EXPECT_TRUE(Engine::AdNetworkB::IsReady());
    first->ShowInterstitialMediation();
    EXPECT_EQ(Shown(), std::vector<std::string>{"A"});
}

TEST_F(SecondController, ItsFailedLoadsDoNotKeepAskingTheNetwork) {
    ads().SetAReady(false);
    second->RequestInterstitial();
    // Brings the failed answer, the point at which a registered controller would plan its next
    // try.
    Frames(1);
    // A negative due time means that no retry is waiting.
    EXPECT_LT(second->RetryDueAt(), 0) << "only the controller callers reach keeps one ready";
}

} // namespace
