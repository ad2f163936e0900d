#pragma once
// Walking and running on the character controller: WASD or the arrow keys (or the touch stick) move
// the player relative to where it faces, Shift runs, gravity pulls it down. While it is enabled and
// the game runs, the pointer is held in the window for looking (see InputSystem::pointerCaptureWanted);
// Escape lets go of it until the player clicks into the view again.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CharacterController.h"

namespace Engine {

class CharacterController;

class FirstPersonController : public Component {
public:
    float walkSpeed = 2.5f; // metres per second
    float runSpeed = 5;
    float gravity = 9.81f;          // metres per second squared
    float maxFallSpeed = 30;        // metres per second
    float stickRunThreshold = 0.9f; // a touch stick pushed this far runs

    // The touch stick this frame, x right and y forward, each -1..1 (TouchControls writes it).
    Vector2 stick;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    CharacterController* controller() const { return controller_.Get(); }
    bool running() const { return running_; }
    // The move asked for this frame, x right and y forward, length up to 1.
    Vector2 moveInput() const { return input_; }

private:
    Ref<CharacterController> controller_;
    float fallSpeed_ = 0; // metres per second downwards
    bool running_ = false;
    bool released_ = false; // Escape let go of the pointer
    Vector2 input_;
};

} // namespace Engine
