#include "math/MenuManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Vector3.h"
#include "platform/core/World.h"

namespace MenuCorvel {

void MenuManager::Awake() {
    // The mode opens on its menu, whatever the scene was saved with.
    Show(MENU, true, "MENU");
    Show(GAME, false, "GAME");
    Show(SETTING, false, "SETTING");
}

void MenuManager::Show(const Engine::Ref<Engine::GameObject>& panel, bool shown, const char* field) {
    if (Engine::GameObject* go = panel.Get())
        go->SetActive(shown);
    else
        Engine::Debug::LogWarning(std::string("MenuManager: '") + field + "' is not set; it cannot be " +
                                  (shown ? "shown" : "hidden"));
}

void MenuManager::Update() {
    Engine::Image* background = BACKGROUND_BACK.Get();
    if (!background) {
        if (!warnedBackground_) {
            warnedBackground_ = true;
            Engine::Debug::LogWarning(
                "MenuManager: 'BACKGROUND_BACK' is not set; the background keeps its colour");
        }
        return;
    }
    // Seconds of game time since the start: after the first second this writes NORMAL_COLOR outright. A
    // flash still shows because the math game's flash runs as a timed sequence, after Update, and
    // overwrites this within the same frame.
    const float g = std::clamp(static_cast<float>(world().time().time), 0.0f, 1.0f);
    const Engine::Color c = background->color;
    background->color = {c.r + (NORMAL_COLOR.r - c.r) * g, c.g + (NORMAL_COLOR.g - c.g) * g,
                         c.b + (NORMAL_COLOR.b - c.b) * g, c.a + (NORMAL_COLOR.a - c.a) * g};
}

void MenuManager::GoToGame() {
    GoOut(MENU.Get(), kTransitionSeconds, 0);
    GoIn(GAME.Get(), kTransitionSeconds, kTransitionSeconds);
}

void MenuManager::GoToMenu() {
    GoOut(GAME.Get(), kTransitionSeconds, 0);
    GoIn(MENU.Get(), kTransitionSeconds, kTransitionSeconds);
}

void MenuManager::OpenSettings() {
    GoOut(MENU.Get(), kTransitionSeconds, 0);
    GoIn(SETTING.Get(), kTransitionSeconds, kTransitionSeconds);
}

void MenuManager::CloseSettings() {
    GoOut(SETTING.Get(), kTransitionSeconds, 0);
    GoIn(MENU.Get(), kTransitionSeconds, kTransitionSeconds);
}

void MenuManager::GoOut(Engine::GameObject* obj, float time, float delay) {
    Move(obj, 1, 0, time, delay, "GoOut");
}

void MenuManager::GoIn(Engine::GameObject* obj, float time, float delay) {
    Move(obj, 0, 1, time, delay, "GoIn");
}

void MenuManager::Move(Engine::GameObject* obj, float from, float to, float time, float delay,
                       const char* who) {
    if (!obj) {
        Engine::Debug::LogWarning(std::string("MenuManager.") + who +
                                  ": the panel is not set; nothing moves");
        return;
    }
    // A panel sent back before its last change ended (settings closed at once) follows the newer
    // change only; otherwise the older one would hide it again when it ends.
    std::erase_if(running_, [this](const Running& r) { return !world().IsSequenceRunning(r.sequence); });
    for (auto it = running_.begin(); it != running_.end(); ++it)
        if (it->object == obj->Id()) {
            StopCoroutine(it->sequence);
            running_.erase(it);
            break;
        }
    obj->transform().localScale = Engine::Vector3::One() * from;
    Engine::SequenceHandle h = StartCoroutine(Transition(obj, to, time, delay));
    if (world().IsSequenceRunning(h)) running_.push_back({obj->Id(), h});
}

Engine::Coroutine MenuManager::Transition(Engine::Ref<Engine::GameObject> obj, float target, float time,
                                          float delay) {
    obj->SetActive(true); // both panels are up while they change
    co_await Engine::Wait(delay);
    Engine::GameObject* go = obj.Get();
    if (!go) co_return; // the panel was removed meanwhile
    const Engine::Vector3 start = go->transform().localScale;
    const Engine::Vector3 end = Engine::Vector3::One() * target;
    float remaining = time; // seconds of game time
    for (;;) {
        go = obj.Get();
        if (!go) co_return;
        if (remaining <= 0) {
            go->transform().localScale = end;
            go->SetActive(target > 0);
            co_return;
        }
        remaining -= static_cast<float>(world().time().deltaTime);
        const float t = time > 0 ? std::clamp(remaining / time, 0.0f, 1.0f) : 0.0f;
        go->transform().localScale = end + (start - end) * t;
        co_await Engine::NextFrame();
    }
}

} // namespace MenuCorvel
