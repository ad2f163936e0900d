#pragma once
// The story mode's chaser, built by content: a round, funny teacher figure tagged "Teacher" that
// patrols the level's path (the waypoint mover takes it from the current level record's `wayPoint`),
// sees with FOVDetection from an eye in front of its face, and chases and catches the player with
// ZombieHandlerScript. Its animations (idle, walk, run, attack) play on the triggers "walk", "run" and
// "attack".
//
//   Content::ChaserLinks links{rig.player, rig.hud, pauseButton, rig.look, lookAtPoint};
//   GameObject* teacher = Content::BuildChaser(world, storyRoot, house.spots.at("Corridor"), links);
//   manager->teacher = teacher; // kept off until the level starts
#include "platform/core/Vector3.h"

namespace Engine {
class GameObject;
class MouseLook;
class Transform;
class World;
} // namespace Engine

namespace Content {

// Designer values of the chaser.
struct StoryChaserValues {
    static constexpr float kMaxAngle = 55;           // degrees either side of where it looks
    static constexpr float kMaxRadius = 9;           // metres it sees: about a room and a half
    static constexpr float kStoppingDistance = 1.2f; // metres: the catch distance
    static constexpr float kEyeHeight = 1.62f;       // metres above its feet
    static constexpr float kEyeAhead = 0.5f; // metres in front of its centre, clear of its own collider
    static constexpr float kRadius = 0.4f;   // metres: its collider and the room it needs
    static constexpr float kHeight = 1.95f;  // metres
};

// What the level hands the chaser: the player's node (the node with the player's collider), the HUD
// and the pause button hidden at the catch, the player's look switched off after it, and the point the
// player's view turns to (left empty: the chaser's own face). A pause button made after the chaser
// (the level flow's) is set on its ZombieHandlerScript later, within the same batch.
struct ChaserLinks {
    Engine::GameObject* player = nullptr;
    Engine::GameObject* UI = nullptr;
    Engine::GameObject* Pausebutton = nullptr;
    Engine::MouseLook* sml = nullptr;
    Engine::GameObject* LookAtPointForGameOver = nullptr;
};

// Builds the chaser named "teacher" under `parent`, its feet at `feet` (a point on the walkable
// surface), facing +z. Call it inside the scene's World::Batch; the object carries the Animator,
// NavMeshAgent, WaypointMover, FOVDetection and ZombieHandlerScript.
Engine::GameObject* BuildChaser(Engine::World& world, Engine::Transform* parent, Engine::Vector3 feet,
                                const ChaserLinks& links);

} // namespace Content
