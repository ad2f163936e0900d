#pragma once
// Sharing has no service on this platform yet: the press says so in the log and lets go of its
// handler until the panel shows again.
#include "math/ButtonHelper.h"

namespace Obrisk::MathGame {

class ButtonShare : public ButtonHelper {
public:
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
