/*
 * Finds objects by name in a world and works on their button, text or rectangle. PressReachable
 * rests on Reachable and both rest on ButtonNamed, so a press passes the same lookup and hit test
 * that a test can ask about alone.
 */
#include "tests/support/engine/UiSupport.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

namespace TestSupport {

Engine::Button* ButtonNamed(Engine::World& world, const std::string& name) {
    Engine::GameObject* go = world.Find(name);
    // Runs when no shown object has the name. A shown object without a button gives null; hidden
    // namesakes are not tried then.
    if (!go) go = world.Find(name, true);
    return go ? go->GetComponent<Engine::Button>() : nullptr;
}

bool Reachable(Engine::World& world, const std::string& name) {
    Engine::Button* b = ButtonNamed(world, name);
    return b && b->gameObject()->ActiveInHierarchy() &&
           Engine::UiEventSystem::HitTest(world, Engine::UiEventSystem::ScreenCenter(b->gameObject())) == b;
}

bool PressReachable(Engine::World& world, const std::string& name, double dt, std::string& error) {
    error.clear();
    Engine::Button* b = ButtonNamed(world, name);
    if (!b) {
        error = "no button named " + name;
        return false;
    }
    if (!Reachable(world, name)) {
        error = name + " cannot be reached by a finger now";
        return false;
    }
    const bool pressed = b->Press();
    // The frame runs even when Press answers false; the two early returns above leave the world
    // unstepped.
    world.Frame(dt);
    return pressed;
}

std::string LabelOf(Engine::World& world, const std::string& name) {
    Engine::GameObject* go = world.Find(name, true);
    Engine::Text* t = go ? go->GetComponentInChildren<Engine::Text>(true) : nullptr;
    return t ? t->text : "(no text " + name + ")";
}

Engine::RectTransform* PlaceBox(Engine::GameObject* go, float x, float y, float w, float h) {
    auto* rt = go->AddComponent<Engine::RectTransform>();
    // Both anchors and the pivot at zero make anchoredPosition the bottom-left corner and
    // sizeDelta the plain size: x 10 with w 100 spans 10 to 110.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    return rt;
}

void UseMemoryStore(Engine::Store& store) {
    store.OpenInMemory();
    Engine::Store::SetCurrent(&store);
}

} // namespace TestSupport
