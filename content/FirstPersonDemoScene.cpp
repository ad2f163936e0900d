// "FirstPersonDemo": three rooms in a row for trying the first-person pieces together and for smoke
// tests: the player in the first room, a door on "openDoor" between the first and the second, a cup to
// take with the grab control, and a figure that walks a patrol path through the rooms on the baked
// walkable surface. Reached with `game --scene FirstPersonDemo`.
#include <algorithm>
#include <string>

#include "content/HouseProps.h"
#include "content/SceneBlocks.h"
#include "content/Scenes.h"
#include "platform/animation/Animator.h"
#include "platform/core/Color.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/fpkit/UseAction.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/WaypointMover.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr float kRoomWidth = 6; // metres along x
constexpr float kRoomDepth = 6; // metres along z
constexpr float kWallHeight = 2.6f;
constexpr float kWall = 0.2f;    // thickness
constexpr float kDoorway = 1.0f; // width of the gap in each inner wall
constexpr int kRooms = 3;

// Opens its door while the player stands in its zone (the glue a house's door component would be).
struct DemoDoorZone : Engine::Component {
    Engine::Ref<Engine::Animator> door;
    int inside = 0;
    void OnTriggerEnter(Engine::Collider* other) override { Count(other, 1); }
    void OnTriggerExit(Engine::Collider* other) override { Count(other, -1); }
    void Count(Engine::Collider* other, int by) {
        if (!other || !other->gameObject()->CompareTag("Player")) return;
        inside = std::max(0, inside + by);
        if (Engine::Animator* a = door.Get()) a->SetBool("openDoor", inside > 0);
    }
};

GameObject* Block(Engine::World& world, const std::string& name, Transform* parent, Vector3 at, Vector3 size,
                  Color color, Engine::NavMeshArea area) {
    GameObject* go =
        SolidBox(world, name, parent, at, size, Engine::Material::Make(color, Color::Black(), name));
    go->AddComponent<Engine::NavMeshModifier>()->area = area;
    return go;
}

} // namespace

