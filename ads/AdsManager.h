#pragma once
// The persistent advert controller over two networks: network A's interstitial and network B's
// advert. Callers in every scene reach it through `instance` and ask for an advert at their moments;
// the controller shows whichever network has one ready.
//
// It keeps one network-A interstitial ready: after the shown one is closed, and after a failed load
// (again after 5 s, 10 s, 20 s… of real time, at most one try a minute), it asks for a new one, so the
// menu's adverts do not run dry after the first. Real time, because adverts show while the game is
// frozen.
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine {
class AdBanner;
class AdInterstitial;
} // namespace Engine

class AdsManager : public Engine::Component {
public:
    static inline Engine::Ref<AdsManager> instance;

    // Advert accounts are build settings; the defaults are our test accounts.
    struct Account {
        const char* key;
        const char* testValue;
        std::string Value() const;
    };
    static constexpr Account NetworkAAppId{"ads.a.appId", "test-a-app-0001"};
    static constexpr Account InterstitialUnitId{"ads.a.interstitialUnit", "test-a-interstitial-0001"};
    static constexpr Account BannerUnitId{"ads.a.bannerUnit", "test-a-banner-0001"};
    static constexpr Account NetworkBGameId{"ads.b.gameId", "test-b-game-0001"};

    // What network A's requests say, each a setting. The defaults suit a game for children: the
    // request is tagged for child-directed treatment and says nothing about the player (no gender, no
    // birthday); a publisher who knows better sets them. Lists are comma-separated.
    static constexpr Account RequestChildDirected{"ads.a.childDirected", "true"};
    static constexpr Account RequestGender{"ads.a.gender", ""};     // "", "male", "female" or "unknown"
    static constexpr Account RequestBirthday{"ads.a.birthday", ""}; // "" or YYYY-MM-DD
    static constexpr Account RequestKeywords{"ads.a.keywords", "game"};
    static constexpr Account RequestBackground{"ads.a.colorBg", "9B30FF"}; // the "color_bg" extra; "" none
    static constexpr Account RequestTestDevices{"ads.a.testDevices",
                                                "SIMULATOR,0123456789ABCDEF0123456789ABCDEF"};
    // Test devices go out only from a test build; a store build (GAME_STORE_BUILD) never sends them.
#ifdef GAME_STORE_BUILD
    static constexpr bool kTestBuild = false;
#else
    static constexpr bool kTestBuild = true;
#endif

    static constexpr double kFirstRetrySeconds = 5;    // real seconds after the first failed load
    static constexpr double kLongestRetrySeconds = 60; // the wait doubles up to this

    std::string AdsGameId; // designer-set; content fills it from NetworkBGameId

    // The network-A interstitial being loaded or ready; replaced by each RequestInterstitial.
    std::shared_ptr<Engine::AdInterstitial> interstitial;
    // None until RequestBanner runs.
    std::shared_ptr<Engine::AdBanner> bannerView;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Network A's interstitial when it is loaded, else network B's advert when it is ready.
    void ShowInterstitialMediation();
    // Network B's advert when it is ready; never network A's.
    void ShowNetworkBInterstitial();
    // Network A's interstitial when loaded; otherwise a new network-A request and network B's advert.
    void ShowInterstitial();
    void RequestInterstitial();
    void LoadInterstitial();
    void RequestBanner();
    Engine::AdRequest CreateAdRequest() const;
    void ShowRewardedAd();

    // Network-A banner handlers.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Network-A interstitial handlers.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded-advert handlers: the game shows no rewarded adverts, so nothing attaches these.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(double amount, const std::string& type);

    // Real time at which a failed network-A load is tried again; negative when none is waiting.
    double RetryDueAt() const {
        return retryAt_;
    }

private:
    bool IsRegistered() const {
        return instance.Get() == this;
    }
    void ScheduleRetry();

    double retryAt_ = -1;
    double nextRetryDelay_ = kFirstRetrySeconds;
};
