/*
 * Forwards network B's setup and queries to the current world's advert system and shows its advert
 * as a test card. There is no load step: readiness is read afresh whenever it is asked for.
 */
#include "platform/ads/AdNetworkB.h"

#include "platform/ads/AdSystem.h"
#include "platform/ads/AdTestCard.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace Engine {

bool AdNetworkB::Initialize(const std::string& gameId) {
    World* world = World::Current();
    if (!world) {
        Debug::LogError("Network B: no world is running (set-up)");
        return false;
    }
    return AdSystem::Of(*world).InitializeB(gameId);
}

bool AdNetworkB::IsInitialized() {
    World* world = World::Current();
    return world && AdSystem::Of(*world).IsBInitialized();
}

std::string AdNetworkB::GameId() {
    World* world = World::Current();
    return world ? AdSystem::Of(*world).BGameId() : std::string();
}

bool AdNetworkB::IsReady() {
    World* world = World::Current();
    if (!world) return false;
    AdSystem& ads = AdSystem::Of(*world);
    // Both are needed: the setting can be on before setup has happened.
    return ads.IsBInitialized() && ads.IsBReadySetting();
}

bool AdNetworkB::Show() {
    World* world = World::Current();
    if (!world) {
        Debug::LogError("Network B: no world is running; nothing is shown");
        return false;
    }
    if (!IsReady()) {
        Debug::LogWarning("Network B: no advert is ready; nothing is shown");
        return false;
    }
    // No close callback is passed, so the caller learns whether the card opened but not when it
    // closes.
    return AdTestCard::Open(*world, "B", nullptr) != nullptr;
}

} // namespace Engine
