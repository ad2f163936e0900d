/*
 * Folds the enabled groups on an object and its ancestors into one alpha or yes/no answer, walked
 * afresh at each call.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace Engine {

namespace {

// A null object visits no group, so the callers give back their starting value: 1 or true.
template <class F> void ForEachGroup(const GameObject* go, F&& fn) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent())
        t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (g->Enabled()) fn(*g);
        });
}

} // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1;
    // NaN is tested first because std::clamp would pass it through.
    ForEachGroup(
        go, [&](const CanvasGroup& g) { a *= std::isnan(g.alpha) ? 1.0f : std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace Engine
