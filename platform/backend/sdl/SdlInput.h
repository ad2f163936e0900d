#pragma once
// SDL's events into the world's input system: keys (by their place on the keyboard, so WASD works on
// any layout), the mouse, the fingers (each in the touch list, the first one down also the pointer),
// typed text into the focused name field, and the window's own events: resizes report the new size at
// once, so hit tests follow what is drawn; losing focus or being minimised pauses the game, as a phone
// app sent to the background is.
//
// Game controllers (SDL's game controller API) are opened as they are plugged in; their buttons become
// the pad keys (B and Back the back key, Escape) and the left stick the pad stick.
#include <string>
#include <vector>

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
    SdlInput(SdlWindow& window, TextEntry& text);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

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
    enum class FingerChange { Down, Move, Up };
    // x and y are fractions of the window, top-left, as SDL reports a finger.
    static void SimulateFinger(const SdlWindow& window, long long finger, float x, float y,
                               FingerChange change);

    // A virtual game controller for tests, as if one were plugged in (the next Poll opens it).
    // Returns false (with SDL's reason in `error`) where SDL cannot make one.
    static bool AttachVirtualPad(std::string& error);
    static void SetVirtualPadButton(PadButton button, bool down);
    static void SetVirtualPadStick(float x, float y); // -1..1, y up
    static void DetachVirtualPad();

    // Controllers open now.
    size_t PadCount() const { return pads_.size(); }

private:
    Vector2 ToScreen(World& world, float windowX, float windowY) const; // window points to bottom-left pixels
    void ReleaseAll(World& world);
    void ApplyCapture(bool capture);
    void PadButtonChange(World& world, int sdlButton, bool down);
    void SetKey(World& world, KeyCode key, bool down);
    void ClosePad(int instanceId, World& world);
    static void ShowKeyboard(bool show);

    SdlWindow& window_;
    TextEntry& text_;
    bool focused_ = true; // until told otherwise: a window manager may never say it has focus
    bool minimized_ = false;
    bool background_ = false;
    bool keyDown_[kKeyCodeCount] = {};
    bool mouseDown_[kMouseButtonCount] = {};
    long long finger_ = -1;          // the SDL id of the finger that is the pointer
    std::vector<long long> fingers_; // every finger down, in the touch list
    bool captured_ = false;
    struct Pad {
        void* handle; // SDL_GameController*
        int instance;
    };
    std::vector<Pad> pads_;
    Vector2 stickRaw_; // the left stick as last reported, -1..1, y up
    Vector2 stickSent_;
    bool controllerApi_ = false; // SDL's game controller subsystem came up
};

} // namespace Engine::Sdl
