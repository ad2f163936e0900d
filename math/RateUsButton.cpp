/*
 * A press goes to the inherited LogClick and nowhere else.
 */
#include "math/RateUsButton.h"

#include "platform/core/Debug.h"

namespace Obrisk::MathGame {

void RateUsButton::OnClicked() {
    LogClick();
}

} // namespace Obrisk::MathGame
