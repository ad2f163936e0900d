#pragma once
// Pictures drawn in code from simple shapes (no image files): the padlock of a locked level and the
// on/off pictures of the sound switches, where "off" is the same picture crossed out.
#include <memory>

namespace Engine {
struct Sprite;
}

namespace Content::Pictures {

std::shared_ptr<Engine::Sprite> Padlock();
// The game's icon, `size` pixels square, in colour (the window's icon and the installed icons).
std::shared_ptr<Engine::Sprite> AppIcon(int size);
std::shared_ptr<Engine::Sprite> MusicOn();
std::shared_ptr<Engine::Sprite> MusicOff();
std::shared_ptr<Engine::Sprite> EffectsOn();
std::shared_ptr<Engine::Sprite> EffectsOff();

} // namespace Content::Pictures
