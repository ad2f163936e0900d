// A headless frame of the two playable modes as the game binary runs them (world frame with the GUI
// pass, no drawing): a math question on screen, and the shape runner mid-run. Prints median and p99.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "content/SchoolCutScene.h"

namespace {

using Steps = std::vector<std::vector<std::string>>;

// The opening cut scene, until its objective dialogue is up.
const std::string kOpening = std::to_string(Content::SchoolCutSceneValues::WalkFrames60 + 10);

const Steps kMathQuestion = {{"press", "PlayButtonClick"},
                             {"press", "MathQuizMode"},
                             {"press", "Level1"},
                             {"frames", "8"},
                             {"frames", kOpening},
                             {"press", "OkButton"},
                             {"frames", "30"},
                             {"press-label", "Play"},
                             {"frames", "40"}};
// The ball rolls on with no taps; the first hurdle is far enough ahead for 300 frames of running.
const Steps kShapeRun = {{"press", "PlayButtonClick"},
                         {"press", "ShapeMode"},
                         {"press", "Level1"},
                         {"frames", "8"},
                         {"frames", kOpening},
                         {"press", "OkButton"},
                         {"frames", "30"},
                         {"press", "playGame"},
                         {"frames", "30"}};

void HeadlessFrames(benchmark::State& state, const Steps& steps, const char* what) {
    App::Options options;
    options.headless = true;
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("game-bench-headless-" + std::to_string(getpid())))
            .string();
    options.seed = 3;
    options.settings = {"ads.a.ready=false", "ads.b.ready=false"};
    std::vector<double> us;
    {
        App::GameApp game(options);
        App::Driver driver(game);
        game.Boot();
        bool ok = true;
        for (auto& words : steps)
            ok = ok && driver.Execute(words).ok;
        if (!ok) {
            state.SkipWithError("could not reach the screen to run");
        } else {
            Engine::World& world = game.world();
            us.reserve(static_cast<size_t>(state.max_iterations));
            for (auto _ : state) {
                auto t0 = std::chrono::steady_clock::now();
                world.Frame(1.0 / 60);
                us.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            }
        }
    }
    std::filesystem::remove_all(options.dataDir);
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    std::printf("%s headless frame: median %.2f us, p99 %.2f us over %zu frames\n", what, median, p99,
                us.size());
}

void BM_MathQuestionHeadlessFrame(benchmark::State& state) {
    HeadlessFrames(state, kMathQuestion, "math question");
}
BENCHMARK(BM_MathQuestionHeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ShapeRunHeadlessFrame(benchmark::State& state) {
    HeadlessFrames(state, kShapeRun, "shape run");
}
BENCHMARK(BM_ShapeRunHeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
