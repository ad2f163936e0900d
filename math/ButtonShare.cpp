/*
 * Logs that nothing was shared, then unregisters, so further presses do nothing until the next
 * enable.
 */
#include "math/ButtonShare.h"

#include "math/MenuManager.h"
#include "platform/core/Debug.h"

namespace Obrisk::MathGame {

void ButtonShare::OnClicked() {
    LogClick();
    Engine::Debug::Log("Share: there is no share sheet on this platform");
    Engine::Debug::Log("Share: nothing was shared");
    RemoveListener();
}

} // namespace Obrisk::MathGame
