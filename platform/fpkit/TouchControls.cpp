/*
 * Turns the pointer and the other touches into walking and looking. Each frame Update first feeds
 * presses and releases into two holds, one for the stick and one for the view, then reads where
 * each holding finger is now. The stick hold writes a direction to the mover and places the two
 * stick graphics, while the view hold passes its movement since the last frame to the look
 * component. A hold belongs to one finger from press to release, and disabling the component drops
 * both.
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

// Down is queued before up in the same call, so one tap leaves no key held.
void TouchControls::Interact() {
    InputSystem& in = world().GetOrAddSystem<InputSystem>();
    in.QueueKeyDown(KeyCode::E);
    in.QueueKeyUp(KeyCode::E);
}

void TouchControls::OnDisable() {
    ReleaseStick();
    view_ = {};
}

// Reports the pointer alone: with a second finger on the stick this can be None while walking() is
// true.
TouchControls::Drag TouchControls::drag() const {
    if (stick_.held && stick_.byPointer) return Drag::Stick;
    if (view_.held && view_.byPointer) return Drag::Look;
    return Drag::None;
}

// The pointer is matched without its finger number; other touches must match by id.
bool TouchControls::Owns(const Hold& h, bool byPointer, int64_t finger) {
    return h.held && h.byPointer == byPointer && (byPointer || h.finger == finger);
}

// The mover keeps the last stick value it was given, so it is zeroed here or the player would walk
// on.
void TouchControls::ReleaseStick() {
    stick_ = {};
    if (FirstPersonController* m = mover.Get()) m->stick = {};
    PlaceStick({}, {}, false);
}

void TouchControls::LetGo(bool byPointer, int64_t finger) {
    if (Owns(stick_, byPointer, finger)) ReleaseStick();
    if (Owns(view_, byPointer, finger)) view_ = {};
}

void TouchControls::Press(bool byPointer, int64_t finger, Vector2 at) {
    LetGo(byPointer, finger); // a press whose release was never seen
    // A finger on a button is that button's; the stick and the look area take the rest.
    if (UiEventSystem::HitTest(world(), at)) return;
    const float w = static_cast<float>(Screen::width());
    // With a width of 1000 and a zone of 0.4, x below 400 is the stick, 500 and up is the view,
    // and 400 to 499 does nothing.
    Hold* h = at.x < w * stickZoneWidth ? &stick_ : (at.x >= w / 2 ? &view_ : nullptr);
    if (!h || h->held) return; // the finger already there keeps it
    *h = {true, byPointer, finger, at, at};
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
        const float sx = frame.scale.x > 0 ? frame.scale.x : 1, sy = frame.scale.y > 0 ? frame.scale.y : 1;
        // For example, x 600 with offset 0 and scale 2 becomes 300; a content centre at 250 then
        // gives an anchored x of 50.
        const Vector2 ref{(at.x - frame.offset.x) / sx, (at.y - frame.offset.y) / sy};
        rect->anchoredPosition = ref - frame.content.Center();
    }
}

void TouchControls::Update() {
    const Vector3 p3 = Input::mousePosition();
    const Vector2 pointer{p3.x, p3.y};
    const std::vector<Touch>& touches = Input::Touches();

    if (Input::GetMouseButtonDown(0)) Press(true, 0, pointer);
    // A press reported this frame keeps its hold even if the button is already up; the next frame
    // lets it go.
    if (!Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) LetGo(true, 0);
    // The other fingers; the one that is the pointer was handled above.
    for (const Touch& t : touches) {
        if (t.pointer) continue;
        if (t.phase == Touch::Phase::Began)
            Press(false, t.id, t.position);
        else if (t.phase == Touch::Phase::Ended)
            LetGo(false, t.id);
    }

    // Where a hold's finger is now; false once it has left the touch list without its end.
    auto at = [&](const Hold& h, Vector2& out) {
        if (h.byPointer) {
            out = pointer;
            return true;
        }
        for (const Touch& t : touches)
            if (t.id == h.finger && !t.pointer) {
                out = t.position;
                return true;
            }
        return false;
    };
    Vector2 p;
    if (stick_.held && !at(stick_, p)) ReleaseStick();
    if (stick_.held) {
        // At height 1000 and stickRadius 0.1 the radius is 100 pixels: a 50 pixel drag gives 0.5,
        // a 250 pixel drag is cut to 1. The floor of 1 avoids dividing by zero.
        const float radius = std::max(1.0f, stickRadius * static_cast<float>(Screen::height()));
        Vector2 d = (p - stick_.origin) * (1 / radius);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len > 1) d = d * (1 / len);
        if (FirstPersonController* m = mover.Get()) m->stick = d;
        // Built from the shortened direction, so the knob stays within the radius however far the
        // finger goes.
        PlaceStick(stick_.origin, stick_.origin + d * radius, true);
    }
    if (view_.held && !at(view_, p)) view_ = {};
    if (view_.held) {
        // Press sets `last` to the touch point, so the view does not jump when a finger lands.
        if (MouseLook* l = look.Get()) l->AddLook((p - view_.last) * lookScale);
        view_.last = p;
    }
}

} // namespace Engine
