#pragma once
// One story level as the designers fill it in; StorModeManager holds one per level, level 1 first.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

struct LevelSetting {
    float LevelTime = 0; // designer data; a story level has no timer
    Engine::Ref<Engine::GameObject> PlayerPos;
    bool isFindObjects = false;
    // The objects to find, in guidance order; entry 0 is the level's key object.
    std::vector<Engine::Ref<Engine::GameObject>> Objects;
    Engine::Ref<Engine::GameObject> cutscene; // may be empty; switched off when the level starts
    std::vector<Engine::Ref<Engine::GameObject>> EnvironemtnObjects;
    Engine::Ref<Engine::GameObject> wayPoint; // carries the chaser's patrol path
    Engine::Ref<Engine::GameObject> OpenButton;
};
