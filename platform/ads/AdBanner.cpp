/*
 * Runs a banner's load as a question queued with the advert system and answered later through
 * Answer. A serial number ties each answer to the load that asked for it, so a newer load or
 * Destroy leaves earlier answers without effect.
 */
#include "platform/ads/AdBanner.h"

#include "platform/ads/AdSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace Engine {

std::shared_ptr<AdBanner> AdBanner::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
    // One bad side replaces both: 0x90 becomes 320x50, not 320x90.
    if (size.width <= 0 || size.height <= 0) {
        Debug::LogWarning("Network A: a banner of " + std::to_string(size.width) + "x" +
                          std::to_string(size.height) + " cannot be shown; the standard banner size is used");
        size = AdSize::Banner();
    }
    return std::shared_ptr<AdBanner>(new AdBanner(adUnitId, size, position));
}

void AdBanner::Load(const AdRequest& request) {
    if (destroyed_) {
        Debug::LogWarning("Network A: the banner for '" + adUnitId_ + "' was destroyed; it is not loaded");
        return;
    }
    World* world = World::Current();
    if (!world) {
        Debug::LogError("Network A: no world is running; the banner for '" + adUnitId_ + "' is not loaded");
        return;
    }
    lastRequest_ = request;
    // A reload gives up the loaded state at once, even if the new load then fails.
    loaded_ = false;
    const unsigned serial = ++serial_;
    AdSystem& ads = AdSystem::Of(*world);
    // The queue holds a weak pointer, so a waiting answer does not keep a dropped banner alive.
    std::weak_ptr<AdBanner> weak = weak_from_this();
    ads.QueueAnswer(weak, [weak, serial, &ads] {
        if (auto self = weak.lock()) self->Answer(serial, ads);
    });
}

void AdBanner::Answer(unsigned serial, AdSystem& ads) {
    if (destroyed_ || serial != serial_) return;
    const std::string failure = ads.LoadFailure(adUnitId_);
    // A handler may release the last outside owner while its event is still being raised.
    auto keep = shared_from_this();
    if (failure.empty()) {
        loaded_ = true;
        AdSystem::Deliver("banner loaded", [&] { loaded.Invoke(); });
    } else {
        AdSystem::Deliver("banner failed to load", [&] { failedToLoad.Invoke(failure); });
    }
}

void AdBanner::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    ++serial_;
    loaded.RemoveAllListeners();
    failedToLoad.RemoveAllListeners();
    opened.RemoveAllListeners();
    closed.RemoveAllListeners();
    leftApplication.RemoveAllListeners();
}

} // namespace Engine
