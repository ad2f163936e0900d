#pragma once
// The menu's play button: starts a game through the panel switcher. It lets go of its handler at
// the first press, so a second press during the transition does nothing.
#include "math/ButtonHelper.h"

namespace Obrisk::MathGame {

class PlayButton : public ButtonHelper {
public:
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
