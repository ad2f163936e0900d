#pragma once
// The game in a window: the SDL window and its renderer, the sound card, input, and the real-time loop
// (measured frame times into World::Frame, the requested frame rate honoured, the game paused while the
// window is in the background). A driven run (--script / --drive without --headless) keeps the driver's
// clock instead and only draws and shows each frame the driver runs.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/GameApp.h"

namespace Engine::Sdl {
class GlRenderer;
class SdlAudioDevice;
class SdlInput;
class SdlWindow;
class TextEntry;
} // namespace Engine::Sdl

namespace App {

struct WindowSettings {
    int width = 1280; // window points
    int height = 720;
    bool driven = false; // the driver steps the clock; the player's input is not fed in
    bool vsync = true;
    bool sound = true;
};

class WindowRunner {
public:
    using Clock = std::chrono::steady_clock;

    // `started`: when the process started, for the time to the first frame.
    WindowRunner(GameApp& app, Clock::time_point started);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window, its renderer and the sound card, and reports the window's size to the world.
    // False, with the reason, when no window can be shown (no display).
    bool Open(const WindowSettings& settings, std::string& error);

    // Until the game quits or the window is closed; returns the exit status. In the browser the page
    // runs the loop, one step per animation frame, and this returns at once.
    int Run();
    // Called after every step of Run's loop (the browser build syncs the saved progress there).
    void SetAfterStep(std::function<void()> f) { afterStep_ = std::move(f); }
    // `frames` frames of the driver's frame time, drawn as fast as they go, then one line each:
    // "frames N median X ms p99 Y ms", "first frame X ms", "peak memory X MB".
    int RunBench(int frames, std::ostream& out);

    // Puts the window where the player left it last time (size, place, full screen), from the store;
    // after Boot, since the store opens there. A size given on the command line wins.
    void RestoreGeometry(bool sizeGiven);
    // Remembers the window's size, place and full-screen state in the store.
    void SaveGeometry();
    // F11 and Alt+Enter: full screen on, or back to the window; remembered at once.
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    const Engine::Sdl::SdlWindow* Window() const { return window_.get(); }

    // Milliseconds from the process start to the end of the first frame drawn after Boot; negative
    // until then.
    double FirstFrameMs() const { return firstFrameMs_; }
    // The largest resident size of the process so far, in MB (0 where the system does not say).
    static double PeakMemoryMb();

private:
    class Phase;
    void OnFrameDrawn();
    void OpenSound();
    void SetPaused(bool paused);
    // One turn of the loop: input, then a frame of the measured time. False once the game ends.
    bool Step();

    GameApp& app_;
    Clock::time_point started_;
    WindowSettings settings_;
    std::unique_ptr<Engine::Sdl::SdlWindow> window_;
    std::unique_ptr<Engine::Sdl::TextEntry> text_;
    std::unique_ptr<Engine::Sdl::SdlInput> input_;
    std::unique_ptr<Engine::Sdl::GlRenderer> renderer_;
    std::shared_ptr<Engine::Sdl::SdlAudioDevice> audio_;
    double firstFrameMs_ = -1;
    bool booted_ = false; // frames before Boot's scene load draw nothing worth timing
    bool paused_ = false;
    bool fullscreen_ = false; // as asked for by the player (F11, Alt+Enter) or the remembered state
    Clock::time_point last_;
    std::function<void()> afterStep_;
};

} // namespace App
