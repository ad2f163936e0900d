#pragma once
// The per-world input state behind the Input facade. A backend or the automation driver queues raw
// events between frames; OnFrameBegin latches them into this frame's state.
//
// Each key changes at most once per frame: a second change of the same key (a release right after
// its press) waits in the queue for the next frame, so GetKeyDown and GetKeyUp each get their own
// frame. The pointer is stricter: after one button change, every later pointer event (moves and
// other buttons) waits for the next frame, so in the frame of a press or a release mousePosition is
// where it happened, and two queued taps are played one after the other at their own places. A touch
// waits only for its own finger: after its finger went down or up, that finger's later events wait,
// while other fingers go on in the same frame.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace Engine {

constexpr int kDefaultScreenWidth = 1280;
constexpr int kDefaultScreenHeight = 720;
constexpr int kMaxScreenSide = 16384; // pixels; anything larger is a broken backend report

struct InputEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        PointerMove,
        Look,
        Text,
        ScreenSize,
        PadStick,
        TouchDown,
        TouchMove,
        TouchUp
    };
    Kind kind = Kind::PointerMove;
    KeyCode key = KeyCode::None; // KeyDown, KeyUp
    int button = 0;              // MouseDown, MouseUp
    Vector2 value; // PointerMove: bottom-left pixels; Look: delta; ScreenSize: width, height; PadStick: -1..1
    std::string text;     // Text
    int64_t finger = 0;   // TouchDown, TouchMove, TouchUp; value is then the finger's bottom-left pixels
    bool pointer = false; // TouchDown: the finger is also the pointer
};

struct ScreenSize {
    int width = kDefaultScreenWidth;
    int height = kDefaultScreenHeight;
};

class InputSystem : public WorldSystem {
public:
    // ---- queueing (between frames). Bad values are logged and dropped here, so the queue only
    // holds events that can be applied.
    void Queue(InputEvent event);
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    void QueueMouseDown(int button = 0);
    void QueueMouseUp(int button = 0);
    void QueuePointerMove(Vector2 bottomLeftPixels);
    void QueueLook(Vector2 delta);
    void QueueText(std::string utf8);
    void QueueScreenSize(int width, int height);
    // Where the pad's left stick now stands (each axis clamped to -1..1); it stays there until the next.
    void QueuePadStick(Vector2 axes);
    // A touch: move there, press, release (down in the next frame, up in the one after).
    void QueueTap(Vector2 bottomLeftPixels);
    // A finger of a touch screen, by the backend's id. These fill the touch list only; a backend moves
    // the pointer and presses button 0 for the finger that is the pointer as well.
    void QueueTouchDown(int64_t finger, Vector2 bottomLeftPixels, bool isPointer);
    void QueueTouchMove(int64_t finger, Vector2 bottomLeftPixels);
    void QueueTouchUp(int64_t finger, Vector2 bottomLeftPixels);
    size_t QueuedCount() const { return queue_.size(); }

    // Takes effect at once, for a window resize reported outside the frame. Returns false (logged)
    // for a size that is not positive or absurdly large.
    bool SetScreenSize(int width, int height);
    ScreenSize Screen() const { return screen_; }
    // The screen size the world's input system reports, or the default one without a system.
    static ScreenSize ScreenOf(const World& world);

    // Top-left pixel coordinates to the bottom-left space (y flipped against the current height).
    Vector2 FromTopLeft(float x, float y) const { return {x, static_cast<float>(screen_.height) - y}; }

    // ---- this frame's state
    bool KeyDown(KeyCode key) const { return Flag(key, kDown); }
    bool KeyHeld(KeyCode key) const { return Flag(key, kHeld); }
    bool KeyUp(KeyCode key) const { return Flag(key, kUp); }
    bool AnyKeyHeld() const;
    bool AnyKeyDown() const;
    bool MouseDown(int button) const { return MouseFlag(button, kDown); }
    bool MouseHeld(int button) const { return MouseFlag(button, kHeld); }
    bool MouseUp(int button) const { return MouseFlag(button, kUp); }
    // Where the button went down or up this frame (the pointer may have moved on since).
    Vector2 MouseDownPosition(int button) const;
    Vector2 MouseUpPosition(int button) const;
    Vector2 PointerPosition() const { return pointer_; }
    Vector2 LookDelta() const { return look_; }
    const std::string& TextThisFrame() const { return text_; }
    const std::vector<Touch>& TouchesThisFrame() const { return touches_; }
    Vector2 PadStick() const { return stick_; }
    // The player's last press was a key or a pad button rather than the pointer: the UI then shows
    // which button has the focus. A pointer press hides it again.
    bool NavigatingByKeys() const { return navigating_; }

    void OnFrameBegin(World& world) override;

    // The game asks for the pointer to be held in the window and turned into look movement (a
    // first-person view while playing). A window backend honours it only while it has focus.
    bool pointerCaptureWanted = false;

private:
    enum Bits : uint8_t { kHeld = 1, kDown = 2, kUp = 4 };
    struct ButtonState {
        uint8_t bits = 0;
        Vector2 downAt, upAt;
    };

    bool Flag(KeyCode key, uint8_t bit) const;
    bool MouseFlag(int button, uint8_t bit) const;
    Touch* FindTouch(int64_t finger);
    bool ApplyTouch(const InputEvent& e);

    std::vector<InputEvent> queue_;
    std::array<uint8_t, kKeyCodeCount> keys_{};
    std::array<ButtonState, kMouseButtonCount> mouse_{};
    Vector2 pointer_;
    Vector2 look_;
    Vector2 stick_;
    bool navigating_ = false;
    std::string text_;
    std::vector<Touch> touches_;
    ScreenSize screen_;
};

} // namespace Engine
