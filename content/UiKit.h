#pragma once
// Small builders the scene content uses to lay out UI in the 1280x720 reference layout. Positions are
// reference units from the parent's centre (x right, y up); sizes are reference units.
#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class World;
} // namespace Engine

namespace Content {

Engine::GameObject* MakeCanvas(Engine::World& world, const std::string& name, int sortingOrder = 0);
// A full-size coloured backdrop under `parent`.
Engine::GameObject* MakeBackdrop(Engine::GameObject* parent, const std::string& name, Engine::Color color);
Engine::GameObject* MakePanel(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                              Engine::Vector2 size, Engine::Color color);
Engine::Text* MakeText(Engine::GameObject* parent, const std::string& name, const std::string& text,
                       Engine::Vector2 at, Engine::Vector2 size, int fontSize, Engine::Color color,
                       bool bold = false);
// A button with a label child named "Label"; `operation` names what it is bound to.
Engine::Button* MakeButton(Engine::GameObject* parent, const std::string& name, const std::string& label,
                           Engine::Vector2 at, Engine::Vector2 size, Engine::Color color,
                           const std::string& operation, std::function<void()> onPress, int fontSize = 36);

} // namespace Content
