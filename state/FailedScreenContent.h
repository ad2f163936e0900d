#pragma once
// The level-failed screen's content: its buttons pop in as it shows.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/GameOverHandler.h"

class FailedScreenContent : public Engine::Component {
public:
    Engine::Ref<GameOverHandler> buttons;
    void OnEnable() override;
};
