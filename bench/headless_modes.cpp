// A headless frame of the two playable modes as the game binary runs them (world frame with the GUI
// pass, no drawing): a math question on screen, and the shape runner mid-run. Prints median and p99.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/core/World.h"

namespace {

void HeadlessFrames(benchmark::State& state, const BenchSupport::Steps& steps, const char* what) {
    std::vector<double> us;
    {
        BenchSupport::BootedGame session("game-bench-headless", steps);
        if (!session.ok) {
            state.SkipWithError("could not reach the screen to run");
        } else {
            Engine::World& world = session.game->world();
            us = BenchSupport::Times<std::micro>(state, [&world] { world.Frame(1.0 / 60); });
        }
    }
    if (us.empty()) return;
    const BenchSupport::Figures f = BenchSupport::Sorted(us);
    state.counters["median_us"] = f.median;
    state.counters["p99_us"] = f.p99;
    std::printf("%s headless frame: median %.2f us, p99 %.2f us over %zu frames\n", what, f.median, f.p99,
                us.size());
}

void BM_MathQuestionHeadlessFrame(benchmark::State& state) {
    HeadlessFrames(state, BenchSupport::IntoMathQuestion(), "math question");
}
BENCHMARK(BM_MathQuestionHeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ShapeRunHeadlessFrame(benchmark::State& state) {
    HeadlessFrames(state, BenchSupport::IntoShapeRun(), "shape run");
}
BENCHMARK(BM_ShapeRunHeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
