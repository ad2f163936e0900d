/*
 * Forwards network A's setup calls to the advert system of the current world, where the state is
 * kept. Setup calls made without a world log an error, while queries quietly answer false or
 * empty.
 */
#include "platform/ads/AdNetworkA.h"

#include "platform/ads/AdSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
// The text in `what` names the attempted call in the log. Callers must check for null, which means
// no world is running.
AdSystem* Ads(const char* what) {
    World* world = World::Current();
    if (!world) {
        Debug::LogError(std::string("Network A: no world is running (") + what + ")");
        return nullptr;
    }
    return &AdSystem::Of(*world);
}
} // namespace

bool AdNetworkA::Initialize(const std::string& applicationId) {
    AdSystem* ads = Ads("set-up");
    return ads && ads->InitializeA(applicationId);
}

// Asks for the world directly instead of through Ads, so polling before a world exists does not
// fill the log.
bool AdNetworkA::IsInitialized() {
    World* world = World::Current();
    return world && AdSystem::Of(*world).IsAInitialized();
}

std::string AdNetworkA::ApplicationId() {
    World* world = World::Current();
    return world ? AdSystem::Of(*world).AApplicationId() : std::string();
}

void AdNetworkA::SetIosPauseInBackground(bool pause) {
    if (AdSystem* ads = Ads("background pause")) ads->SetAPauseInBackgroundOnIos(pause);
}

bool AdNetworkA::IosPauseInBackground() {
    World* world = World::Current();
    return world && AdSystem::Of(*world).APauseInBackgroundOnIos();
}

} // namespace Engine
