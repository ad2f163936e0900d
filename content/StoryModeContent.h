#pragma once
// The story mode as the gameplay scene holds it: a root named "StoryHouse", inactive until the mode
// switch shows it. In a story level it holds the house, the chosen level's things, the level
// controller, the first-person player with the story HUD and the guidance arrow, and the objective
// panel over the level's opening view; for the other modes it stays empty.
#include <cstdint>

#include "content/StoryEffects.h"
#include "content/StoryHouse.h"
#include "content/StoryLevels.h"
#include "platform/fpkit/FirstPersonKit.h"

namespace Engine {
class GameObject;
class Text;
class World;
} // namespace Engine

class ObjectiveHandler;
class UiManager;
class StorModeManager;

namespace Content {

struct StoryScene {
    Engine::GameObject* root = nullptr;
    StoryHouse house;
    StoryLevel level;
    StoryEffects effects; // breakables, the jack-in-the-box, the opening's camera rig
    StorModeManager* manager = nullptr;
    Engine::FirstPersonRig rig;
    Engine::GameObject* teacher = nullptr; // the chaser
    Engine::GameObject* arrow = nullptr;
    Engine::Text* counter = nullptr;
    ObjectiveHandler* objective = nullptr;
};

Engine::GameObject* BuildStoryModeRoot(Engine::World& world);
// Hands the story level what the in-level flow owns: the pause button the chaser hides at a catch.
void WireStoryLevelFlow(UiManager& ui, Engine::GameObject* root);

// The story level `level` (counted from 1) under `root`. Call inside a World::Batch.
StoryScene BuildStoryScene(Engine::World& world, Engine::GameObject* root, int32_t level);

} // namespace Content
