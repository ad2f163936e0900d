#include "app/WindowRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "content/Pictures.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/Screenshot.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/TextEntry.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

namespace App {

namespace {
constexpr int kDefaultFrameRate = 60; // when the game asks for none
constexpr int kPausedWaitMs = 100;    // how often a paused window looks for its way back
} // namespace

// The world's render phase while it has a window: draw and show the frame; a driven run also takes the
// window's own events here, since no loop of ours is polling them.
class WindowRunner::Phase : public Engine::WorldSystem {
public:
    explicit Phase(WindowRunner* runner) : runner_(runner) {}
    void Attach(WindowRunner* runner) { runner_ = runner; }
    void Detach() { runner_ = nullptr; }
    void OnRender(Engine::World& world) override {
        if (!runner_ || !runner_->renderer_) return;
        runner_->renderer_->Render(world);
        runner_->OnFrameDrawn();
        if (runner_->settings_.driven && runner_->input_->Poll(world, false).quit) world.RequestQuit();
    }

private:
    WindowRunner* runner_;
};

WindowRunner::WindowRunner(GameApp& app, Clock::time_point started) : app_(app), started_(started) {}

WindowRunner::~WindowRunner() {
    Engine::World& world = app_.world();
    if (Phase* phase = world.GetSystem<Phase>()) phase->Detach();
    // The world may outlive the window (it is torn down after): give it back its silent device first.
    if (audio_) Engine::AudioSystem::Of(world).SetDevice(nullptr);
    audio_.reset();
    renderer_.reset();
    input_.reset();
    window_.reset();
}

bool WindowRunner::Open(const WindowSettings& s, std::string& error) {
    settings_ = s;
    Engine::Sdl::WindowOptions o;
    o.width = s.width;
    o.height = s.height;
    o.vsync = s.vsync && !s.driven; // a script runs its frames as fast as they draw
    window_ = Engine::Sdl::SdlWindow::Open(o, error);
    if (!window_) return false;
    renderer_ = Engine::Sdl::GlRenderer::Create(*window_, error);
    if (!renderer_) {
        window_.reset();
        return false;
    }
    text_ = std::make_unique<Engine::Sdl::TextEntry>();
    input_ = std::make_unique<Engine::Sdl::SdlInput>(*window_, *text_);
    renderer_->SetTextEntry(text_.get());
    Engine::Renderer::SetCurrent(renderer_.get());

    Engine::World& world = app_.world();
    input_->ReportSize(world);
    // A window opened again over the same world (tests) takes over the phase the last one left.
    if (Phase* phase = world.GetSystem<Phase>())
        phase->Attach(this);
    else
        world.GetOrAddSystem<Phase>(this);
    auto icon = Content::Pictures::AppIcon(128);
    std::vector<uint8_t> topDown = icon->rgba;
    Engine::Sdl::Screenshot::FlipRows(topDown, icon->width, icon->height); // sprites are stored bottom-up
    window_->SetIcon(icon->width, icon->height, topDown.data());
    Engine::Debug::Log("Window: " + window_->GlDescription() + " through SDL's " + window_->VideoDriver() +
                       " driver");

    return true;
}

void WindowRunner::OnFrameDrawn() {
    if (firstFrameMs_ >= 0) return;
    // The first frame of the first scene: Boot's own frame still shows the empty world.
    if (app_.world().ActiveSceneName().empty()) return;
    firstFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    char line[96];
    std::snprintf(line, sizeof line, "Window: the first frame was drawn %.0f ms after start", firstFrameMs_);
    Engine::Debug::Log(line);
#ifdef __EMSCRIPTEN__
    EM_ASM({ Module.firstFrameAt = performance.now(); }); // for the page's tests: ms since the page began
#endif
    // The sound card only now: finding it can take a tenth of a second (ALSA probes every card), which
    // the first picture should not wait for. The menu's music joins with the next published voices.
    if (settings_.sound) OpenSound();
}

void WindowRunner::OpenSound() {
    std::string why;
    audio_ = Engine::Sdl::SdlAudioDevice::Open(why);
    if (audio_) {
        Engine::AudioSystem::Of(app_.world()).SetDevice(audio_);
        audio_->SetPaused(paused_);
    } else {
        Engine::Debug::LogWarning("Sound: " + why + "; the game plays on without sound");
    }
}

void WindowRunner::SetPaused(bool paused) {
    paused_ = paused;
    if (audio_) audio_->SetPaused(paused);
    Engine::Debug::Log(paused ? "Window: in the background; the game is paused"
                              : "Window: back in front; the game goes on");
}

bool WindowRunner::Step() {
    Engine::World& world = app_.world();
    if (world.QuitRequested()) return false;
    Clock::time_point start = Clock::now();
    Engine::Sdl::SdlInput::Pump pump = input_->Poll(world, true);
    if (pump.quit) return false;
    if (pump.toggleFullscreen) ToggleFullscreen();
    if (input_->Paused() != paused_) SetPaused(input_->Paused());
    if (paused_) {
        // Frozen: nothing advances, but the window still shows the last frame when asked to.
        if (pump.redraw || pump.resized) renderer_->Render(world);
        last_ = Clock::now(); // the time away is not played back as one long step
        return true;
    }
    double dt = std::chrono::duration<double>(start - last_).count();
    last_ = start;
    world.Frame(dt); // the world clamps a long stall and runs the fixed steps it owes
    return true;
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: it calls one step per animation frame, paced to the display.
int WindowRunner::Run() {
    last_ = Clock::now();
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* runner = static_cast<WindowRunner*>(self);
            if (!runner->Step()) emscripten_cancel_main_loop();
            if (runner->afterStep_) runner->afterStep_();
        },
        this, 0, true);
    return 0; // not reached: the page keeps running
}
#else
int WindowRunner::Run() {
    Engine::World& world = app_.world();
    last_ = Clock::now();
    while (true) {
        Clock::time_point start = Clock::now();
        if (!Step()) break;
        if (afterStep_) afterStep_();
        if (paused_) {
            input_->Wait(kPausedWaitMs);
            last_ = Clock::now();
            continue;
        }
        int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : kDefaultFrameRate;
        Clock::time_point due =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    SaveGeometry();
    return 0;
}
#endif

namespace {
// The store's keys for the window's last size, place and full-screen state.
constexpr const char* kWidthKey = "window.width";
constexpr const char* kHeightKey = "window.height";
constexpr const char* kXKey = "window.x";
constexpr const char* kYKey = "window.y";
constexpr const char* kFullscreenKey = "window.fullscreen";
} // namespace

void WindowRunner::ToggleFullscreen() {
    if (settings_.driven) return; // a script's pictures keep the size it asked for
    if (!window_->SetFullscreen(!fullscreen_)) {
        Engine::Debug::LogWarning("Window: full screen was refused by the window system");
        return;
    }
    fullscreen_ = !fullscreen_;
    SaveGeometry();
}

void WindowRunner::RestoreGeometry(bool sizeGiven) {
    Engine::Store& store = app_.store();
    if (settings_.driven || !store.HasKey(kWidthKey)) return;
    if (!sizeGiven) {
        const int w = store.GetInt(kWidthKey), h = store.GetInt(kHeightKey);
        if (w >= 320 && h >= 180 && w <= 16384 && h <= 16384) window_->Resize(w, h);
        if (store.HasKey(kXKey)) window_->Move(store.GetInt(kXKey), store.GetInt(kYKey));
    }
    if (store.GetInt(kFullscreenKey) == 1 && window_->SetFullscreen(true)) fullscreen_ = true;
}

void WindowRunner::SaveGeometry() {
    if (settings_.driven || !window_) return;
    Engine::Store& store = app_.store();
    // What was asked for, not the window system's flags: those follow a frame or more later.
    store.SetInt(kFullscreenKey, fullscreen_ ? 1 : 0);
    if (fullscreen_) return; // the windowed size and place stay what they were, to come back to
    int w = 0, h = 0, x = 0, y = 0;
    window_->WindowSize(w, h);
    window_->Position(x, y);
    store.SetInt(kWidthKey, w);
    store.SetInt(kHeightKey, h);
    store.SetInt(kXKey, x);
    store.SetInt(kYKey, y);
}

int WindowRunner::RunBench(int frames, std::ostream& out) {
    Engine::World& world = app_.world();
    window_->SetVsync(false);
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(std::max(frames, 0)));
    for (int i = 0; i < frames && !world.QuitRequested(); ++i) {
        Clock::time_point t0 = Clock::now();
        if (input_->Poll(world, false).quit) break;
        world.Frame(app_.frameTime);
        renderer_->Finish(); // a frame counts once it is drawn, not once it is queued
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (ms.empty()) {
        out << "frames 0\n";
        return 1;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    double p99 = sorted[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1];
    char line[160];
    std::snprintf(line, sizeof line, "frames %zu median %.2f ms p99 %.2f ms (%.0f fps at the median)\n",
                  sorted.size(), median, p99, median > 0 ? 1000.0 / median : 0.0);
    out << line;
    std::snprintf(line, sizeof line, "first frame %.0f ms\n", firstFrameMs_);
    out << line;
    std::snprintf(line, sizeof line, "peak memory %.1f MB\n", PeakMemoryMb());
    out << line;
    out << "renderer " << window_->GlDescription() << " (" << window_->VideoDriver() << ")\n";
    return 0;
}

double WindowRunner::PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

} // namespace App
