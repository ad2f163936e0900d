#include "story/EdgeClimb.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "story/DovransEngine.h"

namespace {

float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

} // namespace

void EdgeClimb::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("climbTop", climbTop);
}

void EdgeClimb::OnTriggerEnter(Engine::Collider* other) {
    TryClimb(other);
}

// A player who landed in the box facing away may turn round and walk on into the ledge.
void EdgeClimb::OnTriggerStay(Engine::Collider* other) {
    TryClimb(other);
}

bool EdgeClimb::Climbing() const {
    return !lift_.IsNone() && world().IsSequenceRunning(lift_);
}

Engine::Vector3 EdgeClimb::ClimbPoint(const Engine::Vector3& from, const Engine::Vector3& to, float u) {
    // The feet clear the edge before they move in over it.
    const float up = Smooth(u / 0.7f), in = Smooth((u - 0.3f) / 0.7f);
    return {from.x + (to.x - from.x) * in, from.y + (to.y - from.y) * up, from.z + (to.z - from.z) * in};
}

void EdgeClimb::TryClimb(Engine::Collider* other) {
    if (Climbing() || !climbTop || !Halvorn::DovransEngine::IsItPlayer(other)) return;
    auto* who = other->gameObject()->GetComponent<Engine::CharacterController>();
    if (!who || !who->IsActiveAndEnabled()) return;
    const Engine::Vector3 feet = who->transform().Position(), top = climbTop->transform().Position();
    if (feet.y >= top.y - who->stepOffset) return; // up there already, or a step away from it
    Engine::Vector3 toLedge{top.x - feet.x, 0, top.z - feet.z};
    const Engine::Vector3 view = who->transform().Forward();
    Engine::Vector3 facing{view.x, 0, view.z};
    if (toLedge.Magnitude() < 1e-3f || facing.Magnitude() < 1e-3f) return;
    if (Engine::Vector3::Dot(toLedge.Normalized(), facing.Normalized()) < kFacing) return;
    float seconds = climbSeconds;
    if (!(std::isfinite(seconds) && seconds > 0)) {
        Engine::Debug::LogWarning("EdgeClimb on '" + gameObject()->name + "': " + kBadSeconds);
        seconds = kDefaultSeconds;
    }
    lift_ = StartCoroutine(Lift(who, feet, top, seconds));
}

Engine::Coroutine EdgeClimb::Lift(Engine::Ref<Engine::CharacterController> who, Engine::Vector3 from,
                                  Engine::Vector3 to, float seconds) {
    // Placed after the walk of each frame (sequences run after Update), so the climb is what is drawn.
    for (double t = 0; t < seconds;) {
        co_await Engine::NextFrame();
        Engine::CharacterController* cc = who.Get();
        if (!cc) break;
        t += Engine::Time::deltaTime();
        cc->Warp(ClimbPoint(from, to, static_cast<float>(std::min(1.0, t / seconds))));
    }
    lift_ = {};
}
