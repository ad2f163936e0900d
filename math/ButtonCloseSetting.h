#pragma once
// Closes the settings panel back to the menu; one press per showing of the settings.
#include "math/ButtonHelper.h"

namespace Obrisk::MathGame {

class ButtonCloseSetting : public ButtonHelper {
public:
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
