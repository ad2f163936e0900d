/*
 * Creates UI objects in code and sets their components, so that scene builders can lay out a
 * screen in a few calls. Apart from the canvas, what is made here hangs under the parent passed in
 * and lives in that parent's world. Buttons are composed from the other builders: a panel for the
 * face and a text for the label.
 */
#include "content/UiKit.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Content {

namespace {

// Shared start of panels and texts: an object under the parent with a fixed position and size. The
// parent is dereferenced at once, so it must not be null.
Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                          Engine::Vector2 size) {
    Engine::GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return go;
}

} // namespace

Engine::GameObject* MakeCanvas(Engine::World& world, const std::string& name, int sortingOrder) {
    Engine::GameObject* go = world.CreateGameObject(name);
    go->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    return go;
}

// Does not go through Child, because the rectangle follows the parent's size instead of a fixed
// one.
Engine::GameObject* MakeBackdrop(Engine::GameObject* parent, const std::string& name, Engine::Color color) {
    Engine::GameObject* go = parent->world().CreateGameObject(name, &parent->transform());
    go->AddComponent<Engine::RectTransform>()->StretchToParent();
    go->AddComponent<Engine::Image>()->color = color;
    return go;
}

Engine::GameObject* MakePanel(Engine::GameObject* parent, const std::string& name, Engine::Vector2 at,
                              Engine::Vector2 size, Engine::Color color) {
    Engine::GameObject* go = Child(parent, name, at, size);
    go->AddComponent<Engine::Image>()->color = color;
    return go;
}

Engine::Text* MakeText(Engine::GameObject* parent, const std::string& name, const std::string& text,
                       Engine::Vector2 at, Engine::Vector2 size, int fontSize, Engine::Color color,
                       bool bold) {
    Engine::GameObject* go = Child(parent, name, at, size);
    auto* t = go->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false; // labels never swallow a press meant for what is under them
    return t;
}

Engine::Button* MakeButton(Engine::GameObject* parent, const std::string& name, const std::string& label,
                           Engine::Vector2 at, Engine::Vector2 size, Engine::Color color,
                           const std::string& operation, std::function<void()> onPress, int fontSize) {
    // The panel brings the Image that gives the button its colour; the Button component sits on
    // the same object, which is also the label's parent.
    Engine::GameObject* go = MakePanel(parent, name, at, size, color);
    auto* button = go->AddComponent<Engine::Button>();
    button->onClick.AddListener(std::move(onPress), operation);
    // An empty label makes no "Label" child at all, so code that looks for one must allow for its
    // absence. Otherwise the label gets the button's full size and is centred on it.
    if (!label.empty())
        MakeText(go, "Label", label, {0, 0}, size, fontSize, Engine::Color::Rgb255(255, 255, 255), true);
    return button;
}

} // namespace Content
