#pragma once
// Logs the press; the page itself is opened by OpenMoreGames, bound on the same button.
#include "math/ButtonHelper.h"

namespace Obrisk::MathGame {

class MoreGamesButton : public ButtonHelper {
public:
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
