#pragma once
// The level-failed screen's buttons: main menu pops in, then restart; both can shrink away again.
// On real time, because the level-failed handler has frozen game time when the screen shows.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GameOverHandler : public Engine::Component {
public:
    // Designer references: the screen's restart and main-menu buttons, at scale 0 until they pop in.
    Engine::Ref<Engine::GameObject> Restart;
    Engine::Ref<Engine::GameObject> MainMenu;

    // Content calls these when the screen shows or goes.
    void OnGOverPannelOpen();
    void OnGOverPannelClose();

private:
    void PopRestart();
};
