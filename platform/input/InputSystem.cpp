/*
 * Takes raw input events between frames and turns them into state that holds still for one frame.
 * The Queue helpers each build an InputEvent and pass it through Queue, where bad values are
 * dropped or repaired before they are stored, so OnFrameBegin can use them as array indices and
 * sizes. OnFrameBegin strips the previous frame's edges, replays the queue in arrival order and
 * puts back the events that must wait. The query methods read the bits, positions and lists it
 * leaves behind. SetScreenSize can also be called directly and then changes the state at once.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Utf8.h"

namespace Engine {

namespace {

// Infinities fail as well as NaN; either one would spoil the whole frame's sum in look_ or stay in
// pointer_ until the next move.
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Keys a player steers the UI with; other keys (walking, a touch control's own key) leave it alone.
bool MovesFocus(KeyCode k) {
    switch (k) {
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::Tab:
    case KeyCode::Return:
        return true;
    default:
        // Relies on the pad codes standing together in KeyCode, from PadA to PadStart. A pad key
        // added outside that run would not count as steering the UI.
        return k >= KeyCode::PadA && k <= KeyCode::PadStart;
    }
}

std::string Describe(Vector2 v) {
    return std::to_string(v.x) + ", " + std::to_string(v.y);
}

} // namespace

// Taken by value because some kinds are corrected in place before they are stored. A case that
// returns drops the event; one that breaks goes on to the push at the end.
void InputSystem::Queue(InputEvent e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
        if (!IsValidKey(e.key)) {
            Debug::LogWarning("Input: key code " + std::to_string(static_cast<int>(e.key)) +
                              " is not a key; the event was dropped");
            return;
        }
        break;
    case K::MouseDown:
    case K::MouseUp:
        if (e.button < 0 || e.button >= kMouseButtonCount) {
            Debug::LogWarning("Input: mouse button " + std::to_string(e.button) + " does not exist (0.." +
                              std::to_string(kMouseButtonCount - 1) + "); the event was dropped");
            return;
        }
        break;
    case K::PadStick:
        if (!Finite(e.value)) {
            Debug::LogWarning("Input: a pad stick position that is not a number (" + Describe(e.value) +
                              "); the event was dropped");
            return;
        }
        // Clamping comes after the finite check because std::clamp lets NaN through. Each axis is
        // limited on its own: (1.5, -0.2) becomes (1, -0.2), and a full diagonal may stay (1, 1).
        e.value = {std::clamp(e.value.x, -1.0f, 1.0f), std::clamp(e.value.y, -1.0f, 1.0f)};
        break;
    case K::PointerMove:
    case K::Look:
        if (!Finite(e.value)) {
            Debug::LogWarning(std::string("Input: a ") +
                              (e.kind == K::Look ? "look delta" : "pointer position") +
                              " that is not a number (" + Describe(e.value) + "); the event was dropped");
            return;
        }
        break;
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
        if (!Finite(e.value)) {
            Debug::LogWarning("Input: finger " + std::to_string(e.finger) +
                              " at a position that is not a number (" + Describe(e.value) +
                              "); the event was dropped");
            return;
        }
        break;
    case K::Text:
        // Unlike the other kinds, broken text is repaired and kept, so the readable part of what
        // was typed still arrives.
        if (!Utf8::IsValid(e.text)) {
            Debug::LogWarning("Input: typed text is not valid UTF-8; the broken bytes were replaced");
            e.text = Utf8::Sanitize(e.text);
        }
        if (e.text.empty()) return;
        break;
    case K::ScreenSize: {
        float w = e.value.x, h = e.value.y;
        // Written as a negated "all in range" test so that NaN is refused too: each comparison
        // with NaN is false, which makes the negation true.
        if (!(w >= 1 && h >= 1 && w <= kMaxScreenSide && h <= kMaxScreenSide)) {
            Debug::LogWarning("Input: screen size " + Describe(e.value) + " is not usable; it was ignored");
            return;
        }
        break;
    }
    }
    queue_.push_back(std::move(e));
}

void InputSystem::QueueKeyDown(KeyCode key) {
    Queue({InputEvent::Kind::KeyDown, key, 0, {}, {}});
}
void InputSystem::QueueKeyUp(KeyCode key) {
    Queue({InputEvent::Kind::KeyUp, key, 0, {}, {}});
}
void InputSystem::QueueMouseDown(int button) {
    Queue({InputEvent::Kind::MouseDown, KeyCode::None, button, {}, {}});
}
void InputSystem::QueueMouseUp(int button) {
    Queue({InputEvent::Kind::MouseUp, KeyCode::None, button, {}, {}});
}
void InputSystem::QueuePointerMove(Vector2 p) {
    Queue({InputEvent::Kind::PointerMove, KeyCode::None, 0, p, {}});
}
void InputSystem::QueueLook(Vector2 d) {
    Queue({InputEvent::Kind::Look, KeyCode::None, 0, d, {}});
}
void InputSystem::QueueText(std::string utf8) {
    Queue({InputEvent::Kind::Text, KeyCode::None, 0, {}, std::move(utf8)});
}
void InputSystem::QueueScreenSize(int width, int height) {
    Queue({InputEvent::Kind::ScreenSize,
           KeyCode::None,
           0,
           {static_cast<float>(width), static_cast<float>(height)},
           {}});
}

void InputSystem::QueuePadStick(Vector2 axes) {
    Queue({InputEvent::Kind::PadStick, KeyCode::None, 0, axes, {}});
}

void InputSystem::QueueTap(Vector2 p) {
    // Checked here as well as in Queue, which would drop only the move and let the press and
    // release through at the pointer's old place.
    if (!Finite(p)) {
        Debug::LogWarning("Input: a tap at a position that is not a number (" + Describe(p) +
                          ") was dropped");
        return;
    }
    // The move must come first, because the press records whatever pointer_ holds when it is
    // latched.
    QueuePointerMove(p);
    QueueMouseDown(0);
    QueueMouseUp(0);
}

void InputSystem::QueueTouchDown(int64_t finger, Vector2 p, bool isPointer) {
    InputEvent e{InputEvent::Kind::TouchDown, KeyCode::None, 0, p, {}};
    e.finger = finger;
    e.pointer = isPointer;
    Queue(std::move(e));
}

void InputSystem::QueueTouchMove(int64_t finger, Vector2 p) {
    InputEvent e{InputEvent::Kind::TouchMove, KeyCode::None, 0, p, {}};
    e.finger = finger;
    Queue(std::move(e));
}

void InputSystem::QueueTouchUp(int64_t finger, Vector2 p) {
    InputEvent e{InputEvent::Kind::TouchUp, KeyCode::None, 0, p, {}};
    e.finger = finger;
    Queue(std::move(e));
}

bool InputSystem::SetScreenSize(int width, int height) {
    // The limits are tested again because a backend can call this without going through the queue.
    // On a refusal the previous size stays in force.
    if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide) {
        Debug::LogWarning("Input: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is not usable; the screen stays " + std::to_string(screen_.width) + "x" +
                          std::to_string(screen_.height));
        return false;
    }
    screen_ = {width, height};
    return true;
}

ScreenSize InputSystem::ScreenOf(const World& world) {
    // Only looks the system up and never adds one, so asking for the size leaves the world
    // unchanged.
    const InputSystem* s = world.GetSystem<InputSystem>();
    return s ? s->screen_ : ScreenSize{};
}

bool InputSystem::Flag(KeyCode key, uint8_t bit) const {
    if (!IsValidKey(key)) return false; // KeyCode::None is a legal "unbound" value, so no log line
    return (keys_[static_cast<size_t>(key)] & bit) != 0;
}

bool InputSystem::MouseFlag(int button, uint8_t bit) const {
    if (button < 0 || button >= kMouseButtonCount) {
        Debug::LogWarning("Input: mouse button " + std::to_string(button) +
                          " does not exist; it reads as not pressed");
        return false;
    }
    return (mouse_[static_cast<size_t>(button)].bits & bit) != 0;
}

// Mouse buttons count as keys here. In its release frame a key carries kUp alone, so it no longer
// reads as held.
bool InputSystem::AnyKeyHeld() const {
    for (uint8_t k : keys_)
        if (k & kHeld) return true;
    for (auto& m : mouse_)
        if (m.bits & kHeld) return true;
    return false;
}

bool InputSystem::AnyKeyDown() const {
    for (uint8_t k : keys_)
        if (k & kDown) return true;
    for (auto& m : mouse_)
        if (m.bits & kDown) return true;
    return false;
}

// The place outlives the frame of the press and stays until the button's next press. A button out
// of range gives the current pointer position without a log line.
Vector2 InputSystem::MouseDownPosition(int button) const {
    if (button < 0 || button >= kMouseButtonCount) return pointer_;
    return mouse_[static_cast<size_t>(button)].downAt;
}

Vector2 InputSystem::MouseUpPosition(int button) const {
    if (button < 0 || button >= kMouseButtonCount) return pointer_;
    return mouse_[static_cast<size_t>(button)].upAt;
}

// The result points into touches_, so it must not be kept across anything that adds or erases a
// touch.
Touch* InputSystem::FindTouch(int64_t finger) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.id == finger; });
    return it == touches_.end() ? nullptr : &*it;
}

// Returns whether the finger went down or up, after which its later events wait for the next frame.
bool InputSystem::ApplyTouch(const InputEvent& e) {
    using K = InputEvent::Kind;
    Touch* t = FindTouch(e.finger);
    if (e.kind == K::TouchDown) {
        if (t) return false; // already down: a repeated report
        if (static_cast<int>(touches_.size()) >= kMaxTouches) {
            Debug::LogWarning("Input: more than " + std::to_string(kMaxTouches) + " fingers down; finger " +
                              std::to_string(e.finger) + " was ignored");
            return false;
        }
        touches_.push_back({e.finger, e.value, Touch::Phase::Began, e.pointer});
        return true;
    }
    if (!t) return false; // a finger never seen down (or one of too many)
    // Set for a lift as well as a move, so an Ended touch shows where the finger left the screen.
    t->position = e.value;
    if (e.kind == K::TouchUp) {
        t->phase = Touch::Phase::Ended;
        return true;
    }
    // Returning false lets several moves of one finger apply in the same frame; the last position
    // wins and the phase stays Moved.
    if (t->phase == Touch::Phase::Stationary) t->phase = Touch::Phase::Moved;
    return false;
}

void InputSystem::OnFrameBegin(World&) {
    // Drops the one-frame edges and keeps the hold: a key pressed last frame goes from kHeld |
    // kDown (3) to kHeld (1), a released one from kUp (4) to 0.
    for (uint8_t& k : keys_)
        k &= kHeld;
    for (auto& m : mouse_)
        m.bits &= kHeld;
    // Look and text add up within a frame, so they start empty. The pointer and the stick are
    // positions and carry over.
    look_ = {};
    text_.clear();
    // Lifted fingers must go before the phases are reset, or they would turn Stationary and stay
    // in the list.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : touches_)
        t.phase = Touch::Phase::Stationary;

    using K = InputEvent::Kind;
    // The queue is emptied first so that events put back for the next frame are not replayed by
    // this loop.
    auto pending = std::move(queue_);
    queue_.clear();
    std::vector<InputEvent> later;
    std::array<bool, kKeyCodeCount> keyDone{}; // changed this frame, or a change of it already waits
    std::array<bool, kMouseButtonCount> buttonDone{};
    bool pointerWaits = false;        // a button changed (or a change waits): later pointer events wait
    std::vector<int64_t> fingersDone; // went down or up this frame: their later events wait

    for (InputEvent& e : pending) {
        switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp: {
            auto i = static_cast<size_t>(e.key);
            // A waiting event holds back the later ones for its key, which keeps their order.
            // Down, up, down queued together read as a press, a release and a press in three
            // consecutive frames.
            if (keyDone[i]) {
                later.push_back(std::move(e));
                break;
            }
            bool down = e.kind == K::KeyDown;
            bool held = keys_[i] & kHeld;
            if (down == held) break; // a repeat from the OS, or a release of a key never seen down
            keys_[i] = down ? (kHeld | kDown) : kUp;
            // Reached only on a real change. An ignored repeat leaves the key open, so a release
            // queued behind it still lands in this frame.
            keyDone[i] = true;
            if (down && MovesFocus(e.key)) navigating_ = true;
            break;
        }
        case K::MouseDown:
        case K::MouseUp: {
            auto i = static_cast<size_t>(e.button);
            // Two taps at P and Q queued together take four frames: move to P and press, release
            // at P, move to Q and press, release at Q.
            if (buttonDone[i] || pointerWaits) {
                later.push_back(std::move(e));
                break;
            }
            bool down = e.kind == K::MouseDown;
            ButtonState& b = mouse_[i];
            if (down == ((b.bits & kHeld) != 0)) break;
            if (down) {
                b.bits = kHeld | kDown;
                // Moves queued ahead of the press have already been applied, so pointer_ is the
                // place of the press itself.
                b.downAt = pointer_;
                navigating_ = false;
            } else {
                b.bits = kUp;
                b.upAt = pointer_;
            }
            buttonDone[i] = true;
            // The pointer stays where the change happened for the rest of this frame, so game code
            // reading mousePosition on a release sees the release's place.
            pointerWaits = true;
            break;
        }
        case K::PointerMove:
            if (pointerWaits)
                later.push_back(std::move(e));
            else
                pointer_ = e.value;
            break;
        case K::Look:
            look_ = look_ + e.value;
            break;
        case K::PadStick:
            // The newest position replaces the earlier ones, where look deltas are summed.
            stick_ = e.value;
            break;
        case K::Text:
            text_ += e.text;
            break;
        case K::ScreenSize:
            // Queue has already bounded both sides to 1..kMaxScreenSide, so the casts to int
            // cannot overflow.
            SetScreenSize(static_cast<int>(e.value.x), static_cast<int>(e.value.y));
            break;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
            // Only a finger that went down or up is added to the list; plain moves and ignored
            // reports do not hold back what follows.
            if (std::find(fingersDone.begin(), fingersDone.end(), e.finger) != fingersDone.end())
                later.push_back(std::move(e));
            else if (ApplyTouch(e))
                fingersDone.push_back(e.finger);
            break;
        }
    }
    // Anything queued while we were latching (nothing should be) goes after what waited.
    later.insert(later.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    // What waited now stands at the head of the queue, ahead of anything queued before the next
    // frame, so arrival order holds across frames.
    queue_ = std::move(later);
}

} // namespace Engine
