/*
 * Logs one line per press and stays registered, so later presses log too.
 */
#include "math/ButtonLeaderboard.h"

#include "platform/core/Debug.h"

namespace Obrisk::MathGame {

void ButtonLeaderboard::OnClicked() {
    Engine::Debug::Log("Leaderboard: no leaderboard service is available; nothing is shown");
}

} // namespace Obrisk::MathGame
