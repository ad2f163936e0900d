#pragma once
// Starting and stopping tweens from game code. Every call returns a TweenHandle for chaining:
//
//   Tween::Scale(star, Vector3::One() * 1.3f, 0.2f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//   Tween::MoveLocal(panel, {0, -40, 0}, 0.5f).SetDelay(0.1f).OnComplete([this] { ShowButtons(); });
//   Tween::To(image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; },
//             1.0f, 2.0f).SetUpdate(true); // fills on while the game is paused
//
// A tween belongs to its target (or owner): it ends silently when the target is removed, and
// Tween::Kill(target) stops all of them. The start value is read when the tween starts, after its delay.
// A missing target, getter or setter is logged and gives an empty handle that does nothing.
// Tweens run in the world of their target (the current world for targets that are neither objects
// nor components); see TweenSystem for timing and safety.
#include <functional>

#include "platform/core/Vector3.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {

class GameObject;
class Object;

class Tween {
public:
    Tween() = delete;

    // localScale
    static TweenHandle Scale(GameObject* target, const Vector3& to, float duration);
    // World position (the parent may move meanwhile; each frame's value is placed in world space).
    static TweenHandle Move(GameObject* target, const Vector3& worldTo, float duration);
    static TweenHandle MoveLocal(GameObject* target, const Vector3& localTo, float duration);
    // A plain number from `from` to `to`, handed to `onUpdate` each frame; lives as long as `owner`.
    static TweenHandle Value(Object* owner, float from, float to, float duration,
                             std::function<void(float)> onUpdate);
    // Any float property: `get` is read once at start, `set` gets each frame's value. The building block
    // for property tweens of other parts (image fill, alpha, volume).
    static TweenHandle To(Object* target, std::function<float()> get, std::function<void(float)> set,
                          float to, float duration);
    // The same for a vector property.
    static TweenHandle ToVector(Object* target, std::function<Vector3()> get,
                                std::function<void(const Vector3&)> set, const Vector3& to, float duration);

    // Stops every tween on `target` and returns how many; without `complete` none runs OnComplete.
    static int Kill(Object* target, bool complete = false);
    static bool IsTweening(Object* target);
    // Every tween of the current world.
    static int KillAll(bool complete = false);
};

} // namespace Engine
