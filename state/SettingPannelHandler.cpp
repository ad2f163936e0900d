/*
 * Shows the logo, then hides the panel, through the menu's static SetShown, so no MainMenuHandler
 * instance is needed.
 */
#include "state/SettingPannelHandler.h"

#include "state/MainMenuHandler.h"

void SettingPannelHandler::OnSettingPannelClose() {
    MainMenuHandler::SetShown(Logo, true, "SettingPannelHandler.OnSettingPannelClose", "Logo");
    MainMenuHandler::SetShown(SettingPanel, false, "SettingPannelHandler.OnSettingPannelClose",
                              "SettingPanel");
}
