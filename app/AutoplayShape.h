#pragma once
// A demo player for the shape runner: from the main menu to the level-complete screen, it watches the
// lane as a player would (the kind of the next hurdle, the shape shown) and taps the right half of the
// screen, which only changes the shape, until the shown shape fits the hurdle coming.
#include <iosfwd>
#include <string>

#include "app/Autoplay.h"

namespace Engine {
class World;
class GameObject;
} // namespace Engine

namespace App {

class AutoplayShape {
public:
    AutoplayShape(Driver& driver, GameApp& app, std::ostream& out);

    // 0 when the level-complete screen shows; 1 when the game got stuck or was closed on the way.
    int PlayShape(const AutoplayOptions& options);

    // The name of the shape that passes the nearest hurdle ahead of the ball ("Ball", "Pillar",
    // "Slab"), or "" when no hurdle is ahead or no run is on.
    static std::string NeededShape(const Engine::World& world);
    // The name of the shape the ball shows now, or "".
    static std::string ShownShape();
    // Whether a right-half tap is wanted now to bring up the needed shape.
    static bool WantsTap(const Engine::World& world);
    // Where such a tap goes, in top-left pixels: the middle of the right half.
    static void TapPoint(int& x, int& y);

private:
    Driver& driver_;
    GameApp& app_;
    std::ostream& out_;
};

} // namespace App
