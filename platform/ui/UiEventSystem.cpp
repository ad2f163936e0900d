/*
 * Turns pointer, finger and key input into button presses, with one hit test behind all of them.
 * Raycast searches the canvases from the top down for the object that stops a point, and HitTest
 * narrows that to a button that can be pressed now. OnPreUpdate handles the pointer first, then
 * the other fingers, then the keyboard and pad focus. A pointer or finger press needs the same
 * button under both the down and the up. Holds live in held_, heldOver_ and fingers_, from which
 * ShowPressed works out the pressed look; focus_ is separate from them.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

namespace {

// A button counts even with no graphic of its own, so its bare rect catches presses; a graphic
// counts while it is enabled and its raycastTarget is on.
bool IsTarget(const GameObject* go) {
    if (go->GetComponent<Button>()) return true;
    bool target = false;
    go->ForEachComponent<Graphic>(
        [&](const Graphic* g) { target = target || (g->raycastTarget && g->Enabled()); });
    return target;
}

// Searches one canvas's tree in reverse draw order (later siblings and children over what they cover)
// for the first target holding the point: the topmost one. True once found. It stops there and makes
// no list, as the focus checks this every frame.
bool FindTop(GameObject* go, const GameObject* root, const UiFrame& parent, bool blocks, Vector2 p,
             GameObject*& top) {
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return false;
    if (go != root && go->GetComponent<Canvas>()) return false; // a canvas of its own, hit in its own turn
    UiFrame frame = parent;
    // The root's frame arrives ready-made from Canvas::Frame, so a RectTransform on the canvas
    // object is not applied; RectTransform::FrameOf stops at the canvas in the same way.
    if (go != root)
        if (const RectTransform* rt = go->GetComponent<RectTransform>()) frame = rt->Place(parent);
    // blocks is a by-value parameter, so switching it off here reaches this object and its
    // children but not its siblings.
    go->ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
        if (g->Enabled() && !g->blocksRaycasts) blocks = false;
    });
    // Children are tried before this object's own rect is looked at, so a child that sticks out of
    // its parent can still be hit there.
    const std::vector<Transform*>& children = go->transform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (FindTop(children[i]->gameObject(), root, frame, blocks, p, top)) return true;
    if (blocks && frame.ScreenRect().Contains(p) && IsTarget(go)) {
        top = go;
        return true;
    }
    return false;
}

} // namespace

UiHit UiEventSystem::Raycast(const World& world, Vector2 p) {
    GameObject* top = nullptr;
    Canvas::VisitTopFirst(world, [&](Canvas* c) {
        GameObject* root = c->gameObject();
        const Transform* above = root->transform().Parent();
        // FindTop sees groups from the canvas object downwards, so those above a nested canvas
        // have to be folded in here.
        bool blocks = !above || CanvasGroup::BlocksRaycastsAt(above->gameObject());
        return FindTop(root, root, c->Frame(), blocks, p, top);
    });
    UiHit hit;
    if (top) {
        hit.target = top;
        // The target is often a label or picture inside a button, so the button is looked up
        // through the parents. One that is not interactable still takes the hit, with pressable
        // false, and what lies under it is not pressed instead.
        hit.button = top->GetComponentInParent<Button>();
        hit.pressable = hit.button && hit.button->IsInteractable();
    }
    return hit;
}

Button* UiEventSystem::HitTest(const World& world, Vector2 p) {
    UiHit hit = Raycast(world, p);
    return hit.pressable ? hit.button : nullptr;
}

Button* UiEventSystem::HitTest(Vector2 p) {
    World* w = World::Current();
    return w ? HitTest(*w, p) : nullptr;
}

std::vector<Button*> UiEventSystem::ActiveButtons(const World& world) {
    return world.FindObjectsOfType<Button>();
}

Vector2 UiEventSystem::ScreenCenter(const RectTransform* rect) {
    if (!rect) {
        Debug::LogWarning("UiEventSystem::ScreenCenter: no element given; there is no point to press");
        // A NaN point fails the comparisons in Rect::Contains, so a hit test there finds nothing.
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return rect->ScreenRect().Center();
}

Vector2 UiEventSystem::ScreenCenter(const GameObject* go) {
    if (!go) return ScreenCenter(static_cast<const RectTransform*>(nullptr));
    return RectTransform::ScreenRectOf(go).Center();
}

// The look is recomputed from all holds, not just switched off, because the pointer and a finger
// may be on the same button: when one lifts, the other keeps it pressed. Callers must change
// held_, heldOver_ or fingers_ before calling this.
void UiEventSystem::ShowPressed(Button* b) {
    if (!b) return;
    bool pressed = held_.Get() == b && heldOver_;
    for (const FingerHold& h : fingers_)
        pressed = pressed || (h.over && h.button.Get() == b);
    b->lookPressed_ = pressed;
}

void UiEventSystem::SetHeld(Button* b) {
    Button* old = held_.Get();
    held_ = b;
    heldOver_ = b != nullptr;
    ShowPressed(old);
    ShowPressed(b);
}

Button* UiEventSystem::FingerButton(int64_t finger) const {
    for (const FingerHold& h : fingers_)
        if (h.finger == finger) return h.button.Get();
    return nullptr;
}

void UiEventSystem::OnPreUpdate(World& world) {
    const InputSystem* input = world.GetSystem<InputSystem>();
    if (!input) return;
    if (input->MouseDown(0)) {
        // A down that finds no pressable button stores null, so sliding onto a button and
        // releasing there presses nothing.
        SetHeld(HitTest(world, input->MouseDownPosition(0)));
    } else if (Button* b = held_.Get(); b && input->MouseHeld(0)) {
        // Shown pressed only while the finger is still over it, as a release there would press it.
        heldOver_ = HitTest(world, input->PointerPosition()) == b;
        ShowPressed(b);
    }
    // Not an else branch: a down and an up within one frame still make a full press, as the button
    // was stored just above. The hold is cleared before Press, so onClick listeners run with it
    // already gone.
    if (input->MouseUp(0)) {
        Button* b = held_.Get();
        SetHeld(nullptr);
        if (b && HitTest(world, input->MouseUpPosition(0)) == b) b->Press();
    }
    FollowFingers(world, input->TouchesThisFrame());
    SteerFocus(world, *input);
}

void UiEventSystem::FollowFingers(World& world, const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        if (t.pointer) continue; // the pointer's finger presses through button 0 above
        auto hold = std::find_if(fingers_.begin(), fingers_.end(),
                                 [&](const FingerHold& h) { return h.finger == t.id; });
        if (t.phase == Touch::Phase::Began) {
            if (hold != fingers_.end()) { // a down whose up was never seen
                Button* old = hold->button.Get();
                fingers_.erase(hold);
                ShowPressed(old);
            }
            if (Button* b = HitTest(world, t.position)) {
                fingers_.push_back({t.id, b, true});
                ShowPressed(b);
            }
            continue;
        }
        // Without a hold from its Began, a finger that slides onto a button is ignored until it
        // lifts.
        if (hold == fingers_.end()) continue; // went down on no button
        // Read the button before the erase below, which invalidates the iterator.
        Button* b = hold->button.Get();
        if (t.phase == Touch::Phase::Ended) {
            fingers_.erase(hold);
            ShowPressed(b);
            if (b && HitTest(world, t.position) == b) b->Press();
        } else {
            hold->over = b && HitTest(world, t.position) == b;
            ShowPressed(b);
        }
    }
}

std::vector<Button*> UiEventSystem::FocusCandidates(const World& world) {
    struct Candidate {
        Button* button;
        Vector2 centre;
    };
    std::vector<Candidate> found;
    for (Button* b : world.Listed<Button>()) {
        Vector2 c;
        if (Focusable(world, b, c)) found.push_back({b, c});
    }
    // Rows within half a pixel count as one row.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        // y points up, so the larger y comes first: centres (100, 400), (50, 399.8) and (20, 300)
        // are ordered as x 50, 100, 20.
        if (std::fabs(a.centre.y - b.centre.y) > 0.5f) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<Button*> out;
    out.reserve(found.size());
    for (const Candidate& c : found)
        out.push_back(c.button);
    return out;
}

bool UiEventSystem::Focusable(const World& world, const Button* b, Vector2& centre) {
    if (!b->IsActiveAndEnabled() || !b->IsInteractable()) return false;
    Rect r = b->ScreenRect();
    // Written as a negated test so that a NaN size is refused along with an empty one.
    if (!(r.width > 0 && r.height > 0)) return false;
    centre = r.Center();
    // Covered (a panel's blocker over it, a dialog's canvas above), or the press would land elsewhere:
    // a pointer could not press it, so the focus does not go there either.
    return HitTest(world, centre) == b;
}

Button* UiEventSystem::Nearest(const std::vector<Button*>& candidates, const Button* from, FocusMove move) {
    if (candidates.empty()) return nullptr;
    auto at = std::find(candidates.begin(), candidates.end(), from);
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        if (at == candidates.end()) return candidates.front();
        size_t i = static_cast<size_t>(at - candidates.begin());
        size_t n = candidates.size();
        // Wraps at both ends: with n = 3, Next from 2 gives 0 and Previous from 0 gives (0 + 3 -
        // 1) % 3 = 2. Adding n first keeps the unsigned index from going below zero.
        return candidates[move == FocusMove::Next ? (i + 1) % n : (i + n - 1) % n];
    }
    if (!from) return nullptr;
    const Vector2 origin = from->ScreenRect().Center();
    Vector2 dir;
    switch (move) {
    case FocusMove::Up:
        dir = {0, 1};
        break;
    case FocusMove::Down:
        dir = {0, -1};
        break;
    case FocusMove::Left:
        dir = {-1, 0};
        break;
    default:
        dir = {1, 0};
        break;
    }
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Button* b : candidates) {
        if (b == from) continue;
        Vector2 d = b->ScreenRect().Center() - origin;
        float along = d.x * dir.x + d.y * dir.y;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (!(along > 0.5f)) continue; // behind, level with it, or not a number
        // Sideways distance costs double, so straight neighbours are favoured. Moving right, a
        // button 100 along and 60 across scores 220 and loses to one 200 straight ahead. On a tie
        // the earlier candidate stays.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

Button* UiEventSystem::MoveFocus(const World& world, FocusMove move) {
    std::vector<Button*> candidates = FocusCandidates(world);
    Button* current = focus_.Get();
    // With no usable focus, whichever way the move points, it lands on the first candidate in
    // reading order.
    if (std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        focus_ = candidates.empty() ? nullptr : candidates.front();
        return focus_.Get();
    }
    // Nearest returns null when nothing lies that way, and the focus then stays where it is.
    if (Button* next = Nearest(candidates, current, move)) focus_ = next;
    return focus_.Get();
}

bool UiEventSystem::PressFocused() {
    Button* b = focus_.Get();
    return b && b->Press();
}

Button* UiEventSystem::FocusRingButton(const World& world) {
    const UiEventSystem* ui = world.GetSystem<UiEventSystem>();
    const InputSystem* input = world.GetSystem<InputSystem>();
    // The ring is hidden while keys are not being used to navigate, though focus_ itself is kept.
    if (!ui || !input || !input->NavigatingByKeys()) return nullptr;
    Button* b = ui->focus_.Get();
    return b && b->IsInteractable() ? b : nullptr;
}

void UiEventSystem::SteerFocus(World& world, const InputSystem& input) {
    if (input.MouseDown(0)) focus_ = nullptr; // the pointer took over: no focus left to press unseen
    if (input.pointerCaptureWanted) return;   // a first-person view walks with these keys
    // A focused button that went under a panel, or off the top canvas, loses the focus. Checked on its
    // own every frame (one hit test); the whole candidate list is made only when a key moves the focus.
    if (Button* f = focus_.Get()) {
        Vector2 centre;
        if (!Focusable(world, f, centre)) focus_ = nullptr;
    }
    auto pressed = [&input](KeyCode a, KeyCode b) { return input.KeyDown(a) || input.KeyDown(b); };
    const bool shift = input.KeyHeld(KeyCode::LeftShift) || input.KeyHeld(KeyCode::RightShift);
    struct Step {
        bool down;
        FocusMove move;
    };
    const Step steps[] = {
        {pressed(KeyCode::Up, KeyCode::PadUp), FocusMove::Up},
        {pressed(KeyCode::Down, KeyCode::PadDown), FocusMove::Down},
        {pressed(KeyCode::Left, KeyCode::PadLeft), FocusMove::Left},
        {pressed(KeyCode::Right, KeyCode::PadRight), FocusMove::Right},
        {input.KeyDown(KeyCode::Tab), shift ? FocusMove::Previous : FocusMove::Next},
    };
    // Steps that are down in the same frame are applied in turn, so Up with Right makes two moves,
    // the second starting from where the first ended.
    for (const Step& s : steps)
        if (s.down) MoveFocus(world, s.move);
    // Handled after the moves, so an arrow and Return in one frame press the newly focused button.
    const bool press = input.KeyDown(KeyCode::Return) || input.KeyDown(KeyCode::Space) ||
                       input.KeyDown(KeyCode::PadA) || input.KeyDown(KeyCode::PadStart);
    if (press) PressFocused();
}

} // namespace Engine
