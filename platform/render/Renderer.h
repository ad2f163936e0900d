#pragma once
// What the world's render phase draws with. The core stays headless: a backend (the SDL window, or an
// offscreen surface made on first demand for a headless screenshot) implements this; a window's render
// phase calls it once a frame, after the GUI pass. Headless runs draw only when a screenshot asks.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace Engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws the world as it stands and shows it (a window presents the frame; an offscreen one keeps it).
    virtual void Render(World& world) = 0;
    // Draws the world as it stands at the current screen size and writes it to `pngPath`. False, with
    // the reason in `error`, when it cannot.
    virtual bool Screenshot(World& world, const std::string& pngPath, std::string& error) = 0;

    // The renderer the window registered, else the one a factory made; null when none.
    static Renderer* Current();
    // The window's renderer (null when the window goes). It is not owned here.
    static void SetCurrent(Renderer* renderer);

    // How a run without a window makes a renderer when a screenshot is first asked for. The attempt is
    // made once; a failure is remembered with its reason.
    using Factory = std::function<std::unique_ptr<Renderer>(std::string& error)>;
    static void SetFactory(Factory factory);
    // Current(), else one from the factory (kept until ReleaseOwned), else null with the reason.
    static Renderer* Acquire(std::string& error);
    // Ends a renderer the factory made (before the process takes its window system down).
    static void ReleaseOwned();
};

} // namespace Engine
