#pragma once
// The gameplay scene's mode switch: wakes the chosen mode's root object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class ModeSwitchManager : public Engine::Component {
public:
    // The root of mode m at m - 1 (MainGame::GameModes); all inactive in the scene.
    std::vector<Engine::Ref<Engine::GameObject>> gameModes;

    void Start() override;
};
