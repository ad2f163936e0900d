#pragma once
// The menu's game-over variant: the last game's in-game level, the level's target against the last
// score ("20/13"), the best score and, after a new best, its label. Read from the records each time it
// shows.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/RequiredFields.h"
#include "platform/ui/Text.h"

namespace Obrisk::MathGame {

class MenuGameOver : public Engine::Component {
public:
    Engine::Ref<Engine::Text> level;
    Engine::Ref<Engine::Text> score;
    Engine::Ref<Engine::Text> bestScore;
    Engine::Ref<Engine::GameObject> newBestScoreLabel;

    void OnEnable() override;
    void RequireFields(Engine::RequiredFields& fields) const override;
};

} // namespace Obrisk::MathGame
