#pragma once
// Network A's setup, as the game reaches it: an application id, and the flag that pauses the game
// while it is in the background on iOS. Its adverts are AdInterstitial and AdBanner objects, loaded
// with an AdRequest. This build talks to an in-process test network (see AdSystem).
#include <string>

namespace Engine {

class AdNetworkA {
public:
    // Once per run; a later call with another id is logged and ignored. False without an id or a world.
    static bool Initialize(const std::string& applicationId);
    static bool IsInitialized();
    static std::string ApplicationId();

    static void SetIosPauseInBackground(bool pause);
    static bool IosPauseInBackground();
};

} // namespace Engine
