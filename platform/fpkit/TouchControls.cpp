/*
 * Turns the primary pointer into either a walk stick or a view drag for the first-person controls.
 * In Update a press off the UI picks the mode from where it landed, and that mode holds until the
 * button is no longer held, wherever the finger moves. The stick mode writes a vector of length at
 * most 1 to the mover and moves the stick graphics; the look mode passes the pointer's movement to
 * MouseLook. Release brings both back to rest.
 */
#include "platform/fpkit/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

namespace Engine {

void TouchControls::Interact() {
    // Both events go in together; the input system latches one change per key a frame, so the
    // release lands a frame after the press.
    InputSystem& in = world().GetOrAddSystem<InputSystem>();
    in.QueueKeyDown(KeyCode::E);
    in.QueueKeyUp(KeyCode::E);
}

// Ends a drag in progress, so the mover does not keep its last stick vector.
void TouchControls::OnDisable() {
    Release();
}

void TouchControls::Release() {
    drag_ = Drag::None;
    if (FirstPersonController* m = mover.Get()) m->stick = {};
    PlaceStick({}, {}, false);
}

void TouchControls::PlaceStick(Vector2 origin, Vector2 knob, bool visible) {
    for (GameObject* g : {stickBase.Get(), stickKnob.Get()}) {
        if (!g) continue;
        if (g->ActiveSelf() != visible) g->SetActive(visible);
        auto* rect = g->GetComponent<RectTransform>();
        Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!rect || !canvas || !visible) continue;
        // Screen pixels to the canvas's reference units, from its centre (the stick's anchor).
        const UiFrame frame = canvas->Frame();
        const Vector2 at = g == stickBase.Get() ? origin : knob;
        // A scale of zero or less counts as 1, which keeps the divisions below finite.
        const float sx = frame.scale.x > 0 ? frame.scale.x : 1, sy = frame.scale.y > 0 ? frame.scale.y : 1;
        const Vector2 ref{(at.x - frame.offset.x) / sx, (at.y - frame.offset.y) / sy};
        rect->anchoredPosition = ref - frame.content.Center();
    }
}

void TouchControls::Update() {
    const Vector3 p3 = Input::mousePosition();
    const Vector2 p{p3.x, p3.y};
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());

    if (Input::GetMouseButtonDown(0)) {
        Release();
        // A finger on a button is that button's; the stick and the look area take the rest.
        if (!UiEventSystem::HitTest(world(), p)) {
            // On a 1000 pixel wide screen with the default zone, x below 400 is the stick, 400 to
            // 499 is nothing and 500 up is the look area.
            drag_ = p.x < w * stickZoneWidth ? Drag::Stick : (p.x >= w / 2 ? Drag::Look : Drag::None);
            origin_ = last_ = p;
        }
    }
    if (drag_ != Drag::None && !Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) {
        Release();
        return;
    }
    if (drag_ == Drag::Stick) {
        // With the default 0.1 and a height of 720 the radius is 72 pixels: a 36 pixel drag gives
        // 0.5, a 144 pixel drag is cut to 1.
        const float radius = std::max(1.0f, stickRadius * h);
        Vector2 d = (p - origin_) * (1 / radius);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len > 1) d = d * (1 / len);
        if (FirstPersonController* m = mover.Get()) m->stick = d;
        PlaceStick(origin_, origin_ + d * radius, true);
    } else if (drag_ == Drag::Look) {
        if (MouseLook* l = look.Get()) l->AddLook((p - last_) * lookScale);
    }
    last_ = p;
}

} // namespace Engine
