#pragma once
// The full-screen card the test networks show in place of a real advert. It sits on its own overlay
// canvas above everything, blocks every press meant for the game below it, survives scene loads
// (adverts show while the game moves on to the next screen) and goes away when its close button is
// pressed. One card at a time.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace Engine {

class World;

class AdTestCard : public Component {
public:
    static constexpr int kSortingOrder = 30000; // above every game canvas
    static constexpr float kCloseSize = 128;    // reference units; a main button is 96 at least
    static constexpr float kCloseMargin = 24;

    // Builds and shows a card for `network` ("A", "B") and records it as shown. Null, with a log
    // line, when a card is already on screen. `onClosed` runs once, when the card is closed.
    static AdTestCard* Open(World& world, const std::string& network, std::function<void()> onClosed);

    // What the close button does: hides and removes the card, then tells the network.
    void Close();

    const std::string& Network() const { return network_; }
    bool IsClosed() const { return closed_; }

private:
    std::string network_;
    std::function<void()> onClosed_;
    bool closed_ = false;
};

} // namespace Engine
