/*
 * Two networks are started in turn, network B in Awake and network A in Start, which also sends
 * the first interstitial request. From then on the interstitial goes round a cycle:
 * RequestInterstitial replaces the object and attaches the handlers, a failed load leaves a due
 * time in retryAt_, Update sends the next request when that time has come, and closing a shown
 * advert asks for another at once. The show methods look at what is ready at that moment and do
 * not wait for a load. CreateAdRequest turns the settings into the request that both the
 * interstitial and the banner send.
 */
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

// The setting is looked up at each call and not kept here, so a request built later picks up
// whatever the setting holds by then.
std::string AdsManager::Account::Value() const {
    return Engine::Settings::Get(key, testValue);
}

// Registration decides only which controller callers reach. A later copy still runs the rest of
// this method, and its own Start, so whatever must happen once has to test IsRegistered itself.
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
    // Only the local gameId takes the fallback; the AdsGameId member stays empty. The warning
    // shows which setting was used and its value.
    if (gameId.empty()) {
        gameId = NetworkBGameId.Value();
        Debug::LogWarning("AdsManager: AdsGameId is not set on '" + gameObject()->name +
                          "'; using the setting " + NetworkBGameId.key + " ('" + gameId + "')");
    }
    Engine::AdNetworkB::Initialize(gameId);
}

// Network A is initialized before RequestInterstitial, because that call starts loading straight
// away.
void AdsManager::Start() {
    Engine::AdNetworkA::SetIosPauseInBackground(true);
    Engine::AdNetworkA::Initialize(NetworkAAppId.Value());
    RequestInterstitial();
}

void AdsManager::Update() {
    // A negative retryAt_ means no retry is waiting. The small tolerance lets a frame count as due
    // when rounding leaves its clock a hair short: with a retry due at 105, a clock of
    // 104.9999999999 already passes.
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

// With neither network ready this shows nothing and starts no request; the next interstitial comes
// from the close handler or from a waiting retry.
void AdsManager::ShowInterstitialMediation() {
    // Both states are read before network A is asked to show, so the fallback goes by network B's
    // state on entry. If network A has one loaded but Show returns false, network B is asked only
    // if it was ready here.
    const bool bReady = Engine::AdNetworkB::IsReady();
    const bool aLoaded = interstitial && interstitial->IsLoaded();
    // Both ready: network A's, because it is used up by showing and then replaced, while network B's
    // stays ready for the moments that ask for network B only.
    // A refusal to show (another advert is on screen) counts as not loaded: network B is asked instead.
    if (aLoaded && interstitial->Show()) {
        Debug::Log("SHOW AD XXX");
    } else if (bReady) {
        Engine::AdNetworkB::Show();
    }
    Debug::Log("fff");
}

void AdsManager::ShowNetworkBInterstitial() {
    if (Engine::AdNetworkB::IsReady()) Engine::AdNetworkB::Show();
}

// Network B steps in here only when network A has nothing loaded. The new request is for a later
// moment: this call does not wait for it, so network B fills the present one.
void AdsManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    RequestInterstitial();
    if (Engine::AdNetworkB::IsReady()) Engine::AdNetworkB::Show();
}

// The previous interstitial is destroyed whatever state it is in, so calling this during a load
// starts that load over. Clearing retryAt_ matters for the same reason: left set, it would come
// due in Update and throw away the interstitial requested here. The retry delay is left alone, so
// it keeps growing until a load succeeds.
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
    // Loading comes last, once the handlers are attached, so that an outcome reported during the
    // call itself would still be heard.
    interstitial->Load(CreateAdRequest());
}

// This has the full effect of RequestInterstitial: an interstitial that is already loaded is
// dropped too.
void AdsManager::LoadInterstitial() {
    RequestInterstitial();
}

// A second call replaces the banner. Unlike the interstitial, a banner that fails to load is not
// tried again, since its failure handler only logs; another one takes another call.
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

namespace {

// The non-empty items of a comma-separated list, blanks around each trimmed.
std::vector<std::string> ListOf(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // Blanks inside an item stay. The text " a b , ,c" gives "a b" and "c": the first item is
        // cut from position 1 to 3, and the middle one has no first non-blank and is skipped.
        const size_t first = item.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        items.push_back(item.substr(first, item.find_last_not_of(" \t") - first + 1));
    }
    return items;
}

