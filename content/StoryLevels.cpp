/*
 * Turns a level's design data into objects standing in a house that is already built, and gathers
 * them in one StoryLevel. BuildStoryLevel drives it: the level number picks a design, PlaceIn
 * turns room names and offsets into points, and the helpers build the things there. The results
 * are sorted into the objects to find, in guide order, and the surroundings. Locks are written to
 * the house itself, so this runs after BuildStoryHouse. An unknown level, room or guide name is
 * logged, then replaced or skipped, and the build goes on.
 */
#include "content/StoryLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/StoryHouse.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/World.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "story/CutScenePosition.h"
#include "story/DovransHouse.h"

namespace Content {

using Engine::GameObject;
using Engine::Vector3;
using StoryValues::Door;

namespace {

// std::atan2 gives radians, while the view angles below are in degrees.
constexpr float kDegrees = 180.0f / 3.14159265358979f;

// The house's lock flag and key field of a door (both glass doors share one key).
void LockDoor(Halvorn::DovransHouse& house, Door door, GameObject* key) {
    switch (door) {
    case Door::Main:
        house.mainDoorLocked = true, house.mainDoorKey = key;
        break;
    case Door::Back:
        house.backDoorLocked = true, house.backDoorKey = key;
        break;
    case Door::Room1:
        house.room1Locked = true, house.room1Key = key;
        break;
    case Door::Room2:
        house.room2Locked = true, house.room2Key = key;
        break;
    case Door::Room3:
        house.room3Locked = true, house.room3Key = key;
        break;
    case Door::Bathroom:
        house.bathroomLocked = true, house.bathroomKey = key;
        break;
    case Door::GlassDoor1:
        // The shared field holds one key: when a level locks both glass doors, the lock handled
        // last decides which key stays in it.
        house.glassDoor1Locked = true, house.glassDoorKey = key;
        break;
    case Door::GlassDoor2:
        house.glassDoor2Locked = true, house.glassDoorKey = key;
        break;
    case Door::GarageDoor:
        house.garagelocked = true, house.garageKey = key;
        break;
    }
}

// A decoration drawn only (no collider, so it never blocks a path): a balloon floats, the rest stand.
GameObject* BuildScenery(Engine::World& world, Engine::Transform* parent, const std::string& name,
                         Vector3 at) {
    // The name alone picks the shape, and the match is case-sensitive: any name containing
    // "Balloon" becomes a floating sphere, any other a low box.
    const bool balloon = name.find("Balloon") != std::string::npos;
    Engine::MeshRenderer* r = Engine::MeshRenderer::CreatePrimitive(
        world, balloon ? Engine::PrimitiveType::Sphere : Engine::PrimitiveType::Cube, name, parent,
        Engine::Material::Make(StoryValues::Scenery, Engine::Color::Black(), name));
    GameObject* go = r->gameObject();
    // The position is the shape's centre: a box 0.3 high is raised 0.15 so that its base rests on
    // the given point.
    go->transform().localPosition = at + Vector3{0, balloon ? 1.7f : 0.15f, 0};
    go->transform().localScale = balloon ? Vector3{0.35f, 0.42f, 0.35f} : Vector3{0.45f, 0.3f, 0.35f};
    return go;
}

// A hot thing to keep away from, an oven facing +z: a solid box tagged "hurt" (the player's walker loses
// the level when the player walks into it), standing on the floor, with glowing hobs on top and a
// glowing window in its door so it reads as hot in any light.
GameObject* BuildHazard(Engine::World& world, Engine::Transform* parent, const std::string& name,
                        Vector3 at) {
    const Vector3 size = StoryValues::HazardSize;
    GameObject* go = world.CreateGameObject(name, parent);
    go->tag = "hurt";
    // The given point is the foot. Raising the object by half its height puts its origin at the
    // middle of the box, and the parts below are placed from there.
    go->transform().localPosition = at + Vector3{0, size.y / 2, 0};
    go->AddComponent<Engine::BoxCollider>()->size = size;
    // Scale goes on the child part, never on the hazard object, so the collider's size isn't
    // multiplied by it.
    auto part = [&](const std::string& which, Engine::PrimitiveType shape, Vector3 centre, Vector3 scale,
                    Engine::Color color, Engine::Color glow) {
        Engine::MeshRenderer* r = Engine::MeshRenderer::CreatePrimitive(
            world, shape, name + which, &go->transform(), Engine::Material::Make(color, glow, name + which));
        r->transform().localPosition = centre;
        r->transform().localScale = scale;
    };
    part("Body", Engine::PrimitiveType::Cube, {}, size, StoryValues::OvenBody, Engine::Color::Black());
    // Centred on the front face, the 0.02 thick pane stands out by 0.01, so it isn't hidden inside
    // the body.
    part("Window", Engine::PrimitiveType::Cube, {0, -0.08f, size.z / 2},
         {size.x * 0.7f, size.y * 0.4f, 0.02f}, StoryValues::Hot, StoryValues::HotGlow);
    // The hobs sit a quarter of the width to each side: on an oven 1.0 wide, at x = -0.25 and
    // 0.25.
    for (float x : {-size.x / 4, size.x / 4})
        part(x < 0 ? "HobL" : "HobR", Engine::PrimitiveType::Cylinder, {x, size.y / 2 + 0.01f, 0},
             {0.26f, 0.01f, 0.26f}, StoryValues::Hot, StoryValues::HotGlow);
    return go;
}

// The opening view: a camera under the ceiling of a room, looking at the first thing to find (or
// along the room when that is elsewhere).
GameObject* BuildCutScene(Engine::World& world, Engine::Transform* parent, const StoryHouse& house,
                          const StoryValues::Level& design, const GameObject* first) {
    const Vector3 eye = PlaceIn(house, {design.cutSceneRoom}) + Vector3{0, StoryValues::CutSceneHeight, 0};
    // The fallback view looks towards +z and down: 1.2 down over 1.5 along is about 39 degrees
    // before the pitch limit.
    Vector3 look = eye + Vector3{0, -1.2f, 1.5f};
    if (first) {
        // Distance is measured on the floor plan only. An object within 0.5 is almost straight
        // below and gives no useful heading; one 6 or more away keeps the fallback view.
        const Vector3 d = first->transform().Position() - eye;
        if (std::sqrt(d.x * d.x + d.z * d.z) > 0.5f && std::sqrt(d.x * d.x + d.z * d.z) < 6)
            look = first->transform().Position();
    }
    const Vector3 d = look - eye;
    // Yaw 0 faces +z and 90 faces +x, hence x comes first. Pitch is positive downwards, so the
    // sign of d.y is turned round, and fmin limits only the downward tilt.
    const float yaw = std::atan2(d.x, d.z) * kDegrees;
    // Looking down no steeper than a child looking round a room: the room shows, not just the floor.
    const float pitch = std::fmin(StoryValues::CutSceneMaxPitch,
                                  -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees);
    GameObject* go = world.CreateGameObject("CutScene", parent);
    go->transform().SetPosition(eye);
    go->transform().SetRotation(Engine::Quaternion::Euler(pitch, yaw, 0));
    go->AddComponent<Engine::Camera>()->SetFirstPersonView();
    if (design.cutSceneSting) go->AddComponent<CutScenePosition>();
    return go;
}

// The points become children named Point0, Point1 and so on, in the design's order. An empty
// patrol still yields a path object, just without points.
GameObject* BuildPatrol(Engine::World& world, Engine::Transform* parent, const StoryHouse& house,
                        const StoryValues::Level& design) {
    GameObject* path = world.CreateGameObject("PatrolPath", parent);
    path->AddComponent<Engine::WaypointPath>();
    int i = 0;
    for (const StoryValues::Place& place : design.patrol) {
        GameObject* point = world.CreateGameObject("Point" + std::to_string(i++), &path->transform());
        point->transform().SetPosition(PlaceIn(house, place));
    }
    return path;
}

// Returns the address of the element inside the vector, not of a copy, because the caller
// subtracts data() from it to get an index. The first of two equal names wins; null means not
// found.
const StoryValues::Thing* FindThing(const std::vector<StoryValues::Thing>& things, const char* name) {
    for (const StoryValues::Thing& t : things)
        if (std::string(t.name) == name) return &t;
    return nullptr;
}

} // namespace

// Levels count from 1. With 10 levels, 0 gives level 1 and 12 gives level 10, each with a warning.
// The table must not be empty, since std::clamp needs its lower bound to be no greater than its
// upper.
const StoryValues::Level& StoryLevelDesign(int32_t level) {
    const auto count = static_cast<int32_t>(StoryValues::Levels.size());
    if (level < 1 || level > count) {
        const int32_t nearest = std::clamp(level, 1, count);
        Engine::Debug::LogWarning("Story mode: there is no level " + std::to_string(level) + "; level " +
                                  std::to_string(nearest) + "'s things are built");
        level = nearest;
    }
    return StoryValues::Levels[static_cast<size_t>(level - 1)];
}

// Offsets are added to the room's spot: LivingRoom at (3.5, 0, 3) with dx 1 and dz -0.5 gives
// (4.5, 0, 2.5). If PlayerStart is missing too, they count from the origin.
Vector3 PlaceIn(const StoryHouse& house, const StoryValues::Place& place) {
    auto spot = house.spots.find(place.room);
    if (spot == house.spots.end()) {
        Engine::Debug::LogWarning(std::string("Story mode: the house has no room '") + place.room +
                                  "'; the thing stands at the player's start");
        spot = house.spots.find("PlayerStart");
        if (spot == house.spots.end()) return {place.dx, 0, place.dz};
    }
    return spot->second + Vector3{place.dx, 0, place.dz};
}

StoryLevel BuildStoryLevel(Engine::World& world, Engine::Transform* parent, StoryHouse& house,
                           int32_t level) {
    StoryLevel out;
    const int32_t count = static_cast<int32_t>(StoryValues::Levels.size());
    // Clamped here as well so that the stored number matches the design used; StoryLevelDesign
    // still gets the raw number, so that it can warn.
    out.level = std::clamp(level, 1, count);
    const StoryValues::Level& design = StoryLevelDesign(level);
    out.design = &design;

    GameObject* things = world.CreateGameObject("Level" + std::to_string(out.level), parent);
    Engine::Transform* at = &things->transform();

    // Built in design order, so out.usables[i] belongs to design.usables[i], and likewise for
    // carryables. The guide lookup relies on this; don't skip or reorder entries here.
    for (const StoryValues::Thing& t : design.usables)
        out.usables.push_back(
            BuildUsable(world, at, t.name, PlaceIn(house, t.at) + Vector3{0, StoryValues::UsableLift, 0}));
    for (const StoryValues::Thing& t : design.carryables)
        out.carryables.push_back(BuildCarryable(
            world, at, t.name, PlaceIn(house, t.at) + Vector3{0, StoryValues::CarryableLift, 0}));
    // Counts the usables only; carryables don't add to it, even when the guide names them.
    out.objectstoGrab = static_cast<int32_t>(out.usables.size());

    // The objects to find, in guidance order; they come on when the level starts.
    for (const char* name : design.guide) {
        // The pointer's distance from the start of the design list is the index of the built
        // object: the third usable gives 2. Usables are searched first, so they win a shared name.
        GameObject* found = nullptr;
        if (const StoryValues::Thing* u = FindThing(design.usables, name))
            found = out.usables[static_cast<size_t>(u - design.usables.data())];
        else if (const StoryValues::Thing* c = FindThing(design.carryables, name))
            found = out.carryables[static_cast<size_t>(c - design.carryables.data())];
        if (!found) {
            Engine::Debug::LogWarning("Story level " + std::to_string(out.level) + ": '" + name +
                                      "' is in the guide but not in the level; skipped");
            continue;
        }
        found->SetActive(false);
        out.setting.Objects.emplace_back(found);
    }
    // Carryables the guide does not name are the level's scenery: on from the scene start.
    for (GameObject* c : out.carryables)
        if (std::find_if(out.setting.Objects.begin(), out.setting.Objects.end(),
                         [c](const auto& o) { return o.Get() == c; }) == out.setting.Objects.end())
            out.setting.EnvironemtnObjects.emplace_back(c);

    for (const StoryValues::Lock& lock : design.locks) {
        GameObject* key = BuildKey(world, at, lock.door, PlaceIn(house, lock.key));
        out.keys.push_back(key);
        // Without a house component the keys are still built, but no door gets locked.
        if (house.house) LockDoor(*house.house, lock.door, key);
        out.setting.EnvironemtnObjects.emplace_back(key);
    }
    for (const StoryValues::Thing& t : design.scenery) {
        GameObject* go = BuildScenery(world, at, t.name, PlaceIn(house, t.at));
        go->SetActive(false); // the level controller switches its scenery on
        out.setting.EnvironemtnObjects.emplace_back(go);
    }

    // Unlike the scenery, hazards are not switched off here.
    for (const StoryValues::Thing& t : design.hazards)
        out.setting.EnvironemtnObjects.emplace_back(BuildHazard(world, at, t.name, PlaceIn(house, t.at)));

    // Needs the guide loop to have run: the view aims at the first object found there, or gets
    // null and uses the fallback.
    out.setting.cutscene = BuildCutScene(
        world, at, house, design, out.setting.Objects.empty() ? nullptr : out.setting.Objects[0].Get());
    out.setting.wayPoint = BuildPatrol(world, at, house, design);
    out.setting.isFindObjects = design.ending == StoryValues::Ending::Collecting;
    out.playerStart = PlaceIn(house, design.start);
    out.playerYaw = design.playerYaw;
    // The chaser begins on the patrol's first point, the same place as Point0; with no patrol it
    // gets the player's start.
    out.chaserStart = design.patrol.empty() ? out.playerStart : PlaceIn(house, design.patrol.front());
    return out;
}

} // namespace Content
