#pragma once
// The two test advert networks' side of the world: whether each is set up and has adverts to give,
// the network-A loads under way, the advert card on screen and the record of adverts shown.
//
// Readiness starts from the build settings "ads.a.ready" and "ads.b.ready" (both on by default, so a
// player sees where adverts go) and can be switched at run time (the driver's `ad-ready`). A load
// answers at the start of the next frame, as a real network answers a little later; whether it
// succeeds is decided then, so a switch made in between counts.
//
// While a card is up the game behind it stands still: scaled time is held at 0 from the card's opening
// to its closing, then the time scale the game had (or last asked for while the card was up: a restart
// pressed just before the advert) comes back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace Engine {

class AdInterstitial;
class AdTestCard;

class AdSystem : public WorldSystem {
public:
    static constexpr const char* kReadyASetting = "ads.a.ready";
    static constexpr const char* kReadyBSetting = "ads.b.ready";

    AdSystem();
    // The world's advert side, added on first use.
    static AdSystem& Of(World& world);

    void OnFrameBegin(World& world) override;
    void OnFrameEnd(World& world) override;

    // ---- network A
    bool InitializeA(const std::string& appId);
    bool IsAInitialized() const { return aInitialized_; }
    const std::string& AApplicationId() const { return aAppId_; }
    void SetAPauseInBackgroundOnIos(bool pause) { aPauseOnIos_ = pause; }
    bool APauseInBackgroundOnIos() const { return aPauseOnIos_; }
    bool IsAReady() const { return aReady_; }
    // Why a network-A load for `adUnitId` fails now, or empty when it succeeds.
    std::string LoadFailure(const std::string& adUnitId) const;
    // From now on: loads under way and later ones succeed or fail by it, and the interstitials waiting
    // to be shown (or waiting after a failed load) are loaded at once, or stop being loaded.
    void SetAReady(bool ready);
    // Runs `finish` at the start of the next frame (a load's answer). `owner` going away cancels it.
    void QueueAnswer(std::weak_ptr<void> owner, std::function<void()> finish);
    // Interstitials that have asked for a load, so a readiness switch reaches them.
    void Track(const std::shared_ptr<AdInterstitial>& interstitial);

    // ---- network B
    bool InitializeB(const std::string& gameId);
    bool IsBInitialized() const { return bInitialized_; }
    const std::string& BGameId() const { return bGameId_; }
    bool IsBReadySetting() const { return bReady_; }
    void SetBReady(bool ready) { bReady_ = ready; }

    // ---- what is on screen, and what was shown
    // The card being shown, or null.
    AdTestCard* Card() const;
    // Putting a card up holds scaled time at 0; taking it down (null) gives the held time scale back.
    void SetCard(AdTestCard* card);
    bool HoldsTime() const { return holdingTime_; }
    // The time scale that comes back when the card closes.
    double HeldTimeScale() const { return heldTimeScale_; }
    // Kept for the automation driver while one is attached (on by default for tests), at most
    // kMaxShown of them, the newest.
    static constexpr size_t kMaxShown = 1000;
    void SetRecording(bool on) { recording_ = on; }
    void RecordShown(const std::string& network);
    // Networks ("A", "B") of the adverts shown since the last call, oldest first.
    std::vector<std::string> TakeShown();
    // Adverts left out of the record for the cap since the last call.
    size_t TakeDroppedShown() { return std::exchange(droppedShown_, 0); }
    const std::vector<std::string>& ShownSinceTake() const { return shown_; }

    // Runs a network callback: an error inside it becomes one log line instead of leaving the frame.
    static void Deliver(const char* what, const std::function<void()>& fn);

private:
    void KeepTimeHeld(World& world);
    void ReleaseTime(World& world);

    struct Answer {
        std::weak_ptr<void> owner;
        uint64_t frame; // asked in this frame; answered in a later one
        std::function<void()> finish;
    };

    bool aInitialized_ = false;
    std::string aAppId_;
    bool aPauseOnIos_ = false;
    bool aReady_ = true;
    std::vector<Answer> answers_;
    std::vector<std::weak_ptr<AdInterstitial>> tracked_;

    bool bInitialized_ = false;
    std::string bGameId_;
    bool bReady_ = true;

    Ref<AdTestCard> card_;
    bool holdingTime_ = false;
    double heldTimeScale_ = 1;
    std::vector<std::string> shown_;
    bool recording_ = true;
    size_t droppedShown_ = 0;
    World* world_ = nullptr;
};

} // namespace Engine
