/*
 * Drains SDL's event queue and passes what it finds on to a world's InputSystem as queued key,
 * pointer, touch, text and stick changes. Poll does this: window and app events update the pause
 * state, input events are forwarded when the caller allows it, and the stick and pointer capture
 * are settled once the queue is empty. The held-state arrays remember what the game was last told,
 * so repeated changes are dropped and ReleaseAll can let everything go when a pause begins. The
 * simulate functions push ordinary SDL events, so their effect shows at a later Poll.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/TextEntry.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"

namespace Engine::Sdl {

namespace {

constexpr float kStickDeadZone = 0.25f; // of full travel: a resting stick never walks

// The Back button shares B's key, so both go through the same held-state entry. Buttons without a
// case, such as the shoulders, give None, which SetKey ignores.
KeyCode PadKeyFromSdl(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadKey(PadButton::A);
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadKey(PadButton::B);
    case SDL_CONTROLLER_BUTTON_X:
        return PadKey(PadButton::X);
    case SDL_CONTROLLER_BUTTON_Y:
        return PadKey(PadButton::Y);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadKey(PadButton::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadKey(PadButton::Down);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadKey(PadButton::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadKey(PadButton::Right);
    case SDL_CONTROLLER_BUTTON_START:
        return PadKey(PadButton::Start);
    default:
        return KeyCode::None;
    }
}

// The way back from PadKeyFromSdl, used to steer the virtual pad. B gives SDL's B here, not Back,
// since two SDL buttons lead to that one key.
int SdlFromPadButton(PadButton b) {
    switch (b) {
    case PadButton::A:
        return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B:
        return SDL_CONTROLLER_BUTTON_B;
    case PadButton::X:
        return SDL_CONTROLLER_BUTTON_X;
    case PadButton::Y:
        return SDL_CONTROLLER_BUTTON_Y;
    case PadButton::Up:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::Down:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case PadButton::Left:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::Right:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case PadButton::Start:
        return SDL_CONTROLLER_BUTTON_START;
    }
    // The switch has no default, so a compiler can warn when an enumerator is added without a
    // case. A value outside the cases ends here.
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Radial dead zone, the rest rescaled to 0..1 so walking starts slow.
Vector2 DeadZoned(Vector2 raw) {
    float len = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // A stick at exactly zero also leaves here, which keeps the division by len below from
    // dividing by zero.
    if (len <= kStickDeadZone) return {};
    // With a zone of 0.25, a length of 0.625 becomes 0.375 / 0.75 = 0.5. A corner such as (1, 1)
    // has length 1.41 and would give about 1.55, so it is capped at 1; the direction is kept.
    float scaled = std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
    return raw * (scaled / len);
}

// Shared by the whole process, not held per SdlInput, so there is at most one virtual pad. The
// pointer doubles as the flag that it is attached.
SDL_Joystick* g_virtualPad = nullptr; // tests' virtual controller, opened as a joystick to steer it
// The device index SDL gave at attach; detaching needs it. It is -1 while nothing is attached.
int g_virtualIndex = -1;

} // namespace

// Pads that are already plugged in need no search here: once the subsystem is up, SDL reports them
// as device-added events, and Poll opens them.
SdlInput::SdlInput(SdlWindow& window, TextEntry& text) : window_(window), text_(text) {
    // No controller support is no reason not to play: keys, mouse and touch still work.
    controllerApi_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllerApi_)
        Debug::LogWarning(std::string("Input: game controllers are not available: ") + SDL_GetError());
}

// Controllers are closed while their subsystem is still running. SDL counts subsystem starts, so
// the quit is made only if the constructor's own start succeeded.
SdlInput::~SdlInput() {
    for (Pad& p : pads_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(p.handle));
    pads_.clear();
    if (controllerApi_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlInput::AttachVirtualPad(std::string& error) {
    // A second call changes nothing and does not start the subsystem again, so one
    // DetachVirtualPad is enough to balance any number of calls.
    if (g_virtualPad) return true;
    // A test's window is hidden and never has focus; SDL drops a controller's input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_VirtualJoystickDesc desc{};
    // Declared as a game controller with as many axes and buttons as SDL's controller enums have,
    // so the joystick's button and axis numbers match the SDL_CONTROLLER_ values that the setters
    // below pass.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    g_virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (g_virtualIndex < 0) {
        // The error text is taken before the cleanup calls, which could replace it. Each failure
        // from here on undoes the steps that came before it, so the next attempt starts afresh.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    g_virtualPad = SDL_JoystickOpen(g_virtualIndex);
    if (!g_virtualPad) {
        error = SDL_GetError();
        SDL_JoystickDetachVirtual(g_virtualIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    return true;
}

// Sets the state on the virtual joystick; SDL turns it into controller events when it next updates
// its joysticks, which happens while Poll reads the queue. Without an attached pad this does
// nothing.
void SdlInput::SetVirtualPadButton(PadButton button, bool down) {
    if (!g_virtualPad) return;
    SDL_JoystickSetVirtualButton(g_virtualPad, SdlFromPadButton(button), down ? SDL_PRESSED : SDL_RELEASED);
}

void SdlInput::SetVirtualPadStick(float x, float y) {
    if (!g_virtualPad) return;
    // Clamped before the cast, because converting a float that does not fit into a Sint16 is
    // undefined. 0.5 becomes 16383 and -1 becomes -32767.
    auto axis = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767); };
    SDL_JoystickSetVirtualAxis(g_virtualPad, SDL_CONTROLLER_AXIS_LEFTX, axis(x));
    SDL_JoystickSetVirtualAxis(g_virtualPad, SDL_CONTROLLER_AXIS_LEFTY, axis(-y)); // SDL's y points down
}

// Undoes AttachVirtualPad in reverse order: the open handle, then the device, then the subsystem
// start. Clearing the pointer lets a later attach begin anew.
void SdlInput::DetachVirtualPad() {
    if (!g_virtualPad) return;
    SDL_JoystickClose(g_virtualPad);
    SDL_JoystickDetachVirtual(g_virtualIndex);
    g_virtualPad = nullptr;
    g_virtualIndex = -1;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Queues a key only when its state changes. None is ruled out first, before the key is used as an
// index.
void SdlInput::SetKey(World& world, KeyCode key, bool down) {
    if (key == KeyCode::None || keyDown_[static_cast<int>(key)] == down) return;
    keyDown_[static_cast<int>(key)] = down;
    InputSystem& input = Input::System(world);
    down ? input.QueueKeyDown(key) : input.QueueKeyUp(key);
}

void SdlInput::PadButtonChange(World& world, int sdlButton, bool down) {
    SetKey(world, PadKeyFromSdl(sdlButton), down);
}

void SdlInput::ClosePad(int instanceId, World& world) {
    auto it =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instanceId; });
    // The id is the joystick's instance id, which stays the same while the pad is connected. A pad
    // that was never opened is not in the list, and nothing happens.
    if (it == pads_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    pads_.erase(it);
    Debug::Log("Input: game controller " + std::to_string(instanceId) + " unplugged");
    if (!pads_.empty()) return;
    // The last pad went: what it held lets go, and the stick stands still.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        SetKey(world, PadKeyFromSdl(b), false);
    stickRaw_ = {};
}

// Scancodes name a key's place on the keyboard, not the letter printed on it, so bindings stay in
// the same spot on every layout. Keys without an entry give None, which the callers drop.
KeyCode SdlInput::KeyFromScancode(int sc) {
    // The three ranges are mapped by offset: D is 3 after A in SDL, so it becomes KeyCode::A + 3.
    // This holds only while KeyCode keeps its letters, Alpha1 to Alpha9 and F1 to F12 in unbroken
    // runs.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    // SDL places 0 after 9, outside the run that starts at 1, so it needs its own case.
    case SDL_SCANCODE_0:
        return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
        return KeyCode::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return KeyCode::Escape; // a phone's back button
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE:
        return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
        return KeyCode::Tab;
    case SDL_SCANCODE_DELETE:
        return KeyCode::Delete;
    case SDL_SCANCODE_INSERT:
        return KeyCode::Insert;
    case SDL_SCANCODE_HOME:
        return KeyCode::Home;
    case SDL_SCANCODE_END:
        return KeyCode::End;
    case SDL_SCANCODE_PAGEUP:
        return KeyCode::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return KeyCode::PageDown;
    case SDL_SCANCODE_UP:
        return KeyCode::Up;
    case SDL_SCANCODE_DOWN:
        return KeyCode::Down;
    case SDL_SCANCODE_LEFT:
        return KeyCode::Left;
    case SDL_SCANCODE_RIGHT:
        return KeyCode::Right;
    case SDL_SCANCODE_LSHIFT:
        return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
        return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
        return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
        return KeyCode::RightAlt;
    case SDL_SCANCODE_MINUS:
        return KeyCode::Minus;
    case SDL_SCANCODE_EQUALS:
        return KeyCode::Equals;
    case SDL_SCANCODE_COMMA:
        return KeyCode::Comma;
    case SDL_SCANCODE_PERIOD:
        return KeyCode::Period;
    case SDL_SCANCODE_SLASH:
        return KeyCode::Slash;
    case SDL_SCANCODE_SEMICOLON:
        return KeyCode::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return KeyCode::Quote;
    case SDL_SCANCODE_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return KeyCode::Backslash;
    default:
        return KeyCode::None;
    }
}

// The screen size is given in drawable pixels, the same unit that ToScreen and the finger
// positions use.
void SdlInput::ReportSize(World& world) {
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    if (w > 0 && h > 0) Screen::SetSize(world, w, h); // a minimised window reports 0: keep the last size
}

// For mouse positions, which SDL gives in window units. With a window of 800 by 600 and a drawable
// of 1600 by 1200, (100, 50) becomes (200, 100) from the top left before the flip.
Vector2 SdlInput::ToScreen(World& world, float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    window_.WindowSize(ww, wh);
    window_.DrawableSize(dw, dh);
    // Points to pixels on a high-density screen, then y flipped to the bottom-left origin.
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    // A window side of 0 falls back to a scale of 1 instead of dividing by zero.
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return Input::System(world).FromTopLeft(x * sx, y * sy);
}

void SdlInput::ReleaseAll(World& world) {
    // A key or button held when the window went away would otherwise stay down for ever. The pointer
    // leaves the screen first, so letting go presses nothing.
    InputSystem& input = Input::System(world);
    // Pad buttons are let go here too, since SetKey records them in the same array as the
    // keyboard's keys.
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (keyDown_[k]) {
            input.QueueKeyUp(static_cast<KeyCode>(k));
            keyDown_[k] = false;
        }
    bool any = false;
    for (bool b : mouseDown_)
        any = any || b;
    // The pointer is moved away only if a button is held; otherwise it stays where it was. A
    // finger acting as the pointer counts, because it sets mouseDown_[0].
    if (any) input.QueuePointerMove({-1, -1});
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (mouseDown_[b]) {
            input.QueueMouseUp(b);
            mouseDown_[b] = false;
        }
    // With no pointer finger and an empty touch list, a late move or lift of a finger that was
    // down before is ignored, and the next finger to touch becomes the pointer.
    finger_ = -1;
    for (long long id : fingers_)
        input.QueueTouchUp(id, {-1, -1});
    fingers_.clear();
    // Poll compares the stick with the last value sent right after this call, so the centred stick
    // reaches the game in the same Poll.
    stickRaw_ = {};
}

// Changes nothing about the real window; it only queues the event that such a change would bring.
// SDL_PushEvent copies the event, so the local one may go out of scope.
void SdlInput::Simulate(const SdlWindow& window, WindowChange change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window.Handle());
    switch (change) {
    case WindowChange::FocusLost:
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case WindowChange::FocusGained:
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case WindowChange::Minimized:
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case WindowChange::Restored:
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    }
    SDL_PushEvent(&e);
}

// The zeroed event has repeat at 0, so Poll does not drop it as auto-repeat. The key symbol stays
// unset because Poll reads only the scancode and the modifiers; alt makes it possible to try
// Alt+Enter.
void SdlInput::SimulateKey(int scancode, bool down, bool alt) {
    SDL_Event e{};
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&e);
}

// The position is in window units from the top left, as from a real mouse. The device id stays 0,
// which is not SDL's touch mouse, so Poll accepts the event.
void SdlInput::SimulateMouseButton(const SdlWindow& window, int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window.Handle());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// The position is a fraction of the window, 0 to 1 from the top left, as SDL reports touches.
// Finger ids must not be negative, because Poll takes a negative finger_ to mean that no finger is
// the pointer.
void SdlInput::SimulateFinger(const SdlWindow& window, long long finger, float x, float y,
                              FingerChange change) {
    SDL_Event e{};
    e.type = change == FingerChange::Down ? SDL_FINGERDOWN
             : change == FingerChange::Up ? SDL_FINGERUP
                                          : SDL_FINGERMOTION;
    e.tfinger.windowID = SDL_GetWindowID(window.Handle());
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = change == FingerChange::Up ? 0.0f : 1.0f;
    SDL_PushEvent(&e);
}

void SdlInput::ShowKeyboard(bool show) {
    // Desktops take text all along; a phone raises its on-screen keyboard only while a field has it.
    if (show)
        SDL_StartTextInput();
    else if (SDL_HasScreenKeyboardSupport())
        SDL_StopTextInput();
}

// Relative mouse mode: the pointer is hidden and held in the window, motion arrives as look movement.
// Let go as soon as the game stops asking (pause, a menu, Escape) or the window loses focus, so the
// player always gets the pointer back.
void SdlInput::ApplyCapture(bool capture) {
    // Poll calls this every time, so SDL is asked only when the wish changes.
    if (capture == captured_) return;
    captured_ = capture;
    // Some video drivers (offscreen) cannot warp the pointer; the request is then only remembered.
    SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
}

// Sleeps until an event arrives or the time is up. The null pointer leaves the event in the queue
// for the next Poll.
void SdlInput::Wait(int timeoutMs) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

// With forward false, input events are read and thrown away, while quitting, window changes, the
// fullscreen shortcut and pads coming or going are still handled.
SdlInput::Pump SdlInput::Poll(World& world, bool forward) {
    Pump pump;
    InputSystem& input = Input::System(world);
    // Taken before any event is read, so that the check after the loop can tell a pause that began
    // in this call from one already under way.
    bool wasPaused = Paused();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            pump.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // One resize can bring both events; the second only reports the same size again.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                ReportSize(world);
                pump.resized = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized_ = false;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                pump.redraw = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                pump.quit = true;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped before anything else, so a held F11 toggles once and a held
            // Backspace deletes once.
            if (e.key.repeat) break;
            const SDL_Scancode code = e.key.keysym.scancode;
            // Checked before forward, so fullscreen can be toggled even while the game gets no
            // input. The key goes no further: an Alt+Enter does not also submit a text field.
            if (code == SDL_SCANCODE_F11 || ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
                                             (e.key.keysym.mod & KMOD_ALT))) {
                if (e.type == SDL_KEYDOWN) pump.toggleFullscreen = true;
                break;
            }
            if (!forward) break;
            KeyCode key = KeyFromScancode(code);
            bool down = e.type == SDL_KEYDOWN;
            // Text editing does not replace the key: the same Backspace or Return press is queued
            // for the game below as well.
            if (down && key == KeyCode::Backspace) text_.Backspace(world);
            if (down && key == KeyCode::Return) {
                text_.Submit(world);
                ShowKeyboard(false);
            }
            // The same rule as in SetKey. After ReleaseAll the state is already up, so the real
            // release that comes later is not queued a second time.
            if (key == KeyCode::None || keyDown_[static_cast<int>(key)] == down) break;
            keyDown_[static_cast<int>(key)] = down;
            down ? input.QueueKeyDown(key) : input.QueueKeyUp(key);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event the number is a device index, good only for opening; the removed event
            // carries the instance id instead. That is why the pad is stored under the id read
            // below.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                Debug::LogWarning(std::string("Input: a game controller could not be opened: ") +
                                  SDL_GetError());
                break;
            }
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            bool known =
                std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.instance == id; });
            if (known) {
                SDL_GameControllerClose(pad); // opened twice: SDL counts, one close evens it
                break;
            }
            // From here the list owns the handle; ClosePad or the destructor closes it.
            pads_.push_back({pad, id});
            const char* name = SDL_GameControllerName(pad);
            Debug::Log(std::string("Input: game controller '") + (name ? name : "unnamed") + "' ready");
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Not tied to forward: a pad that is pulled out must be closed, and its held keys let
            // go, even while input is not being passed on.
            ClosePad(e.cdevice.which, world);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!forward) break;
            PadButtonChange(world, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (!forward) break;
            // SDL's axis runs from -32768 to 32767, so the lowest value would come out just below
            // -1 without the clamp. The value is only stored here; however many motions arrive,
            // the stick is queued at most once, after the loop.
            float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickRaw_.x = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickRaw_.y = -v; // up is positive, as the game reads it
            break;
        }
        case SDL_TEXTINPUT:
            if (!forward) break;
            input.QueueText(e.text.text);
            text_.Type(world, e.text.text);
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are skipped here and for the
            // buttons below, since the finger events already move the pointer and press.
            if (!forward || e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.QueuePointerMove(
                ToScreen(world, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            // Up is positive, as in the pointer's bottom-left space.
            input.QueueLook({static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!forward || e.button.which == SDL_TOUCH_MOUSEID) break;
            // The game's numbers are 0 for left, 1 for right and 2 for middle; side buttons give
            // -1 and are ignored.
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) break;
            Vector2 at = ToScreen(world, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Also drops the real release of a button that ReleaseAll has already let go.
            if (mouseDown_[b] == down) break;
            mouseDown_[b] = down;
            // The move is queued before the press or release, so the click counts at the event's
            // own position and not at the last motion's.
            input.QueuePointerMove(at);
            if (down) {
                if (b == 0) ShowKeyboard(text_.PointerDown(world, at));
                input.QueueMouseDown(b);
            } else {
                input.QueueMouseUp(b);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!forward) break;
            const auto id = static_cast<long long>(e.tfinger.fingerId);
            int dw = 0, dh = 0;
            window_.DrawableSize(dw, dh);
            // Touches arrive as fractions, so they are multiplied straight by the drawable size
            // without ToScreen: 0.5 on a width of 1600 is pixel 800.
            Vector2 at =
                input.FromTopLeft(e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh));
            // The first finger keeps the pointer until it lifts. A second finger that is still
            // down does not take over; only a new touch can.
            if (finger_ < 0 && e.type == SDL_FINGERDOWN) finger_ = id;
            const bool isPointer = id == finger_;
            // Every finger is in the touch list, so two thumbs can walk and look at once.
            auto known = std::find(fingers_.begin(), fingers_.end(), id);
            if (e.type == SDL_FINGERDOWN) {
                // A repeated down for the same finger is not queued again, and moves or lifts
                // count only for fingers whose down was forwarded.
                if (known == fingers_.end()) {
                    fingers_.push_back(id);
                    input.QueueTouchDown(id, at, isPointer);
                }
            } else if (known != fingers_.end()) {
                if (e.type == SDL_FINGERUP) {
                    fingers_.erase(known);
                    input.QueueTouchUp(id, at);
                } else {
                    input.QueueTouchMove(id, at);
                }
            }
            if (!isPointer) break; // only the first finger moves the pointer and presses
            input.QueuePointerMove(at);
            if (e.type == SDL_FINGERDOWN) {
                ShowKeyboard(text_.PointerDown(world, at));
                input.QueueMouseDown(0);
                // Recorded so that ReleaseAll can end the press if the game is paused while the
                // finger is still down.
                mouseDown_[0] = true;
            } else if (e.type == SDL_FINGERUP) {
                input.QueueMouseUp(0);
                mouseDown_[0] = false;
                finger_ = -1;
            }
            break;
        }
        default:
            break;
        }
    }
    // Only the change into pause lets things go. It runs after the loop so that the releases are
    // queued behind any presses read in this same call.
    if (!wasPaused && Paused()) ReleaseAll(world);
    // Checked on every call, so capture ends as soon as one of the three conditions fails, without
    // needing an event of its own.
    ApplyCapture(forward && input.pointerCaptureWanted && !Paused());
    Vector2 stick = DeadZoned(stickRaw_);
    // The stick is queued only when its value after the dead zone changes, so jitter inside the
    // zone sends nothing.
    if (stick.x != stickSent_.x || stick.y != stickSent_.y) {
        input.QueuePadStick(stick);
        stickSent_ = stick;
    }
    return pump;
}

} // namespace Engine::Sdl