// True only for three numbers joined by dashes with nothing but white space after them, and only
// if the date itself is valid. "2015-06-01" and "2015-6-1" both read as 2015, 6, 1; "2015/06/01"
// fails on the dashes, and "2015-06-01x" fails because one more character can be read.
bool ParseDate(const std::string& text, Engine::AdDate& date) {
    int y = 0, m = 0, d = 0;
    char dash1 = 0, dash2 = 0, rest = 0;
    std::istringstream in(text);
    if (!(in >> y >> dash1 >> m >> dash2 >> d) || dash1 != '-' || dash2 != '-' || (in >> rest)) return false;
    // The date is written before it is checked, so a caller may use it only when the result is
    // true.
    date = {y, m, d};
    return date.IsValid();
}

} // namespace

// A setting that cannot be understood costs only its own field: a warning is logged and the rest
// of the request is still built.
Engine::AdRequest AdsManager::CreateAdRequest() const {
    Engine::AdRequest::Builder b;
    if (kTestBuild)
        for (const std::string& device : ListOf(RequestTestDevices.Value()))
            b.AddTestDevice(device);
    for (const std::string& keyword : ListOf(RequestKeywords.Value()))
        b.AddKeyword(keyword);

    const std::string gender = RequestGender.Value();
    // The match is exact, capitals included, so "Male" ends in the warning and sends no gender.
    if (gender == "male")
        b.SetGender(Engine::AdGender::Male);
    else if (gender == "female")
        b.SetGender(Engine::AdGender::Female);
    else if (gender == "unknown")
        b.SetGender(Engine::AdGender::Unknown);
    else if (!gender.empty())
        Debug::LogWarning(std::string("AdsManager: ") + RequestGender.key + " '" + gender +
                          "' is none of male, female, unknown; no gender is sent");

    const std::string birthday = RequestBirthday.Value();
    Engine::AdDate date;
    if (!birthday.empty()) {
        if (ParseDate(birthday, date))
            b.SetBirthday(date);
        else
            Debug::LogWarning(std::string("AdsManager: ") + RequestBirthday.key + " '" + birthday +
                              "' is no date (YYYY-MM-DD); no birthday is sent");
    }

    // Anything but a plain "false" keeps the child-directed tag: the safe side for a children's game.
    const std::string childDirected = RequestChildDirected.Value();
    if (childDirected != "true" && childDirected != "false")
        Debug::LogWarning(std::string("AdsManager: ") + RequestChildDirected.key + " '" + childDirected +
                          "' is neither true nor false; requests stay child-directed");
    // "False" or an empty value gives true here as well, after the warning above.
    b.TagForChildDirectedTreatment(childDirected != "false");

    if (const std::string colour = RequestBackground.Value(); !colour.empty()) b.AddExtra("color_bg", colour);
    return b.Build();
}

void AdsManager::ShowRewardedAd() {}

void AdsManager::HandleAdLoaded() {
    Debug::Log("HandleAdLoaded event received");
}

// The logged text says HandleFailedToReceiveAd, so a search of the log for a banner failure has to
// use that name.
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
    // A success ends the run of failures, so the next failed load waits 5 s again however long the
    // last wait was.
    nextRetryDelay_ = kFirstRetrySeconds;
    retryAt_ = -1;
}

// The failed object stays in interstitial until the retry, or another request, replaces it.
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
    // The wait counts from the moment of the failure, not from when the request was sent.
    retryAt_ = world().time().realtime + nextRetryDelay_;
    std::ostringstream text;
    text << "AdsManager: network A gave no interstitial; trying again in " << nextRetryDelay_ << " s";
    Debug::Log(text.str());
    // Doubled after use, so the first wait is the full starting value. The waits run 5, 10, 20, 40
    // and then 60, because 80 is cut to the limit, and they stay at 60 until a load succeeds.
    nextRetryDelay_ = std::min(nextRetryDelay_ * 2, kLongestRetrySeconds);
}
