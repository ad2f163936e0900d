#pragma once
// A full-screen advert of network A for one ad unit: load it, ask whether it is loaded, show it once.
// Shown, it is used up; a new one is created for the next advert. Held by shared_ptr so that an
// answer or a card still on screen never reaches a freed one.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/core/Event.h"

namespace Engine {

class AdSystem;

class AdInterstitial : public std::enable_shared_from_this<AdInterstitial> {
public:
    static std::shared_ptr<AdInterstitial> Create(const std::string& adUnitId);

    // Raised on the main thread, in the frame's first phase (loads) or where the card is closed.
    Event loaded;
    StringEvent failedToLoad; // the network's message
    Event opened;
    Event closed;
    Event leftApplication; // the player followed the advert out of the game

    // Answers at the start of the next frame with `loaded` or `failedToLoad`.
    void Load(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // Shows the card when loaded and no other advert is on screen; otherwise logs why not.
    // Returns whether the card opened.
    bool Show();
    // No events after this; a card on screen stays until it is closed.
    void Destroy();

    bool IsDestroyed() const { return destroyed_; }
    bool IsLoading() const { return loading_; }
    bool IsShowing() const { return showing_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    const std::optional<AdRequest>& LastRequest() const { return lastRequest_; }
    int LoadCount() const { return loadCount_; }

private:
    friend class AdSystem;
    explicit AdInterstitial(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

    void Answer(unsigned serial, AdSystem& ads);
    void NetworkReadinessChanged(bool ready);
    void CardClosed();

    std::string adUnitId_;
    std::optional<AdRequest> lastRequest_;
    int loadCount_ = 0;
    unsigned serial_ = 0; // a newer load or a readiness switch makes older answers stale
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

} // namespace Engine
