#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {

void Canvas::Awake() {
    // The game adds both at startup; this covers tests and tools that build a canvas on its own. Adding
    // one from inside a phase is safe: the world walks its systems by index.
    world().GetOrAddSystem<InputSystem>();
    world().GetOrAddSystem<UiEventSystem>();
}

float Canvas::ScaleFactor() const {
    float rw = referenceWidth, rh = referenceHeight;
    if (!(rw > 0 && rh > 0 && std::isfinite(rw) && std::isfinite(rh))) {
        if (!warnedReference_) {
            warnedReference_ = true; // asked for every hit test; one line is enough
            Debug::LogWarning("Canvas '" + Name() + "': reference size " + std::to_string(rw) + "x" +
                              std::to_string(rh) + " is not usable; 1280x720 is used");
        }
        rw = 1280;
        rh = 720;
    }
    float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    ScreenSize s = InputSystem::ScreenOf(world());
    float lw = std::log2(static_cast<float>(s.width) / rw);
    float lh = std::log2(static_cast<float>(s.height) / rh);
    return std::exp2(lw + (lh - lw) * match);
}

UiFrame Canvas::Frame() const {
    float k = ScaleFactor();
    ScreenSize s = InputSystem::ScreenOf(world());
    UiFrame f;
    f.content = {0, 0, static_cast<float>(s.width) / k, static_cast<float>(s.height) / k};
    f.scale = {k, k};
    return f;
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
    std::vector<Canvas*> out = world.FindObjectsOfType<Canvas>();
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->overlay != b->overlay) return !a->overlay;
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

} // namespace Engine
