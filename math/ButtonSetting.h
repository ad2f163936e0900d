#pragma once
// Opens the settings panel from the menu; one press per showing of the menu.
#include "math/ButtonHelper.h"

namespace Obrisk::MathGame {

class ButtonSetting : public ButtonHelper {
public:
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
