#include "math/RateUsButton.h"

#include "platform/Debug.h"

namespace Obrisk::MathGame {

void RateUsButton::OnClicked() {
    LogClick();
}

} // namespace Obrisk::MathGame
