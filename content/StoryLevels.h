#pragma once
// The story levels as content builds them into the house: the level's record (its objects in guidance
// order, scenery, opening view, the chaser's patrol path), its locks and keys, and how many objects the
// player has to grab. The scene is built anew for every level, so only the chosen level's things are
// made.
#include <cstdint>
#include <vector>

#include "content/StoryValues.h"
#include "platform/core/Vector3.h"
#include "story/LevelSetting.h"

namespace Engine {
class GameObject;
class Transform;
class World;
} // namespace Engine

namespace Content {

struct StoryHouse;

struct StoryLevel {
    int32_t level = 1; // counted from 1
    const StoryValues::Level* design = nullptr;
    LevelSetting setting;        // Objects and the cut scene start off; StartLevelSettings shows them
    int32_t objectstoGrab = 0;   // the "Usable" objects of the level
    Engine::Vector3 playerStart; // the player's feet
    float playerYaw = 0;         // degrees
    Engine::Vector3 chaserStart; // the patrol's first point, away from the player's start
    std::vector<Engine::GameObject*> usables;
    std::vector<Engine::GameObject*> carryables;
    std::vector<Engine::GameObject*> keys; // one per locked door, in the design's order
};

// The design of a level counted from 1; a level outside 1..10 takes its nearest end (logged).
const StoryValues::Level& StoryLevelDesign(int32_t level);

// Where a design's place is in this house: the room's spot plus the offset. An unknown room is logged
// and reads as the player's start.
Engine::Vector3 PlaceIn(const StoryHouse& house, const StoryValues::Place& place);

// Builds the level's things under `parent` and sets the house's lock flags and keys. Call inside the
// World::Batch the house was built in, before the scene wakes (the house reads its flags then).
StoryLevel BuildStoryLevel(Engine::World& world, Engine::Transform* parent, StoryHouse& house, int32_t level);

} // namespace Content
