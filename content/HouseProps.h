#pragma once
// Animated pieces of the story house, built by content: a door that swings on its "openDoor" bool and
// the chaser's figure with its idle, walk, run and attack moves. Each builder returns the object that
// carries the Animator.
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace Engine {
class AnimationClip;
class AnimatorController;
class GameObject;
class Transform;
class World;
} // namespace Engine

namespace Content {

struct DoorLook {
    float width = 0.9f;  // metres
    float height = 2.1f; // metres
    float thickness = 0.05f;
    float openAngle = 95; // degrees about the hinge, opening away from -z
    Engine::Color color = Engine::Color::Rgb255(181, 122, 74); // warm wood
};

// States "Closed" (default), "Opening", "Open", "Closing"; the bool "openDoor" drives them. A swing
// that has begun runs to its end before the door turns back, so it never jumps.
std::shared_ptr<Engine::AnimatorController> DoorController(float openAngle = 95);

// A door named `name` (the name a house's door table knows it by) whose hinge stands at `hinge` in the
// parent's space: the object carries the Animator, its child "Hinge" turns, and the hinge's child
// "Panel" is the drawn leaf with a box collider, reaching `width` along +x when closed.
Engine::GameObject* BuildDoor(Engine::World& world, const std::string& name, Engine::Transform* parent,
                              Engine::Vector3 hinge, const DoorLook& look = {});

// One state named `name` playing `clip` from when its animator comes on: a looping clip loops, a
// one-shot plays once and holds its last pose.
std::shared_ptr<Engine::AnimatorController> OneClipController(const std::string& name,
                                                              std::shared_ptr<Engine::AnimationClip> clip);

// Triggers "idle", "walk", "run", "attack", each taken from any state; states "Idle", "Walk", "Run",
// "Attack" (played once and held). `defaultState` is what the figure plays when it comes on.
std::shared_ptr<Engine::AnimatorController> FigureController(const std::string& defaultState = "Idle");

struct FigureLook {
    Engine::Color body = Engine::Color::Rgb255(244, 143, 77); // a round orange figure
    Engine::Color head = Engine::Color::Rgb255(255, 205, 160);
    Engine::Color limbs = Engine::Color::Rgb255(94, 53, 177);
};

// A round comic figure about 1.95 m tall, its feet at the object's origin, facing +z: nodes "Body",
// "Head", "ArmL", "ArmR", "LegL", "LegR" (the limbs turn at the shoulders and hips). Drawn only: the
// figure has no collider of its own.
Engine::GameObject* BuildFigure(Engine::World& world, const std::string& name, Engine::Transform* parent,
                                const std::string& defaultState = "Idle", const FigureLook& look = {});

// The story house's teacher, as a child meets her in every opening and level: a green cardigan with
// blue sleeves; DressAsTeacher adds her hair bun, red nose and yellow bow tie to a figure.
FigureLook TeacherLook();
void DressAsTeacher(Engine::World& world, Engine::GameObject* figure);

} // namespace Content
