/*
 * Queues network A's load answers, passes readiness switches on to interstitials, and stops game
 * time while a card is up. QueueAnswer stamps an answer with the current frame, and OnFrameBegin
 * runs it through Deliver once the frame count has moved on. SetCard starts and ends the hold on
 * time, which both frame hooks check again. Answer owners and interstitials are held weakly, so
 * neither list keeps one alive.
 */
#include "platform/ads/AdSystem.h"

#include <exception>

#include "platform/ads/AdInterstitial.h"
#include "platform/ads/AdTestCard.h"
#include "platform/core/Debug.h"
#include "platform/core/Settings.h"

namespace Engine {

AdSystem::AdSystem()
    : aReady_(Settings::GetBool(kReadyASetting, true)), bReady_(Settings::GetBool(kReadyBSetting, true)) {}

AdSystem& AdSystem::Of(World& world) {
    AdSystem& ads = world.GetOrAddSystem<AdSystem>();
    // Refreshed on every call, so QueueAnswer and SetCard have a world even before the first
    // OnFrameBegin.
    ads.world_ = &world;
    return ads;
}

void AdSystem::Deliver(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Adverts: a handler of '") + what + "' failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Adverts: a handler of '") + what + "' failed");
    }
}

void AdSystem::OnFrameBegin(World& world) {
    world_ = &world;
    KeepTimeHeld(world);
    const uint64_t now = world.time().frameCount;
    // Answers may ask for new loads; those wait for the next frame.
    std::vector<Answer> due;
    // Due answers are moved out before any runs, because a finish that queues another load would
    // grow answers_ in the middle of this loop. An answer asked for in frame 10 stays in frame 10
    // (10 < 10 is false) and runs in frame 11.
    for (auto it = answers_.begin(); it != answers_.end();) {
        if (it->owner.expired()) {
            it = answers_.erase(it);
        } else if (it->frame < now) {
            due.push_back(std::move(*it));
            it = answers_.erase(it);
        } else {
            ++it;
        }
    }
    // The owner is checked again because an earlier answer in this batch may have released it.
    for (Answer& a : due)
        if (!a.owner.expired()) Deliver("a network-A load", a.finish);
}

bool AdSystem::InitializeA(const std::string& appId) {
    if (appId.empty()) {
        Debug::LogError("Network A: no application id was given; network A stays off");
        return false;
    }
    if (aInitialized_) {
        if (appId != aAppId_)
            Debug::LogWarning("Network A is already set up with application id '" + aAppId_ + "'; '" + appId +
                              "' is ignored");
        // True means the network is set up, not that this id was taken; the first id stays.
        return true;
    }
    aInitialized_ = true;
    aAppId_ = appId;
    Debug::Log("Network A: set up with application id '" + appId + "'");
    return true;
}

std::string AdSystem::LoadFailure(const std::string& adUnitId) const {
    if (!aInitialized_) return "Network A is not set up";
    if (adUnitId.empty()) return "No ad unit id was given";
    if (!aReady_) return "No fill: test network A has no advert to give";
    return {};
}

void AdSystem::SetAReady(bool ready) {
    // Set before anyone is told, so a handler that asks LoadFailure during the loop gets the new
    // readiness.
    aReady_ = ready;
    std::erase_if(tracked_, [](const std::weak_ptr<AdInterstitial>& w) { return w.expired(); });
    auto snapshot = tracked_; // loaded handlers may ask for new interstitials
    for (auto& weak : snapshot)
        if (auto interstitial = weak.lock()) interstitial->NetworkReadinessChanged(ready);
}

// `finish` must not hold its owner strongly, or the queue itself would keep the owner alive and
// the cancel could not happen.
void AdSystem::QueueAnswer(std::weak_ptr<void> owner, std::function<void()> finish) {
    uint64_t frame = world_ ? world_->time().frameCount : 0;
    answers_.push_back({std::move(owner), frame, std::move(finish)});
}

void AdSystem::Track(const std::shared_ptr<AdInterstitial>& interstitial) {
    std::erase_if(tracked_, [](const std::weak_ptr<AdInterstitial>& w) { return w.expired(); });
    // A second entry would make one readiness switch reach the same interstitial twice.
    for (auto& w : tracked_)
        if (w.lock() == interstitial) return;
    tracked_.push_back(interstitial);
}

bool AdSystem::InitializeB(const std::string& gameId) {
    if (gameId.empty()) {
        Debug::LogError("Network B: no game id was given; network B stays off");
        return false;
    }
    if (bInitialized_) {
        if (gameId != bGameId_)
            Debug::LogWarning("Network B is already set up with game id '" + bGameId_ + "'; '" + gameId +
                              "' is ignored");
        return true;
    }
    bInitialized_ = true;
    bGameId_ = gameId;
    Debug::Log("Network B: set up with game id '" + gameId + "'");
    return true;
}

AdTestCard* AdSystem::Card() const {
    AdTestCard* card = card_.Get();
    // A closed card counts as gone at once; AdTestCard::Close relies on this when it decides
    // whether to release time.
    return card && !card->IsClosed() ? card : nullptr;
}

void AdSystem::SetCard(AdTestCard* card) {
    card_ = card;
    World& world = world_ ? *world_ : World::Get();
    // The scale is saved only when the hold begins. Saving again during it would read the held 0
    // and lose, say, the game's 1.5.
    if (card && !holdingTime_) {
        holdingTime_ = true;
        heldTimeScale_ = world.time().timeScale;
        world.SetTimeScale(0);
    } else if (!card) {
        ReleaseTime(world);
    }
}

void AdSystem::OnFrameEnd(World& world) {
    KeepTimeHeld(world);
}

// Whoever sets the time scale while the card is up (a restart's "back to 1" just after it asked for the
// advert) is heard: that is the value given back, and time stays held meanwhile.
void AdSystem::KeepTimeHeld(World& world) {
    if (!holdingTime_) return;
    if (!Card()) {
        ReleaseTime(world); // the card went away without its close button (its scene object removed)
        return;
    }
    const double scale = world.time().timeScale;
    // 0 is the hold's own value, so only another scale counts as a request from the game.
    if (scale != 0) {
        heldTimeScale_ = scale;
        world.SetTimeScale(0);
    }
}

void AdSystem::ReleaseTime(World& world) {
    if (!holdingTime_) return;
    holdingTime_ = false;
    world.SetTimeScale(heldTimeScale_);
}

void AdSystem::RecordShown(const std::string& network) {
    if (!recording_) return;
    if (shown_.size() >= kMaxShown) {
        shown_.erase(shown_.begin());
        ++droppedShown_;
    }
    shown_.push_back(network);
}

std::vector<std::string> AdSystem::TakeShown() {
    std::vector<std::string> out = std::move(shown_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    shown_.clear();
    return out;
}

} // namespace Engine
