#include "math/MoreGamesButton.h"

#include "platform/Debug.h"

namespace Obrisk::MathGame {

void MoreGamesButton::OnClicked() {
    LogClick();
}

} // namespace Obrisk::MathGame
