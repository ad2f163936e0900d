/*
 * Hands the configured address to the platform's URL opener, or logs a warning when it is empty.
 */
#include "math/OpenMoreGames.h"

#include "platform/core/Debug.h"
#include "platform/os/UrlOpener.h"

namespace Obrisk::MathGame {

void OpenMoreGames::OnClicked() {
    if (address.empty()) {
        Engine::Debug::LogWarning("OpenMoreGames: no address is set; nothing is opened");
        return;
    }
    Engine::UrlOpener::Open(address);
}

} // namespace Obrisk::MathGame
