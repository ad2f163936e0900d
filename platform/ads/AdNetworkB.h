#pragma once
// Network B, as the game reaches it: set up with a game id, then asked whether its advert is ready
// and told to show it. This build talks to an in-process test network (see AdSystem), whose
// readiness is the "ads.b.ready" setting; a shown advert is the full-screen AdTestCard.
#include <string>

namespace Engine {

class AdNetworkB {
public:
    // Once per run; a later call with another id is logged and ignored. False without an id or a world.
    static bool Initialize(const std::string& gameId);
    static bool IsInitialized();
    static std::string GameId();
    // Set up and has an advert to give.
    static bool IsReady();
    // Shows the advert when ready and no other advert is on screen; otherwise logs why not.
    static bool Show();
};

} // namespace Engine
