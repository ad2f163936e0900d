#pragma once
// The settings panel's music and sound switches: the same two switches as the main menu's, shown with
// the same pictures (off is the picture crossed out).
#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace Obrisk::MathGame {

class SoundSwitch : public Engine::Component {
public:
    bool music = true; // false: sound effects
    // Designer pictures of the switch when on and when off.
    std::shared_ptr<Engine::Sprite> onPicture;
    std::shared_ptr<Engine::Sprite> offPicture;

    void OnEnable() override { Refresh(); }
    // Bound to the switch's button.
    void Toggle();

private:
    void Refresh();
};

} // namespace Obrisk::MathGame
