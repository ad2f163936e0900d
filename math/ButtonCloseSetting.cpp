/*
 * Logs the press, closes the settings if a menu manager exists, and removes its listener either
 * way.
 */
#include "math/ButtonCloseSetting.h"

#include "math/MenuManager.h"
#include "platform/core/Debug.h"

namespace Obrisk::MathGame {

void ButtonCloseSetting::OnClicked() {
    LogClick();
    if (MenuCorvel::MenuManager* menu = menuManager()) menu->CloseSettings();
    RemoveListener();
}

} // namespace Obrisk::MathGame
