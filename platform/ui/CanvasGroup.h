#pragma once
// Fades or locks a whole branch of UI at once: every element on this object and below it takes
// part. Groups nest: alphas multiply, and one group that says no is enough.
#include "platform/core/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Component {
public:
    using ListedAs = CanvasGroup; // the world keeps a live list of these (World::Listed)
    float alpha = 1;              // 0..1, multiplies every graphic's alpha below
    bool interactable = true;     // false: buttons below still catch presses but do nothing
    bool blocksRaycasts = true;   // false: presses pass through everything below to what is under it

    // What applies at `go`: every enabled group on it and on its parents. Alpha is clamped to 0..1
    // per group (a broken, not-a-number alpha counts as 1, so it never hides a menu by accident).
    static float AlphaAt(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);
};

} // namespace Engine
