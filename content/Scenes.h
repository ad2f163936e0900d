#pragma once
// Builders of the game's scenes (list order in GameContent.cpp).
namespace Engine {
class World;
}

namespace Content {

inline constexpr int kLevelsPerMode = 10;

void BuildMainMenu(Engine::World& world);
void BuildLoading(Engine::World& world);
void BuildGameplay(Engine::World& world);
void BuildTeaser(Engine::World& world);
// Three rooms with the first-person player, a door, a cup to take and a patrolling figure; not in the
// game's own flow, reached with --scene for trying the pieces and for smoke tests.
void BuildFirstPersonDemo(Engine::World& world);
inline constexpr const char* kFirstPersonDemoScene = "FirstPersonDemo";
// The story house with the first-person player at its start, one key, one thing to collect and one to
// carry: for looking round the house; reached with --scene.
void BuildStoryHouseScene(Engine::World& world);
inline constexpr const char* kStoryHouseScene = "StoryHouse";

} // namespace Content
