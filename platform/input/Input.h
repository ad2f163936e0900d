#pragma once
// Game code's view of the keyboard, pointer and touch for the current frame.
//
// Coordinates: pointer positions are screen pixels with the origin at the BOTTOM-LEFT corner, y up,
// as a 3D engine's screen space has them (the camera and the UI hit test use the same space).
// Backends and the automation driver usually think top-left (`tap X Y`); convert with FromTopLeft.
//
// Timing: every key or button changes at most once per frame. A press and release that both arrive
// between two frames read as "down" in the next frame and "up" in the one after, so a quick tap is
// never lost between Update calls. See InputSystem for the queue that makes this so.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector3.h"

namespace Engine {

class World;
class InputSystem;

// clang-format off
enum class KeyCode : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PadA, PadX, PadY, PadUp, PadDown, PadLeft, PadRight, PadStart,
    Count // not a key: the number of codes
};
// clang-format on

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// A game controller's buttons, by their place on the pad (A the bottom face button). They reach the
// game as keys, so a press and its release land in consecutive frames like any key. B has no code of
// its own: it is the back key (Escape), as a phone's back button is.
enum class PadButton : uint8_t { A, B, X, Y, Up, Down, Left, Right, Start };
KeyCode PadKey(PadButton button);
// "A", "B", "X", "Y", "Up", "Down", "Left", "Right", "Start" (case-insensitive); false on another name.
bool ParsePadButton(std::string_view name, PadButton& out);
constexpr int kMouseButtonCount = 3; // 0 primary (also a touch), 1 secondary, 2 middle

// A finger on a touch screen this frame. Each finger changes phase at most once per frame, as a key
// does: a finger that goes down and up between two frames reads Began in one and Ended in the next.
struct Touch {
    enum class Phase : uint8_t { Began, Moved, Stationary, Ended };
    int64_t id = 0;   // the backend's finger id, the same for as long as the finger stays down
    Vector2 position; // pixels, bottom-left origin, as mousePosition
    Phase phase = Phase::Began;
    bool pointer = false; // this finger is also the pointer (button 0), as the first finger down is
};
constexpr int kMaxTouches = 10; // fingers down at once; more are a broken report

// Names as the driver and the settings file write them ("E", "Space", "Escape", "Up", "7", "F1").
// Case-insensitive; surrounding blanks are ignored; a few aliases ("Enter", "Esc", "UpArrow", "Alpha7")
// are accepted. Returns false (and leaves `out` alone) on an unknown name; the caller logs it with
// its own context.
bool ParseKeyCode(std::string_view name, KeyCode& out);
// The canonical name ParseKeyCode reads back; "None" for None or an out-of-range value.
const char* KeyName(KeyCode key);
bool IsValidKey(KeyCode key);

// Static facade over the current world's InputSystem. Without a world or before any input system
// exists, every query reads "nothing pressed" and the screen has its default size.
class Input {
public:
    static bool GetKeyDown(KeyCode key); // went down this frame
    static bool GetKey(KeyCode key);     // held this frame
    static bool GetKeyUp(KeyCode key);   // went up this frame
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    // Pixels, bottom-left origin; z is always 0 so it can go straight to a camera's screen-to-world.
    static Vector3 mousePosition();
    // Accumulated look movement this frame (pixels or stick units, as the backend reports).
    static Vector2 LookDelta();
    // The left stick of a game controller, each axis -1..1 (x right, y up), dead zone already taken out.
    static Vector2 PadStick();
    // The fingers down this frame, in the order they went down, and those lifted this frame (Ended).
    static const std::vector<Touch>& Touches();
    // UTF-8 text typed this frame.
    static const std::string& inputString();

    // Top-left pixel coordinates (backends, the driver's `tap X Y`) to the bottom-left space above,
    // for the current screen height.
    static Vector2 FromTopLeft(float x, float y);

    // The world's input system, added on first use. Call between frames (from the backend or the
    // driver), not from inside a system's phase.
    static InputSystem& System(World& world);

private:
    static const InputSystem* Current();
};

} // namespace Engine
