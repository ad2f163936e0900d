#pragma once
// Turns the pointer into button presses, in the frame's UI phase (after fixed steps, before Update).
// A press is a pointer down and a pointer up over the same button: the button under the pointer
// when it went down must still be the one hit where it went up. Every other finger in the input
// layer's touch list presses the same way on its own (its down and its up, the same hit test), so
// one thumb can hold the pointer down while the other taps a button.
//
// Hit test: every raycast target (an enabled Graphic with raycastTarget, and every Button's rect) on
// an active object is considered in draw order: canvases bottom first (see Canvas), then each tree
// depth-first with parents under their children and later siblings over earlier ones. The topmost
// target under the point decides alone: if it is, or sits inside, a button that can be pressed, that
// button is hit; otherwise (a blocker image, a disabled button, a CanvasGroup that is not
// interactable) nothing is, and nothing below it is reached either. Inactive objects and subtrees
// under a CanvasGroup with blocksRaycasts off are not targets at all, so presses fall through them.
//
// Keys and a game controller steer a focus instead: the arrows or the d-pad move it to the nearest
// button that way, Tab to the next one in reading order (Shift+Tab back), and Return, Space, pad A or
// Start press it through Button::Press, as a pointer's press does. The focus only ever sits on a
// button a pointer could press at its centre, so a dialog that blocks what is under it keeps the
// focus to itself while a level's own buttons and its pause button on another canvas are all in
// reach; the first step with none focused takes the first button in reading order. While a first-person view
// holds the pointer the arrows walk, so the focus leaves them alone.
#include <cstdint>
#include <vector>

#include "platform/input/Input.h"

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace Engine {

class GameObject;
class RectTransform;
class InputSystem;

struct UiHit {
    GameObject* target = nullptr; // the topmost raycast target under the point, if any
    Button* button = nullptr;     // the button it is, or sits inside, if any
    bool pressable = false;       // that button would take a press now
};

class UiEventSystem : public WorldSystem {
public:
    void OnPreUpdate(World& world) override;

    // Screen points are pixels with a bottom-left origin (Input::FromTopLeft converts).
    static UiHit Raycast(const World& world, Vector2 screenPoint);
    // The button a press at the point reaches, or null.
    static Button* HitTest(const World& world, Vector2 screenPoint);
    static Button* HitTest(Vector2 screenPoint); // in the current world; null without one

    // ---- for the driver
    // Buttons on active objects with the component enabled, in hierarchy order (interactable or not).
    static std::vector<Button*> ActiveButtons(const World& world);
    // The centre of an element's rect in screen pixels. Without an element it logs and returns
    // not-a-number, which a tap and the hit test treat as "nowhere".
    static Vector2 ScreenCenter(const RectTransform* rect);
    static Vector2 ScreenCenter(const GameObject* go);

    // ---- keyboard and pad focus
    enum class FocusMove { Up, Down, Left, Right, Next, Previous };
    // Buttons the focus may sit on now, in reading order (top row first, left to right).
    static std::vector<Button*> FocusCandidates(const World& world);
    // Whether the focus may sit on `b` now (one of FocusCandidates), with its rect's centre.
    static bool Focusable(const World& world, const Button* b, Vector2& centre);
    // The candidate nearest to `from`'s centre in the direction of `move`, by rect centres: the
    // distance along that direction plus twice the distance across it, so a button straight ahead
    // wins over a closer one off to the side. Null when nothing lies that way (no wrap). Next and
    // Previous step through the list's order and wrap.
    static Button* Nearest(const std::vector<Button*>& candidates, const Button* from, FocusMove move);
    // Moves the focus; with none yet (or one that is gone) it takes the first candidate. Returns it.
    Button* MoveFocus(const World& world, FocusMove move);
    // Presses the focused button; false (nothing happens) without one.
    bool PressFocused();
    Button* Focused() const { return focus_.Get(); }
    // The button to draw the focus ring round: the focused one while the player steers with keys or
    // a pad and it can still be pressed; null otherwise (a pointer press hides the ring).
    static Button* FocusRingButton(const World& world);

    // The button the primary pointer went down on and still holds, if any.
    Button* HeldButton() const { return held_.Get(); }
    // The button a finger other than the pointer went down on and still holds, if any.
    Button* FingerButton(int64_t finger) const;

private:
    // A finger that is not the pointer, holding the button it went down on.
    struct FingerHold {
        int64_t finger = 0;
        Ref<Button> button;
        bool over = true; // the finger is over its button now
    };
    void SetHeld(Button* b);
    void FollowFingers(World& world, const std::vector<Touch>& touches);
    // A button looks pressed while any finger holding it (the pointer or another) is over it.
    void ShowPressed(Button* b);

    void SteerFocus(World& world, const InputSystem& input);

    Ref<Button> held_;
    bool heldOver_ = false; // the pointer is over held_
    std::vector<FingerHold> fingers_;
    Ref<Button> focus_;
};

} // namespace Engine
