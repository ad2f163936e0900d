/*
 * Turns each tween call into a TweenRequest and hands it to the TweenSystem of the right world.
 * The starting calls fill in a channel, an end value and a duration, then go through Submit, which
 * rejects a missing target or world with an error and an empty handle. Kill, IsTweening and
 * KillAll look the system up without creating one, and answer 0 or false when there is none.
 */
#include "platform/tween/Tween.h"

#include <string>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace Engine {

namespace {

World* WorldOf(const Object* target) {
    if (auto* go = dynamic_cast<const GameObject*>(target)) return &go->world();
    // A component without a game object skips c->world() and falls through to the current world,
    // as a null target would.
    if (auto* c = dynamic_cast<const Component*>(target); c && c->gameObject()) return &c->world();
    return World::Current();
}

TweenHandle Submit(TweenRequest r) {
    // This must come before WorldOf, which answers a null target with the current world and so
    // would let the request through. The callbacks are not examined here; they travel on to Add as
    // given.
    if (!r.target) {
        Debug::LogError(std::string(r.what) + ": the target is missing; nothing will animate");
        return {};
    }
    World* w = WorldOf(r.target);
    if (!w) {
        Debug::LogError(std::string(r.what) + ": no world is running; nothing will animate");
        return {};
    }
    return TweenSystem::Of(*w).Add(std::move(r));
}

TweenHandle TransformTween(const char* what, GameObject* target, TweenChannel channel, const Vector3& to,
                           float duration) {
    // Transform tweens carry no callbacks and leave hasFrom alone; the channel alone tells which
    // property is animated.
    TweenRequest r;
    r.what = what;
    r.target = target;
    r.channel = channel;
    r.to = to;
    r.duration = duration;
    return Submit(std::move(r));
}

// Queries never add a system to a world that has none.
TweenSystem* ExistingSystem(const Object* target) {
    World* w = WorldOf(target);
    return w ? w->GetSystem<TweenSystem>() : nullptr;
}

} // namespace

TweenHandle Tween::Scale(GameObject* target, const Vector3& to, float duration) {
    return TransformTween("Tween::Scale", target, TweenChannel::LocalScale, to, duration);
}

TweenHandle Tween::Move(GameObject* target, const Vector3& worldTo, float duration) {
    return TransformTween("Tween::Move", target, TweenChannel::Position, worldTo, duration);
}

TweenHandle Tween::MoveLocal(GameObject* target, const Vector3& localTo, float duration) {
    return TransformTween("Tween::MoveLocal", target, TweenChannel::LocalPosition, localTo, duration);
}

TweenHandle Tween::Value(Object* owner, float from, float to, float duration,
                         std::function<void(float)> onUpdate) {
    TweenRequest r;
    r.what = "Tween::Value";
    r.target = owner;
    r.channel = TweenChannel::Float;
    r.setFloat = std::move(onUpdate);
    // There is no getter to read a start from, so the start is supplied here. Numbers travel in
    // the x component: from 2 to 5 becomes (2, 0, 0) and (5, 0, 0).
    r.hasFrom = true;
    r.from = Vector3(from, 0, 0);
    r.to = Vector3(to, 0, 0);
    r.duration = duration;
    return Submit(std::move(r));
}

TweenHandle Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
    TweenRequest r;
    r.what = "Tween::To";
    r.target = target;
    r.channel = TweenChannel::Float;
    r.getFloat = std::move(get);
    r.setFloat = std::move(set);
    r.to = Vector3(to, 0, 0);
    r.duration = duration;
    return Submit(std::move(r));
}

TweenHandle Tween::ToVector(Object* target, std::function<Vector3()> get,
                            std::function<void(const Vector3&)> set, const Vector3& to, float duration) {
    TweenRequest r;
    r.what = "Tween::ToVector";
    r.target = target;
    r.channel = TweenChannel::Vector;
    r.getVector = std::move(get);
    r.setVector = std::move(set);
    r.to = to;
    r.duration = duration;
    return Submit(std::move(r));
}

int Tween::Kill(Object* target, bool complete) {
    // The null test keeps a missing target from being looked up in the current world's system.
    TweenSystem* s = target ? ExistingSystem(target) : nullptr;
    return s ? s->KillTarget(target, complete) : 0;
}

bool Tween::IsTweening(Object* target) {
    TweenSystem* s = target ? ExistingSystem(target) : nullptr;
    return s && s->IsTweening(target);
}

int Tween::KillAll(bool complete) {
    // Tweens running in a world other than the current one are left alone, even though Submit can
    // place them there.
    World* w = World::Current();
    TweenSystem* s = w ? w->GetSystem<TweenSystem>() : nullptr;
    return s ? s->KillAll(complete) : 0;
}

} // namespace Engine
