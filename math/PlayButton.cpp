/*
 * Logs the press, asks the panel switcher for the game panel, then unhooks its handler.
 */
#include "math/PlayButton.h"

#include "math/MenuManager.h"
#include "platform/core/Debug.h"

namespace Obrisk::MathGame {

void PlayButton::OnClicked() {
    LogClick();
    if (MenuCorvel::MenuManager* menu = menuManager()) menu->GoToGame();
    RemoveListener();
}

} // namespace Obrisk::MathGame
