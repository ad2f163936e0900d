#pragma once
// The driver's reach into UI, input and sound: kept apart so Driver.cpp stays about commands.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Json.h"

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace App {

// Adds text, interactable and fill (when the object has them) to a `get` answer.
void DescribeUi(Engine::GameObject* go, JsonObject& out);
// Adds text and bound operations to a `tree` node.
void DescribeUiForTree(Engine::GameObject* go, JsonObject& out);
// Reads text / interactable / fill as the text an `expect` compares; false if the object has no such field.
bool ReadField(Engine::GameObject* go, const std::string& field, std::string& out);
// Clips started since the last call, as JSON objects {"name":…,"kind":"music"|"effect"}; `dropped` gets
// how many older ones the record's cap left out.
std::vector<std::string> TakePlayed(Engine::World& world, size_t& dropped);

// Pointer down and up at the centre of the first active button named `name` or bound to an operation
// named `name` (or whose own or child text equals it when `byLabel`), through the hit test. Returns an
// error text, empty on success; `pressed` gets the button object's name.
std::string PressButton(Engine::World& world, const std::string& name, bool byLabel, std::string& pressed,
                        const std::function<void()>& runFrame);
void TapAt(Engine::World& world, float x, float y, const std::function<void()>& runFrame);
// holdFrames < 0: a key press (down one frame, up the next); else down for that many frames, then up.
std::string PressKey(Engine::World& world, const std::string& key, long long holdFrames,
                     const std::function<void(long long)>& runFrames);
void QueueLook(Engine::World& world, float dx, float dy);
std::string TypeInto(Engine::World& world, const std::string& name, const std::string& text);

} // namespace App
