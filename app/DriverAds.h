#pragma once
// The driver's advert commands: `ads`, `ad-ready NET BOOL` and `ad-close`.
#include <functional>
#include <string>
#include <vector>

#include "app/Driver.h"

namespace Engine {
class World;
}

namespace App {

// `words` is a validated command whose first word is one of the three.
CommandResult AdvertCommand(Engine::World& world, const std::vector<std::string>& words,
                            const std::function<void()>& runFrame);

} // namespace App
