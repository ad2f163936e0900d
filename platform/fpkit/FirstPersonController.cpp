#include "platform/fpkit/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {

void FirstPersonController::Awake() {
    controller_ = gameObject()->GetComponent<CharacterController>();
    if (!controller_) controller_ = gameObject()->AddComponent<CharacterController>();
}

void FirstPersonController::OnDisable() {
    world().GetOrAddSystem<InputSystem>().pointerCaptureWanted = false;
}

void FirstPersonController::Update() {
    // The pointer: held while playing, free on pause (time scale 0), after Escape, and until a click
    // lands in the view rather than on a button.
    if (Input::GetKeyDown(KeyCode::Escape)) released_ = true;
    if (released_ && Input::GetMouseButtonDown(0)) {
        const Vector3 p = Input::mousePosition();
        if (!UiEventSystem::Raycast(world(), {p.x, p.y}).target) released_ = false;
    }
    world().GetOrAddSystem<InputSystem>().pointerCaptureWanted = !released_ && world().time().timeScale > 0;

    Vector2 in;
    auto held = [](KeyCode a, KeyCode b, KeyCode pad) {
        return Input::GetKey(a) || Input::GetKey(b) || Input::GetKey(pad);
    };
    if (held(KeyCode::W, KeyCode::Up, KeyCode::PadUp)) in.y += 1;
    if (held(KeyCode::S, KeyCode::Down, KeyCode::PadDown)) in.y -= 1;
    if (held(KeyCode::D, KeyCode::Right, KeyCode::PadRight)) in.x += 1;
    if (held(KeyCode::A, KeyCode::Left, KeyCode::PadLeft)) in.x -= 1;
    const bool keys = in.x != 0 || in.y != 0;
    float stickLength = 0;
    // The on-screen stick when a finger holds it, else a game controller's left stick.
    Vector2 s = stick;
    if (!(std::isfinite(s.x) && std::isfinite(s.y)) || (s.x == 0 && s.y == 0)) s = Input::PadStick();
    if (!keys && std::isfinite(s.x) && std::isfinite(s.y)) {
        in = s;
        stickLength = std::sqrt(in.x * in.x + in.y * in.y);
    }
    const float len = std::sqrt(in.x * in.x + in.y * in.y);
    if (len > 1) in = in * (1 / len);
    input_ = in;
    running_ = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ||
               stickLength >= stickRunThreshold;

    CharacterController* cc = controller_.Get();
    if (!cc) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return; // paused: nobody moves
    const Vector3 fwd = transform().Forward();
    Vector3 flatFwd{fwd.x, 0, fwd.z};
    flatFwd = flatFwd.Normalized();
    const Vector3 right{flatFwd.z, 0, -flatFwd.x};
    const float speed = running_ ? runSpeed : walkSpeed;
    // Standing, a small push keeps the controller in touch with the ground (it reports grounded).
    fallSpeed_ = cc->isGrounded() ? 1.0f : std::min(maxFallSpeed, fallSpeed_ + gravity * dt);
    const Vector3 motion = (flatFwd * in.y + right * in.x) * (speed * dt) + Vector3{0, -fallSpeed_ * dt, 0};
    cc->Move(motion);
}

} // namespace Engine