void BuildFirstPersonDemo(Engine::World& world) {
    using Engine::NavMeshArea;
    GameObject* house = world.CreateGameObject("DemoHouse");
    Transform* root = &house->transform();
    auto* surface = house->AddComponent<Engine::NavMeshSurface>();
    surface->settings.agentRadius = 0.35f;
    surface->settings.agentHeight = 1.9f;

    // Each room its own warm colour, so the player can tell where they are.
    const Color floors[kRooms] = {Color::Rgb255(196, 150, 104), Color::Rgb255(170, 126, 90),
                                  Color::Rgb255(200, 164, 120)};
    const Color walls[kRooms] = {Color::Rgb255(224, 176, 120), Color::Rgb255(150, 190, 150),
                                 Color::Rgb255(160, 160, 210)};
    const float length = kRoomWidth * kRooms;
    for (int i = 0; i < kRooms; ++i) {
        const float cx = kRoomWidth * (static_cast<float>(i) + 0.5f);
        const std::string n = std::to_string(i + 1);
        Block(world, "Floor" + n, root, {cx, -0.1f, kRoomDepth / 2}, {kRoomWidth, 0.2f, kRoomDepth},
              floors[i], NavMeshArea::Walkable);
        Block(world, "NorthWall" + n, root, {cx, kWallHeight / 2, kRoomDepth + kWall / 2},
              {kRoomWidth, kWallHeight, kWall}, walls[i], NavMeshArea::Obstacle);
        Block(world, "SouthWall" + n, root, {cx, kWallHeight / 2, -kWall / 2},
              {kRoomWidth, kWallHeight, kWall}, walls[i], NavMeshArea::Obstacle);
        // One lamp per room, and a probe so the room's corners keep some light.
        GameObject* lamp = world.CreateGameObject("Lamp" + n, root);
        lamp->transform().localPosition = {cx, kWallHeight - 0.3f, kRoomDepth / 2};
        auto* light = lamp->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Point;
        light->color = Color::Rgb255(255, 236, 200);
        light->intensity = 0.8f;
        light->range = 6;
        GameObject* probe = world.CreateGameObject("Probe" + n, root);
        probe->transform().localPosition = {cx, kWallHeight / 2, kRoomDepth / 2};
        probe->AddComponent<Engine::ReflectionProbe>()->size = {kRoomWidth, kWallHeight, kRoomDepth};
        Block(world, "Ceiling" + n, root, {cx, kWallHeight + 0.1f, kRoomDepth / 2},
              {kRoomWidth, 0.2f, kRoomDepth}, Color::Rgb255(240, 236, 228), NavMeshArea::Ignore);
    }
    Block(world, "WestWall", root, {-kWall / 2, kWallHeight / 2, kRoomDepth / 2},
          {kWall, kWallHeight, kRoomDepth}, walls[0], NavMeshArea::Obstacle);
    Block(world, "EastWall", root, {length + kWall / 2, kWallHeight / 2, kRoomDepth / 2},
          {kWall, kWallHeight, kRoomDepth}, walls[kRooms - 1], NavMeshArea::Obstacle);
    // Inner walls with a doorway in the middle.
    const float side = (kRoomDepth - kDoorway) / 2;
    for (int i = 1; i < kRooms; ++i) {
        const float x = kRoomWidth * static_cast<float>(i);
        const std::string n = std::to_string(i);
        Block(world, "InnerWall" + n + "A", root, {x, kWallHeight / 2, side / 2}, {kWall, kWallHeight, side},
              walls[i], NavMeshArea::Obstacle);
        Block(world, "InnerWall" + n + "B", root, {x, kWallHeight / 2, kRoomDepth - side / 2},
              {kWall, kWallHeight, side}, walls[i], NavMeshArea::Obstacle);
        Block(world, "Lintel" + n, root, {x, (kWallHeight + 2.2f) / 2, kRoomDepth / 2},
              {kWall, kWallHeight - 2.2f, kDoorway}, walls[i], NavMeshArea::Obstacle);
    }
    // A step up onto a low platform in the last room, and a table with a cup to take in the first.
    Block(world, "Platform", root, {length - 1.5f, 0.1f, 1.5f}, {2.5f, 0.2f, 2.5f},
          Color::Rgb255(150, 110, 80), NavMeshArea::Walkable);
    Block(world, "Table", root, {3, 0.375f, 4.8f}, {1.4f, 0.75f, 0.8f}, Color::Rgb255(160, 105, 60),
          NavMeshArea::Obstacle);
    GameObject* cup = Block(world, "Cup", root, {3, 0.87f, 4.8f}, {0.18f, 0.24f, 0.18f},
                            Color::Rgb255(235, 90, 80), NavMeshArea::Ignore);
    cup->tag = Engine::UseAction::kUsableTag;

    // The door between rooms 1 and 2 hangs in the doorway and swings open while the player is near.
    GameObject* door = BuildDoor(world, "Room1", root, {kRoomWidth, 0, (kRoomDepth - kDoorway) / 2 + 0.05f},
                                 DoorLook{kDoorway - 0.1f, 2.1f, 0.05f, 95, Color::Rgb255(181, 122, 74)});
    door->transform().localRotation = Engine::Quaternion::Euler(0, -90, 0);
    GameObject* zone = world.CreateGameObject("Room1DoorZone", root);
    zone->transform().localPosition = {kRoomWidth, 1, kRoomDepth / 2};
    auto* box = zone->AddComponent<Engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {3, 2, kDoorway + 0.6f};
    zone->AddComponent<DemoDoorZone>()->door = door->GetComponent<Engine::Animator>();

    // Sunlight through the windows.
    GameObject* sun = world.CreateGameObject("Sun", root);
    sun->transform().localRotation = Engine::Quaternion::Euler(50, -30, 0);
    sun->AddComponent<Engine::Light>()->intensity = 0.45f;

    surface->BuildNavMesh();

    // A walker patrolling the two far rooms (it has no collider, and the door stays for the player).
    GameObject* path = world.CreateGameObject("PatrolPath", root);
    path->AddComponent<Engine::WaypointPath>();
    const Vector3 points[] = {{8, 0, 1.5f}, {16, 0, 1.5f}, {16, 0, 4.5f}, {8, 0, 4.5f}};
    for (int i = 0; i < 4; ++i)
        world.CreateGameObject("Point" + std::to_string(i), &path->transform())->transform().localPosition =
            points[i];
    GameObject* figure = BuildFigure(world, "Walker", root, "Walk");
    figure->transform().localPosition = {14, 0, 2};
    auto* agent = figure->AddComponent<Engine::NavMeshAgent>();
    agent->speed = 1.5f;
    agent->stoppingDistance = 0.2f;
    auto* mover = figure->AddComponent<Engine::WaypointMover>();
    mover->path = path->GetComponent<Engine::WaypointPath>();
    mover->speed = 1.5f;

    Engine::FirstPersonRig rig = Engine::FirstPersonKit::Create(world, {1.5f, 0, 1.5f}, 45);
    rig.use->grabHandler = [](GameObject* obj) {
        Engine::Debug::Log("demo: took " + obj->name);
        obj->world().Destroy(obj);
    };
}

} // namespace Content
