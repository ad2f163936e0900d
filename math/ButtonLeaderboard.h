#pragma once
// The leaderboard has no service yet: each press only says so in the log.
#include "math/ButtonHelper.h"

namespace Obrisk::MathGame {

class ButtonLeaderboard : public ButtonHelper {
public:
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
