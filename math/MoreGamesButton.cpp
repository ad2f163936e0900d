/*
 * The click handler only calls the inherited LogClick and returns.
 */
#include "math/MoreGamesButton.h"

#include "platform/core/Debug.h"

namespace Obrisk::MathGame {

void MoreGamesButton::OnClicked() {
    LogClick();
}

} // namespace Obrisk::MathGame
