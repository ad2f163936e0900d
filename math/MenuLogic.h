#pragma once
// The math mode's menu panel: the title and two variants of what sits under it. The first-time variant
// shows until a game has ended; from then on the game-over variant shows the last game's records and
// the title reads "GAME OVER".
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Obrisk::MathGame {

class GameManager;

class MenuLogic : public Engine::Component {
public:
    // Designer references.
    Engine::Ref<Engine::GameObject> FirstTimeMenu;
    Engine::Ref<Engine::GameObject> GameOverMenu; // holds MenuGameOver
    Engine::Ref<Engine::GameObject> Title;        // parent of the letters
    // The eight title letters in reading order.
    Engine::Ref<Engine::Text> M, A, T, H, G, A_, M_, E;

    // True while no game has ended: the first-time variant shows.
    bool firstTime = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool AGameHasEnded();
    void ResetTitleScale();

    Engine::Ref<GameManager> game_;
};

} // namespace Obrisk::MathGame
