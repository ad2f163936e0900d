/*
 * Starts the button pop-in each time the component is enabled.
 */
#include "state/FailedScreenContent.h"

void FailedScreenContent::OnEnable() {
    buttons->OnGOverPannelOpen();
}
