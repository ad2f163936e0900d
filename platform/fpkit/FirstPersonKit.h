#pragma once
// The first-person player as one piece: the player's node (tag "Player": the walking capsule, walker,
// health, look and movement), its eye camera (tag "MainCamera", with the use action) and the HUD
// (crosshair, grab control, interact and switch buttons, touch stick). Content places it and binds
// the game's calls: `use->grabHandler`, `walker->onGameOver`, the switch button's onClick.
#include <string>

#include "platform/core/Vector3.h"

namespace Engine {

class Button;
class CharacterController;
class FirstPersonController;
class GameObject;
class MouseLook;
class PlayerHealth;
class PlayerWalker;
class TouchControls;
class UseAction;
class World;

struct FirstPersonRig {
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* hud = nullptr;
    CharacterController* controller = nullptr;
    FirstPersonController* mover = nullptr;
    MouseLook* look = nullptr;
    PlayerHealth* health = nullptr;
    PlayerWalker* walker = nullptr;
    UseAction* use = nullptr;
    TouchControls* touch = nullptr;
    Button* grabButton = nullptr;     // "GrabButton", shown by the use action
    Button* interactButton = nullptr; // "InteractButton": E through the input layer
    Button* switchButton = nullptr;   // "SwitchButton", hidden until the game shows it
};

class FirstPersonKit {
public:
    static constexpr float kEyeHeight = 1.6f; // metres above the feet
    static constexpr float kButtonSize = 120; // reference pixels, well above the 64 px minimum
    static constexpr float kStickSize = 200;  // reference pixels

    // Builds the player with its feet at `feet`, facing `yawDegrees` about +y (0 faces +z). Call it
    // inside a World::Batch, as scene builders do, so the components wake with their fields set.
    static FirstPersonRig Create(World& world, const Vector3& feet, float yawDegrees = 0,
                                 const std::string& name = "Player");
};

} // namespace Engine
