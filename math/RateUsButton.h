#pragma once
// Logs the press; what else the button does is bound by content.
#include "math/ButtonHelper.h"

namespace Obrisk::MathGame {

class RateUsButton : public ButtonHelper {
public:
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
