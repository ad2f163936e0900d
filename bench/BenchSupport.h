#pragma once
// What the benchmarks share: a hidden surface to draw on, the game booted headless and driven to the
// screen a benchmark times, sample times and their median and p99, and the walled rooms of the
// navigation figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <ratio>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/Vector3.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace Engine {
class World;
}

namespace BenchSupport {

using Steps = std::vector<std::vector<std::string>>;

// A hidden 1280x720 surface on SDL's offscreen driver and the GL renderer on it, not presenting.
struct OffscreenGl {
    std::unique_ptr<Engine::Sdl::SdlWindow> window;
    std::unique_ptr<Engine::Sdl::GlRenderer> renderer;
    // False, with the benchmark skipped for the reason, where there is no GL.
    bool Open(benchmark::State& state);
};

// The game headless on a fresh data folder `<name>-<pid>` (seed 3, adverts never ready) with a driver,
// taken through `steps`; `ok` says whether every step answered ok. The folder goes with it.
struct BootedGame {
    BootedGame(const std::string& name, const Steps& steps);
    ~BootedGame();
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    App::Options options;
    std::unique_ptr<App::GameApp> game;
    std::unique_ptr<App::Driver> driver;
    bool ok = true;
};

// From the menu past the opening cut scene to a math question on screen.
const Steps& IntoMathQuestion();
// From the menu into a shape run: the ball rolls on with no taps, and the first hurdle is far enough
// ahead for 300 frames of running.
const Steps& IntoShapeRun();

// How long `run` takes in each iteration of the benchmark, in `Unit`s of a second (std::micro,
// std::milli).
template <class Unit, class Run> std::vector<double> Times(benchmark::State& state, Run&& run) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, Unit>(std::chrono::steady_clock::now() - t0).count());
    }
    return times;
}

// The same for frames that are drawn: `step` moves the world on, then it is drawn and the drawing
// finished.
template <class Step>
std::vector<double> DrawnFrameMs(benchmark::State& state, Engine::World& world,
                                 Engine::Sdl::GlRenderer& renderer, Step&& step) {
    return Times<std::milli>(state, [&] {
        step();
        renderer.Render(world);
        renderer.Finish();
    });
}

struct Figures {
    double median, p99;
};
// Sorts `times`, which must not be empty.
Figures Sorted(std::vector<double>& times);
// The same of a copy, the median alone; and the mean. `times` must not be empty.
double Median(std::vector<double> times);
double Mean(const std::vector<double>& times);

// Frames of 1/60 s, drawn and finished, one an iteration: their median_ms, p99_ms and fps_median.
void CountDrawnFrames(benchmark::State& state, Engine::World& world, Engine::Sdl::GlRenderer& renderer);

// A static box the walkable-surface bake takes as `area`.
void NavBox(Engine::World& world, const Engine::Vector3& centre, const Engine::Vector3& size,
            Engine::NavMeshArea area);
// A wall `height` high and 0.2 m thick along x (alongX) or z, at `at` from `from` to `to`, with 1.2 m
// doorways centred on `doors`. Returns how many boxes it took.
int Wall(Engine::World& world, bool alongX, float at, float from, float to, std::vector<float> doors,
         float height);

// The baseline of the component frame's figure: an updater whose type the caller cannot see, so each
// call stays a real virtual call. A type the compiler sees whole is called directly or inlined, which
// would make the baseline a plain add.
struct PlainUpdater {
    virtual ~PlainUpdater() = default;
    virtual void Update() = 0;
};
std::unique_ptr<PlainUpdater> MakePlainUpdater();

} // namespace BenchSupport
