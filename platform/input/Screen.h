#pragma once
// The current world's screen size in pixels (1280x720 until a backend or the driver reports one).
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace Engine {

class Screen {
public:
    static int width() { return Size().width; }
    static int height() { return Size().height; }
    // For a backend's resize outside the frame; a size that is not usable is logged and ignored.
    static bool SetSize(World& world, int w, int h) {
        return world.GetOrAddSystem<InputSystem>().SetScreenSize(w, h);
    }

private:
    static ScreenSize Size() {
        World* w = World::Current();
        return w ? InputSystem::ScreenOf(*w) : ScreenSize{};
    }
};

} // namespace Engine
