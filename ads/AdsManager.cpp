#include "ads/AdsManager.h"

#include <algorithm>
#include <sstream>

#include "platform/ads/AdBanner.h"
#include "platform/ads/AdInterstitial.h"
#include "platform/ads/AdNetworkA.h"
#include "platform/ads/AdNetworkB.h"
#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"

using Engine::Debug;

std::string AdsManager::Account::Value() const {
    return Engine::Settings::Get(key, testValue);
}

void AdsManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
    if (!instance) {
        instance = this;
    } else {
        // A copy from a scene loaded again: callers keep using the first one.
        Debug::Log("AdsManager: a controller is already registered; this one on '" + gameObject()->name +
                   "' stays unregistered");
    }
    std::string gameId = AdsGameId;
    if (gameId.empty()) {
        gameId = NetworkBGameId.Value();
        Debug::LogWarning("AdsManager: AdsGameId is not set on '" + gameObject()->name +
                          "'; using the setting " + NetworkBGameId.key + " ('" + gameId + "')");
    }
    Engine::AdNetworkB::Initialize(gameId);
}

void AdsManager::Start() {
    Engine::AdNetworkA::SetIosPauseInBackground(true);
    Engine::AdNetworkA::Initialize(NetworkAAppId.Value());
    RequestInterstitial();
}

void AdsManager::Update() {
    if (retryAt_ < 0 || world().time().realtime + 1e-9 < retryAt_) return;
    retryAt_ = -1;
    Debug::Log("AdsManager: asking network A for an interstitial again");
    RequestInterstitial();
}

void AdsManager::OnDestroy() {
    // Its adverts go with it; a card already on screen stays until it is closed.
    if (interstitial) interstitial->Destroy();
    if (bannerView) bannerView->Destroy();
}

void AdsManager::ShowInterstitialMediation() {
    const bool bReady = Engine::AdNetworkB::IsReady();
    const bool aLoaded = interstitial && interstitial->IsLoaded();
    // Both ready: network A's, because it is used up by showing and then replaced, while network B's
    // stays ready for the moments that ask for network B only.
    if (aLoaded) {
        interstitial->Show();
        Debug::Log("SHOW AD XXX");
    } else if (bReady) {
        Engine::AdNetworkB::Show();
    }
    Debug::Log("fff");
}

void AdsManager::ShowNetworkBInterstitial() {
    if (Engine::AdNetworkB::IsReady()) Engine::AdNetworkB::Show();
}

void AdsManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    RequestInterstitial();
    if (Engine::AdNetworkB::IsReady()) Engine::AdNetworkB::Show();
}

void AdsManager::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    retryAt_ = -1; // this request replaces any waiting retry
    interstitial = Engine::AdInterstitial::Create(InterstitialUnitId.Value());
    // Bound through a reference, so an event that outlives the controller does nothing.
    auto call = [this](auto op) { return Engine::Bind(this, op); };
    interstitial->loaded.AddListener(call(&AdsManager::HandleInterstitialLoaded), "HandleInterstitialLoaded");
    interstitial->failedToLoad.AddListener(call(&AdsManager::HandleInterstitialFailedToLoad),
                                           "HandleInterstitialFailedToLoad");
    interstitial->opened.AddListener(call(&AdsManager::HandleInterstitialOpened), "HandleInterstitialOpened");
    interstitial->closed.AddListener(call(&AdsManager::HandleInterstitialClosed), "HandleInterstitialClosed");
    interstitial->leftApplication.AddListener(call(&AdsManager::HandleInterstitialLeftApplication),
                                              "HandleInterstitialLeftApplication");
    interstitial->Load(CreateAdRequest());
}

void AdsManager::LoadInterstitial() {
    RequestInterstitial();
}

void AdsManager::RequestBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView =
        Engine::AdBanner::Create(BannerUnitId.Value(), Engine::AdSize::Banner(), Engine::AdPosition::Top);
    // Bound through a reference, so an event that outlives the controller does nothing.
    auto call = [this](auto op) { return Engine::Bind(this, op); };
    bannerView->loaded.AddListener(call(&AdsManager::HandleAdLoaded), "HandleAdLoaded");
    bannerView->failedToLoad.AddListener(call(&AdsManager::HandleAdFailedToLoad), "HandleAdFailedToLoad");
    bannerView->opened.AddListener(call(&AdsManager::HandleAdOpened), "HandleAdOpened");
    bannerView->closed.AddListener(call(&AdsManager::HandleAdClosed), "HandleAdClosed");
    bannerView->leftApplication.AddListener(call(&AdsManager::HandleAdLeftApplication),
                                            "HandleAdLeftApplication");
    bannerView->Load(CreateAdRequest());
}

Engine::AdRequest AdsManager::CreateAdRequest() const {
    return Engine::AdRequest::Builder()
        .AddTestDevice("SIMULATOR")
        .AddTestDevice("0123456789ABCDEF0123456789ABCDEF")
        .AddKeyword("game")
        .SetGender(Engine::AdGender::Male)
        .SetBirthday({1985, 1, 1})
        .TagForChildDirectedTreatment(false)
        .AddExtra("color_bg", "9B30FF")
        .Build();
}

void AdsManager::ShowRewardedAd() {}

void AdsManager::HandleAdLoaded() {
    Debug::Log("HandleAdLoaded event received");
}

void AdsManager::HandleAdFailedToLoad(const std::string& message) {
    Debug::LogWarning("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleAdOpened() {
    Debug::Log("HandleAdOpened event received");
}

void AdsManager::HandleAdClosed() {
    Debug::Log("HandleAdClosed event received");
}

void AdsManager::HandleAdLeftApplication() {
    Debug::Log("HandleAdLeftApplication event received");
}

void AdsManager::HandleInterstitialLoaded() {
    Debug::Log("HandleInterstitialLoaded event received");
    nextRetryDelay_ = kFirstRetrySeconds;
    retryAt_ = -1;
}

void AdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
    Debug::LogWarning("HandleInterstitialFailedToLoad event received with message: " + message);
    ScheduleRetry();
}

void AdsManager::HandleInterstitialOpened() {
    Debug::Log("HandleInterstitialOpened event received");
}

void AdsManager::HandleInterstitialClosed() {
    Debug::Log("HandleInterstitialClosed event received");
    // The shown one is used up: have the next one ready for the next moment.
    if (IsRegistered()) RequestInterstitial();
}

void AdsManager::HandleInterstitialLeftApplication() {
    Debug::Log("HandleInterstitialLeftApplication event received");
}

void AdsManager::HandleRewardedAdLoaded() {
    Debug::Log("HandleRewardedAdLoaded event received");
}

void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    Debug::LogWarning("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardedAdOpening() {
    Debug::Log("HandleRewardedAdOpening event received");
}

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    Debug::LogWarning("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdsManager::HandleRewardedAdClosed() {
    Debug::Log("HandleRewardedAdClosed event received");
}

void AdsManager::HandleUserEarnedReward(double amount, const std::string& type) {
    std::ostringstream text;
    text << "HandleRewardedAdRewarded event received for " << amount << " " << type;
    Debug::Log(text.str());
}

void AdsManager::ScheduleRetry() {
    // Only the registered controller is reached by callers; a later copy does not keep asking.
    if (!IsRegistered()) return;
    retryAt_ = world().time().realtime + nextRetryDelay_;
    std::ostringstream text;
    text << "AdsManager: network A gave no interstitial; trying again in " << nextRetryDelay_ << " s";
    Debug::Log(text.str());
    nextRetryDelay_ = std::min(nextRetryDelay_ * 2, kLongestRetrySeconds);
}
