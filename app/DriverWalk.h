#pragma once
// The driver's first-person moves: turning the view onto an object and walking the player to one, both
// through the input a player gives (look movement and the W key), never by placing the player.
#include <functional>
#include <string>

#include "app/Json.h"

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace App {

// Turns the first-person view so the middle of it rests on `target`'s position, as one look movement
// (pixels at the look's sensitivity), then runs one frame. Adds `yaw` and `pitch` (degrees) to `out`.
// Returns an error text, empty on success.
std::string LookAtObject(Engine::World& world, const Engine::GameObject& target,
                         const std::function<void()>& runFrame, JsonObject& out);

// Walks the player towards `target` along the walkable surface (straight on where there is none): each
// frame the view turns to the next corner of the path and W is held, until the feet are within
// `arrive` metres (across the floor) of the target's place on the floor, at most `maxFrames` frames.
// Fails when the time runs out or the player has made no headway for a second (a wall, a shut door,
// the thing itself when `arrive` is shorter than the reach of the player's body). Adds `position`
// (the feet) and `distance` (metres left) to `out`.
inline constexpr float kArriveMetres = 0.35f; // a player standing on the spot
std::string WalkToObject(Engine::World& world, const Engine::GameObject& target, float arrive,
                         long long maxFrames, const std::function<void()>& runFrame, JsonObject& out);

} // namespace App
