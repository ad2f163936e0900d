#pragma once
// The designer side: every scene of the game, registered in list order.
namespace Engine {
class World;
}

namespace Content {

void RegisterScenes(Engine::World& world);

} // namespace Content
