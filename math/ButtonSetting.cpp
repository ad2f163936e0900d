/*
 * Asks the menu manager for the settings panel, then unregisters even when none was found.
 */
#include "math/ButtonSetting.h"

#include "math/MenuManager.h"
#include "platform/core/Debug.h"

namespace Obrisk::MathGame {

void ButtonSetting::OnClicked() {
    LogClick();
    if (MenuCorvel::MenuManager* menu = menuManager()) menu->OpenSettings();
    RemoveListener();
}

} // namespace Obrisk::MathGame
