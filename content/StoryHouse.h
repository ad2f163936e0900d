#pragma once
// The story house, built from primitives: the rooms, the nine doors (named as the door table knows
// them) with their zones and swings, the lamps with their switches and probes, the bin, the wall
// switch with its "button" zone and the kitchen door, furniture, windows and daylight, the climbable
// playhouse in the back garden, and the baked walkable surface. A level puts its own things in it (keys,
// objects to collect, carryable objects) with the builders below, and sets the house's lock flags before the
// scene wakes.
#include <map>
#include <string>

#include "platform/core/Vector3.h"
#include "story/DovransEngine.h"

namespace Engine {
class Animator;
class GameObject;
class NavMeshSurface;
class Transform;
class World;
} // namespace Engine

namespace Halvorn {
class DovransHouse;
}

namespace Content {

struct StoryHouse {
    Engine::GameObject* root = nullptr;
    Halvorn::DovransHouse* house = nullptr; // lock flags and keys are the level's to set
    Engine::NavMeshSurface* surface = nullptr;
    // Floor points on the walkable surface, by name: the rooms "LivingRoom", "Kitchen", "KidsRoom",
    // "Bedroom2", "Bedroom3", "Bathroom", "Corridor", "Garage", "Garden", and "PlayerStart".
    std::map<std::string, Engine::Vector3, std::less<>> spots;
    // The nine doors by object name: each carries its Animator ("openDoor").
    std::map<std::string, Engine::GameObject*, std::less<>> doors;
    Engine::Animator* wallSwitch = nullptr;   // the switch of the switch-button ending
    Engine::Animator* kitchenDoor = nullptr;  // opens with the wall switch
    Engine::GameObject* buttonZone = nullptr; // trigger tagged "button" in front of the wall switch
    Engine::GameObject* bin = nullptr;        // carries the bin's trigger volume
    Engine::GameObject* binArrow = nullptr;   // the arrow over the bin
    Engine::GameObject* ledge = nullptr;      // at the playhouse's ladder: switches the climb on
    Engine::GameObject* climb = nullptr;      // its climb trigger (off until then) with the EdgeClimb
    Engine::GameObject* climbTop = nullptr;   // where a climb ends, on the playhouse's deck
};

// Builds the house under `parent` and bakes its walkable surface. Call inside a World::Batch.
StoryHouse BuildStoryHouse(Engine::World& world, Engine::Transform* parent);

// A key object for `door` standing at `at` (a trigger collider, a Keys component).
Engine::GameObject* BuildKey(Engine::World& world, Engine::Transform* parent,
                             Halvorn::DovransEngine::Doors door, Engine::Vector3 at);

// A small object tagged "Usable" to collect with the grab control, named `name`.
Engine::GameObject* BuildUsable(Engine::World& world, Engine::Transform* parent, const std::string& name,
                                Engine::Vector3 at);

// A carryable house object named `name`, tagged "Interactable", with a rigid body and a renderer.
Engine::GameObject* BuildCarryable(Engine::World& world, Engine::Transform* parent, const std::string& name,
                                   Engine::Vector3 at);

} // namespace Content
