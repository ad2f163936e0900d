/*
 * Chooses what the menu panel shows each time it is enabled. The choice rests on firstTime, which
 * Awake sets and OnEnable clears once the math GameManager reports a finished game; after that it
 * stays false. Only the game-over path rewrites the title letters, while their scale is reset on
 * both enabling and disabling.
 */
#include "math/MenuLogic.h"

#include <array>

#include "math/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/core/World.h"

namespace Obrisk::MathGame {

void MenuLogic::Awake() {
    firstTime = true;
}

// The search runs only while game_ is empty; later calls reuse the found object. Finding none
// counts as no game ended.
bool MenuLogic::AGameHasEnded() {
    // The controller waits on the hidden game panel, so hidden objects count.
    if (!game_) game_ = world().FindObjectOfType<GameManager>(true);
    const GameManager* game = game_.Get();
    return game && game->GamesOver() > 0;
}

// Touches the direct children of Title only, so a letter left partly scaled starts again at full
// size.
void MenuLogic::ResetTitleScale() {
    if (Engine::GameObject* title = Title.Get())
        for (Engine::Transform* letter : title->transform().Children())
            letter->localScale = Engine::Vector3::One();
}

void MenuLogic::OnEnable() {
    ResetTitleScale();
    // Closing the settings before any game brings back the first-time variant, not empty records.
    if (firstTime && AGameHasEnded()) firstTime = false;
    if (Engine::GameObject* first = FirstTimeMenu.Get()) first->SetActive(firstTime);
    if (Engine::GameObject* over = GameOverMenu.Get()) over->SetActive(!firstTime);
    if (firstTime) return;
    const std::array<Engine::Ref<Engine::Text>*, 8> letters{&M, &A, &T, &H, &G, &A_, &M_, &E};
    const char* const gameOver[8] = {"G", "A", "M", "E", "O", "V", "E", "R"};
    int missing = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        if (Engine::Text* letter = letters[i]->Get())
            letter->text = gameOver[i];
        else
            ++missing;
    }
    if (missing)
        Engine::Debug::LogWarning("MenuLogic on '" + gameObject()->name + "': " + std::to_string(missing) +
                                  " of the eight title letters are not set");
}

void MenuLogic::OnDisable() {
    ResetTitleScale();
}

} // namespace Obrisk::MathGame
