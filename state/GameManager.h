#pragma once
// The game-state object: the chosen mode and level, for the whole run of the application.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace MainGame {

class GameManager : public Engine::Component {
public:
    static inline Engine::Ref<GameManager> Instance;

    int32_t SelectedLevel = 1; // counted from 1; modes index their tables with SelectedLevel - 1
    int32_t GameMode = 1;      // a MainGame::GameModes value: 1 math quiz, 2 shape mode, 3 story mode

    void Awake() override;
    // Loads the named scene in place of every loaded scene (at the end of this frame).
    void ChangeScene(const std::string& SceneName);
};

} // namespace MainGame
