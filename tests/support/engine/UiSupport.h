#pragma once
// The few UI moves the fixtures share: find a button and press it as a finger reaches it (the driver's
// rule: it must be shown and be what a press at its centre hits), read a label, place a box.
#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Store;
class World;
} // namespace Engine

namespace TestSupport {

// The button of the object named `name`, as the driver finds it: the first shown one, else the first
// hidden one; null for none.
Engine::Button* ButtonNamed(Engine::World& world, const std::string& name);
// Whether a press at the centre of `name` reaches its button now.
bool Reachable(Engine::World& world, const std::string& name);
// Presses `name` as a finger would and runs one frame of `dt` seconds; what the button's press
// answered. When it cannot be reached (no such button, hidden, or something else takes the press)
// nothing is pressed and `error` says why.
bool PressReachable(Engine::World& world, const std::string& name, double dt, std::string& error);
// The text of `name` (shown or not, first in hierarchy order) or of the first text under it;
// "(no text NAME)" when there is none.
std::string LabelOf(Engine::World& world, const std::string& name);
// A rect transform on `go` placed by its bottom-left corner, in reference units (pixels at 1280x720).
Engine::RectTransform* PlaceBox(Engine::GameObject* go, float x, float y, float w, float h);
// Opens `store` in memory and makes it the store game code reads.
void UseMemoryStore(Engine::Store& store);

} // namespace TestSupport
