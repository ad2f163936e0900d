#pragma once
// Everything a platform provides to run the game, in one list. The engine and the game are headless;
// a port implements these hooks and nothing else. platform/backend/sdl/ is the desktop one (window and
// GL through SDL2, sound through SDL audio, PNG through stb, addresses through xdg-open);
// platform/backend/stub/ implements every hook as "not available" and is where a new port starts.
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AudioDevice;
class Renderer;
class World;

// What one pass over the platform's events found.
struct BackendPump {
    bool quit = false;    // the player closed the window or the system asked the app to end
    bool resized = false; // the drawable size changed (already reported to the world's input system)
    bool redraw = false;  // the window system lost what was shown
    bool paused = false;  // focus lost, minimised or in the background: the game stops its clock
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual const char* Name() const = 0;

    // Window: the game's one window of `width` x `height` points. False, with the reason, when none.
    virtual bool OpenWindow(const std::string& title, int width, int height, std::string& error) = 0;
    // Renderer: draws the world into the open window once a frame (registered with Renderer::SetCurrent).
    virtual std::unique_ptr<Renderer> CreateRenderer(std::string& error) = 0;
    // Offscreen renderer: a headless run's screenshots (handed to Renderer::SetFactory).
    virtual std::unique_ptr<Renderer> CreateOffscreenRenderer(std::string& error) = 0;
    // Input device: takes every waiting event; keys, pointer and touches go to the world's input system
    // only with `forwardInput` (a script driving the window plays alone).
    virtual BackendPump PollEvents(World& world, bool forwardInput) = 0;
    // Sleeps until an event arrives or `timeoutMs` milliseconds pass (while paused).
    virtual void WaitForEvent(int timeoutMs) = 0;
    // Audio device: the sound output the audio system mixes into (AudioSystem::SetDevice).
    virtual std::shared_ptr<AudioDevice> OpenAudioDevice(std::string& error) = 0;
    // Text entry: shows or hides the on-screen keyboard while a name field has the keyboard.
    virtual void ShowKeyboard(bool show) = 0;
    // Screenshot: writes an RGBA picture, rows top first, to `pngPath` as a PNG.
    virtual bool WritePng(const std::string& pngPath, const unsigned char* rgba, int width, int height,
                          std::string& error) = 0;
    // Address opener: hands a checked http(s) address to the browser or store (UrlOpener refuses the
    // rest before it gets here).
    virtual bool OpenAddress(std::string_view url) = 0;
};

} // namespace Engine
