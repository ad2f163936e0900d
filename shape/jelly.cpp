/*
 * Switches the ball between shapes by activating one and deactivating the others. Start shows
 * shape 0, and each accepted tap in LateUpdate moves num on by one and wraps at the end;
 * gameScript decides whether a tap counts.
 */
#include "shape/jelly.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "shape/gameScript.h"

void jelly::Start() {
    if (!Instance) Instance = this;
    ball_position = world().Find("cube");
    if (!ball_position)
        Engine::Debug::LogWarning("jelly: no marker named \"cube\"; shapes start where they are");
    if (shapes.empty()) {
        Engine::Debug::LogError("jelly: no shapes; the ball cannot switch");
        return;
    }
    Show(0);
}

void jelly::Show(int index) {
    num = index;
    for (size_t i = 0; i < shapes.size(); ++i)
        if (Engine::GameObject* s = shapes[i].Get()) s->SetActive(static_cast<int>(i) == index);
}

Engine::GameObject* jelly::Shown() const {
    // num is public, so its range is checked before it is used as an index.
    if (shapes.empty() || num < 0 || num >= static_cast<int>(shapes.size())) return nullptr;
    return shapes[static_cast<size_t>(num)].Get();
}

void jelly::LateUpdate() {
    const bool padTap = gameScript::PadTap();
    if (shapes.empty() || !(Engine::Input::GetMouseButtonDown(0) || padTap)) return;
    gameScript* game = gameScript::Instance.Get();
    if (!game || !game->TakesTaps() || (!padTap && gameScript::PressOnUi())) return;
    int next = num + 1;
    // With three shapes, 2 is followed by 0.
    if (next >= static_cast<int>(shapes.size())) next = 0;
    Show(next);
}
