#pragma once
// Building blocks for UI tests: a world with input and UI systems, and boxes placed by their
// bottom-left corner in reference units (at the default 1280x720 screen, reference units are pixels).
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/engine/UiSupport.h"

namespace UiTest {

using namespace Engine;

using TestSupport::PlaceBox;

struct UiWorld {
    World world;
    InputSystem& input = world.GetOrAddSystem<InputSystem>();
    UiEventSystem& ui = world.GetOrAddSystem<UiEventSystem>();

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* c = world.CreateGameObject(name)->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A button with an image, counting its presses in `clicks`.
    Button* MakeButton(Transform* parent, const std::string& name, float x, float y, float w, float h,
                       int* clicks = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        PlaceBox(go, x, y, w, h);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; }, name + "Pressed");
        return b;
    }
    Image* MakeImage(Transform* parent, const std::string& name, float x, float y, float w, float h) {
        GameObject* go = world.CreateGameObject(name, parent);
        PlaceBox(go, x, y, w, h);
        return go->AddComponent<Image>();
    }
    // The name of the button a press at `p` reaches, or "" for none.
    std::string HitName(Vector2 p) const {
        Button* b = UiEventSystem::HitTest(world, p);
        return b ? b->Name() : std::string();
    }
    void Frame() { world.Frame(1.0 / 60); }
};

} // namespace UiTest
