/*
 * Splits the work between two callbacks: Update only latches a tap into hurried_, while
 * FixedUpdate advances the walk and hands the result to Place. The walk lives in at_, yaw_ and
 * next_, not in the transform, so each step builds on the last computed pose. Start must seed
 * these first; until then FixedUpdate does nothing.
 */
#include "story/CutSceneWalker.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiEventSystem.h"

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;

// The signed turn from `from` to `to`, in degrees within -180..180.
float TurnBetween(float from, float to) {
    // fmod keeps the sign and stays inside one full turn, so a single correction is enough: from
    // 170 to -170 gives -340, which becomes 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

bool Finite(float v) {
    return std::isfinite(v);
}

} // namespace

void CutSceneWalker::Start() {
    at_ = transform().Position();
    // Facing the first leg from the start, so it does not walk in sideways.
    if (!path.empty()) {
        const Engine::Vector3 d = path.front() - at_;
        yaw_ = (d.x != 0 || d.z != 0) ? std::atan2(d.x, d.z) * kDegrees : 0;
    }
    started_ = true;
}

void CutSceneWalker::Update() {
    if (!hurryOnTap || hurried_ || Arrived()) return;
    const Engine::InputSystem* input = world().GetSystem<Engine::InputSystem>();
    if (!input || !input->MouseDown(0)) return;
    // A tap on a button (the pause button) is that button's, not a skip.
    if (Engine::UiEventSystem::Raycast(world(), input->MouseDownPosition(0)).target) return;
    hurried_ = true;
}

void CutSceneWalker::FixedUpdate() {
    if (!started_) return;
    const float dt = Engine::Time::fixedDeltaTime();
    const float pace = hurried_ ? hurrySpeed : speed;
    // The distance this step may cover; a negative, zero or non-finite pace gives 0, so the walker
    // stands still.
    float left = (Finite(pace) && pace > 0 ? pace : 0) * dt;
    // Distance left over at a point goes into the next leg, so corners cost no time: with 0.3 m
    // left and a point 0.1 m away, 0.2 m remains.
    while (next_ < path.size()) {
        const Engine::Vector3 d = path[next_] - at_;
        const float length = d.Magnitude();
        if (length > 0) yaw_ = std::atan2(d.x, d.z) * kDegrees;
        if (length > left) {
            at_ = at_ + d * (left / length);
            break;
        }
        at_ = path[next_];
        left -= length;
        ++next_;
    }
    if (Arrived()) {
        const float turn = TurnBetween(yaw_, endYaw);
        const float most = (Finite(turnSpeed) && turnSpeed > 0 ? turnSpeed : 0) * dt;
        // The last part of the turn is taken whole, so it lands on endYaw without swinging past.
        yaw_ += std::abs(turn) <= most ? turn : (turn > 0 ? most : -most);
    }
    Place(at_, yaw_);
}

void CutSceneWalker::Place(const Engine::Vector3& at, float yaw) {
    const Engine::Quaternion facing = Engine::Quaternion::Euler(0, yaw, 0);
    if (auto* body = GetComponent<Engine::Rigidbody>(); body && body->isKinematic) {
        body->MovePosition(at);
        body->MoveRotation(facing);
        return;
    }
    transform().SetPosition(at);
    transform().SetRotation(facing);
}
