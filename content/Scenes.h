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

} // namespace Content
