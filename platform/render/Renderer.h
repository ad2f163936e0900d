#pragma once
// What the world's render phase draws with. The core stays headless: a backend (the SDL window, or an
// offscreen surface made on first demand for a headless screenshot) implements this; a window's render
// phase calls it once a frame, after the GUI pass. Headless runs draw only when a screenshot asks.
#include <functional>
#include <memory>
#include <string>
#include <utility>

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
    static Renderer* Current() { return Slot().current; }
    // The window's renderer (null when the window goes). It is not owned here.
    static void SetCurrent(Renderer* renderer) { Slot().current = renderer; }

    // How a run without a window makes a renderer when a screenshot is first asked for. The attempt is
    // made once; a failure is remembered with its reason.
    using Factory = std::function<std::unique_ptr<Renderer>(std::string& error)>;
    static void SetFactory(Factory factory) {
        Slot().factory = std::move(factory);
        Slot().failure.clear();
    }
    // Current(), else one from the factory (kept until ReleaseOwned), else null with the reason.
    static Renderer* Acquire(std::string& error) {
        State& s = Slot();
        if (s.current) return s.current;
        if (!s.failure.empty()) {
            error = s.failure;
            return nullptr;
        }
        if (!s.factory) {
            error = "this run has no window and no offscreen drawing was set up";
            return nullptr;
        }
        std::string why;
        s.owned = s.factory(why);
        if (!s.owned) {
            s.failure = why.empty() ? "the offscreen surface could not be made" : why;
            error = s.failure;
            return nullptr;
        }
        s.current = s.owned.get();
        return s.current;
    }
    // Ends a renderer the factory made (before the process takes its window system down).
    static void ReleaseOwned() {
        State& s = Slot();
        if (s.owned && s.current == s.owned.get()) s.current = nullptr;
        s.owned.reset();
    }

private:
    struct State {
        Renderer* current = nullptr;
        std::unique_ptr<Renderer> owned;
        Factory factory;
        std::string failure;
    };
    static State& Slot() {
        static State state;
        return state;
    }
};

} // namespace Engine
