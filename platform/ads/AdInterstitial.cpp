/*
 * Takes an interstitial from load to shown to closed, raising an event at each step. Load queues a
 * question with the advert system, Answer settles it, Show trades the loaded state for a test
 * card, and the card calls back when it closes. A switch of the network's readiness can also
 * settle or undo a load from outside, and serial_ keeps the two routes from both reporting.
 */
#include "platform/ads/AdInterstitial.h"

#include "platform/ads/AdSystem.h"
#include "platform/ads/AdTestCard.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace Engine {

std::shared_ptr<AdInterstitial> AdInterstitial::Create(const std::string& adUnitId) {
    return std::shared_ptr<AdInterstitial>(new AdInterstitial(adUnitId));
}

void AdInterstitial::Load(const AdRequest& request) {
    if (destroyed_) {
        Debug::LogWarning("Network A: the interstitial for '" + adUnitId_ +
                          "' was destroyed; it is not loaded");
        return;
    }
    World* world = World::Current();
    if (!world) {
        Debug::LogError("Network A: no world is running; the interstitial for '" + adUnitId_ +
                        "' is not loaded");
        return;
    }
    lastRequest_ = request;
    ++loadCount_;
    // Loading again drops an advert already held, so Show refuses until the new answer arrives.
    loaded_ = false;
    loading_ = true;
    const unsigned serial = ++serial_;
    AdSystem& ads = AdSystem::Of(*world);
    // Tracked so that later readiness switches reach this object; before its first load it hears
    // of none.
    ads.Track(shared_from_this());
    std::weak_ptr<AdInterstitial> weak = weak_from_this();
    ads.QueueAnswer(weak, [weak, serial, &ads] {
        if (auto self = weak.lock()) self->Answer(serial, ads);
    });
}

void AdInterstitial::Answer(unsigned serial, AdSystem& ads) {
    // Only the newest load may answer: after two loads in one frame, the answer carrying serial 1
    // finds serial_ at 2 and returns, and the second one reports.
    if (destroyed_ || serial != serial_ || !loading_) return;
    loading_ = false;
    const std::string failure = ads.LoadFailure(adUnitId_);
    auto keep = shared_from_this(); // a handler may drop the last owner
    if (failure.empty()) {
        loaded_ = true;
        AdSystem::Deliver("interstitial loaded", [&] { loaded.Invoke(); });
    } else {
        AdSystem::Deliver("interstitial failed to load", [&] { failedToLoad.Invoke(failure); });
    }
}

void AdInterstitial::NetworkReadinessChanged(bool ready) {
    if (destroyed_ || showing_ || loadCount_ == 0) return;
    if (!ready) {
        loaded_ = false; // what it held expired; a load under way fails when it answers
        return;
    }
    if (loaded_) return;
    // Turning ready completes a load under way early. Raising the serial makes its queued answer
    // stale, so `loaded` is not raised twice for one load.
    loading_ = false;
    loaded_ = true;
    ++serial_;
    auto keep = shared_from_this();
    AdSystem::Deliver("interstitial loaded", [&] { loaded.Invoke(); });
}

bool AdInterstitial::Show() {
    if (destroyed_) {
        Debug::LogWarning("Network A: the interstitial for '" + adUnitId_ +
                          "' was destroyed; nothing is shown");
        return false;
    }
    if (!loaded_) {
        Debug::LogWarning("Network A: the interstitial for '" + adUnitId_ +
                          "' is not loaded; nothing is shown");
        return false;
    }
    World* world = World::Current();
    if (!world) {
        Debug::LogError("Network A: no world is running; nothing is shown");
        return false;
    }
    std::weak_ptr<AdInterstitial> weak = weak_from_this();
    // The card gets a weak pointer and does not keep the interstitial alive; if it is gone,
    // closing the card does nothing here.
    AdTestCard* card = AdTestCard::Open(*world, "A", [weak] {
        if (auto self = weak.lock()) self->CardClosed();
    });
    if (!card) return false; // another advert is on screen; this one stays loaded for later
    // State changes before the event, so an `opened` handler already sees the advert as showing
    // and no longer loaded.
    loaded_ = false;
    showing_ = true;
    auto keep = shared_from_this();
    AdSystem::Deliver("interstitial opened", [&] { opened.Invoke(); });
    return true;
}

void AdInterstitial::CardClosed() {
    if (!showing_) return;
    showing_ = false;
    // Destroy leaves showing_ set while the card is up; closing it then clears the flag without
    // raising `closed`.
    if (destroyed_) return;
    auto keep = shared_from_this();
    AdSystem::Deliver("interstitial closed", [&] { closed.Invoke(); });
}

void AdInterstitial::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    loading_ = false;
    ++serial_;
    loaded.RemoveAllListeners();
    failedToLoad.RemoveAllListeners();
    opened.RemoveAllListeners();
    closed.RemoveAllListeners();
    leftApplication.RemoveAllListeners();
}

} // namespace Engine
