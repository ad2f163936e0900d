#pragma once
// SDL's events into the world's input system: keys (by their place on the keyboard, so WASD works on
// any layout), the mouse, one finger as the pointer, typed text into the focused name field, and the
// window's own events: resizes report the new size at once, so hit tests follow what is drawn; losing
// focus or being minimised pauses the game, as a phone app sent to the background is.
#include "platform/core/Vector3.h"
#include "platform/input/Input.h"

namespace Engine {
class World;
}

namespace Engine::Sdl {

class SdlWindow;
class TextEntry;

class SdlInput {
public:
    SdlInput(SdlWindow& window, TextEntry& text) : window_(window), text_(text) {}

    struct Pump {
        bool quit = false; // the window was closed
        bool resized = false;
        bool redraw = false;           // the window system lost what was shown
        bool toggleFullscreen = false; // F11 or Alt+Enter: the window's own key, not the game's
    };
    // Takes every waiting event. The window's own events always count; the player's keys, pointer and
    // text reach the world only with `forwardInput` (a script driving the window plays alone).
    Pump Poll(World& world, bool forwardInput);
    // Sleeps until an event arrives or `timeoutMs` pass (while paused).
    void Wait(int timeoutMs);

    // The pointer is held in the window for looking (the game asks for it while a first-person view
    // plays; see InputSystem::pointerCaptureWanted), never while paused or for a driven window.
    bool PointerCaptured() const { return captured_; }

    // Focus lost, minimised or in the background.
    bool Paused() const { return !focused_ || minimized_ || background_; }
    // Tells the world the window's drawable size (also done on every resize).
    void ReportSize(World& world);

    // SDL scancode to the engine's key; None for keys the game has no name for.
    static KeyCode KeyFromScancode(int scancode);

    // Queues what the window system or a player would send, as if it had happened, for the next Poll
    // (tests of the pause and release rules without a window manager or a keyboard).
    enum class WindowChange { FocusLost, FocusGained, Minimized, Restored };
    static void Simulate(const SdlWindow& window, WindowChange change);
    static void SimulateKey(int scancode, bool down, bool alt = false);
    static void SimulateMouseButton(const SdlWindow& window, int x, int y,
                                    bool down); // window points, top-left

private:
    Vector2 ToScreen(World& world, float windowX, float windowY) const; // window points to bottom-left pixels
    void ReleaseAll(World& world);
    void ApplyCapture(bool capture);
    static void ShowKeyboard(bool show);

    SdlWindow& window_;
    TextEntry& text_;
    bool focused_ = true; // until told otherwise: a window manager may never say it has focus
    bool minimized_ = false;
    bool background_ = false;
    bool keyDown_[kKeyCodeCount] = {};
    bool mouseDown_[kMouseButtonCount] = {};
    long long finger_ = -1; // the SDL id of the finger that is the pointer
    bool captured_ = false;
};

} // namespace Engine::Sdl
