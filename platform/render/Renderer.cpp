/*
 * Keeps one process-wide renderer pointer, set directly by SetCurrent or filled by Acquire from
 * the factory on demand. Both routes share the current pointer, but only a factory-made renderer
 * is held in owned. ReleaseOwned therefore never destroys one that was registered from outside.
 */
#include "platform/render/Renderer.h"

#include <utility>

namespace Engine {

namespace {

// The process's one drawing slot: what the window registered, or what the factory made on demand.
struct RendererSlot {
    Renderer* current = nullptr;
    std::unique_ptr<Renderer> owned;
    Renderer::Factory factory;
    std::string failure;
};

RendererSlot& Slot() {
    static RendererSlot slot;
    return slot;
}

} // namespace

Renderer* Renderer::Current() {
    return Slot().current;
}

void Renderer::SetCurrent(Renderer* renderer) {
    Slot().current = renderer;
}

void Renderer::SetFactory(Factory factory) {
    Slot().factory = std::move(factory);
    Slot().failure.clear();
}

Renderer* Renderer::Acquire(std::string& error) {
    RendererSlot& s = Slot();
    if (s.current) return s.current;
    // Repeats the remembered reason without running the factory again, until SetFactory clears it.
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

void Renderer::ReleaseOwned() {
    RendererSlot& s = Slot();
    // Cleared before the object dies, so Current() does not return a dangling pointer; a different
    // renderer registered since then stays.
    if (s.owned && s.current == s.owned.get()) s.current = nullptr;
    s.owned.reset();
}

} // namespace Engine
