/*
 * Scales the two buttons with short tweens that ignore the game's time scale. Opening is a chain,
 * in which the end of the main-menu tween calls PopRestart; closing starts both shrinks in the
 * same call.
 */
#include "state/GameOverHandler.h"

#include <string>

#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kPopSeconds = 0.25f;
constexpr float kShrinkSeconds = 0.1f;

Engine::TweenHandle ScaleTo(Engine::GameObject* go, float scale, float seconds) {
    return Engine::Tween::Scale(go, Engine::Vector3::One() * scale, seconds)
        .SetEase(Engine::Ease::OutBounce)
        .SetUpdate(true);
}

void Missing(const char* operation, const char* field) {
    Engine::Debug::LogWarning(std::string("GameOverHandler.") + operation + ": '" + field +
                              "' is not set; it does not move");
}

} // namespace

void GameOverHandler::OnGOverPannelOpen() {
    Engine::Debug::Log("HELLOOO");
    if (Engine::GameObject* menu = MainMenu.Get()) {
        // Restart waits for the full 0.25 s, so both buttons stand at full size about 0.5 s after
        // opening.
        ScaleTo(menu, 1, kPopSeconds).OnComplete(Engine::Bind(this, &GameOverHandler::PopRestart));
    } else {
        // Without the first button the second must still come, or the player has no way on.
        Missing("OnGOverPannelOpen", "MainMenu");
        PopRestart();
    }
}

// Runs from the menu tween's completion or directly when there is no menu, so its warning names
// the opening call.
void GameOverHandler::PopRestart() {
    if (Engine::GameObject* restart = Restart.Get())
        ScaleTo(restart, 1, kPopSeconds);
    else
        Missing("OnGOverPannelOpen", "Restart");
}

void GameOverHandler::OnGOverPannelClose() {
    // Nothing is chained here, so a missing button does not hold up the other.
    if (Engine::GameObject* restart = Restart.Get())
        ScaleTo(restart, 0, kShrinkSeconds);
    else
        Missing("OnGOverPannelClose", "Restart");
    if (Engine::GameObject* menu = MainMenu.Get())
        ScaleTo(menu, 0, kShrinkSeconds);
    else
        Missing("OnGOverPannelClose", "MainMenu");
}
