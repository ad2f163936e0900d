// Drawing the two playable modes at 1280x720 on Mesa's software renderer: a math question on screen,
// and the shape runner mid-run (3D lane, ball, lights, UI), each frame simulated, drawn and finished.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "content/SchoolCutScene.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"

namespace {

// The opening cut scene, until its objective dialogue is up.
const std::string kOpening = std::to_string(Content::SchoolCutSceneValues::WalkFrames60 + 10);

struct Session {
    std::unique_ptr<App::GameApp> game;
    std::unique_ptr<App::Driver> driver;
    bool ok = true;

    explicit Session(const std::vector<std::vector<std::string>>& steps) {
        App::Options options;
        options.headless = true;
        options.dataDir =
            (std::filesystem::temp_directory_path() / ("game-bench-modes-" + std::to_string(getpid())))
                .string();
        options.seed = 3;
        options.settings = {"ads.a.ready=false", "ads.b.ready=false"};
        game = std::make_unique<App::GameApp>(options);
        driver = std::make_unique<App::Driver>(*game);
        game->Boot();
        for (auto& words : steps)
            ok = ok && driver->Execute(words).ok;
    }
    ~Session() { std::filesystem::remove_all(game->options().dataDir); }
};

void DrawFrames(benchmark::State& state, const std::vector<std::vector<std::string>>& steps) {
    Engine::Sdl::WindowOptions o;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    auto window = Engine::Sdl::SdlWindow::Open(o, error);
    if (!window) return state.SkipWithError(("no offscreen GL: " + error).c_str());
    auto renderer = Engine::Sdl::GlRenderer::Create(*window, error);
    if (!renderer) return state.SkipWithError(error.c_str());
    renderer->SetPresent(false);
    Session session(steps);
    if (!session.ok) return state.SkipWithError("could not reach the screen to draw");
    Engine::World& world = session.game->world();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        renderer->Render(world);
        renderer->Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[static_cast<size_t>(static_cast<double>(ms.size()) * 0.99)];
    state.counters["fps_median"] = 1000.0 / ms[ms.size() / 2];
}

void BM_MathQuestionFrame(benchmark::State& state) {
    DrawFrames(state, {{"press", "PlayButtonClick"},
                       {"press", "MathQuizMode"},
                       {"press", "Level1"},
                       {"frames", "8"},
                       {"frames", kOpening},
                       {"press", "OkButton"},
                       {"frames", "30"},
                       {"press-label", "Play"},
                       {"frames", "40"}});
}
BENCHMARK(BM_MathQuestionFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The ball rolls on with no taps; the first hurdle is far enough ahead for 300 frames of running.
void BM_ShapeRunFrame(benchmark::State& state) {
    DrawFrames(state, {{"press", "PlayButtonClick"},
                       {"press", "ShapeMode"},
                       {"press", "Level1"},
                       {"frames", "8"},
                       {"frames", kOpening},
                       {"press", "OkButton"},
                       {"frames", "30"},
                       {"press", "playGame"},
                       {"frames", "30"}});
}
BENCHMARK(BM_ShapeRunFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
