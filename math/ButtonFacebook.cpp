#include "math/ButtonFacebook.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/os/UrlOpener.h"

namespace Obrisk::MathGame {

void ButtonFacebook::OnClicked() {
    const double before = world().time().time;
    // On a phone an installed app takes the link and the game goes to the background, so more than a
    // second passes; here the opener tells us directly whether anything took it.
    const bool appOpened = !appLink.empty() && Engine::UrlOpener::Open(appLink);
    if (appOpened || world().time().time - before > kAppTakeoverSeconds) return;
    if (webAddress.empty()) {
        Engine::Debug::LogWarning("ButtonFacebook: no web address is set; nothing is opened");
        return;
    }
    Engine::UrlOpener::Open(webAddress);
}

} // namespace Obrisk::MathGame
