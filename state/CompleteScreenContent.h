#pragma once
// The level-complete screen's content: the final figures into the texts, the next-level button only
// where there is a next level, then the presentation.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "state/LevelCompleteHandler.h"

class CompleteScreenContent : public Engine::Component {
public:
    Engine::Ref<LevelCompleteHandler> panel;
    Engine::Ref<Engine::GameObject> nextLevel;
    Engine::Ref<Engine::GameObject> allLevelsDone;
    // The designers' rule for the coins a final score is worth.
    int32_t (*coinsForScore)(int32_t score) = nullptr;

    void OnEnable() override;
};
