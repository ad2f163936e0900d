// Drawing the two playable modes at 1280x720 on Mesa's software renderer: a math question on screen,
// and the shape runner mid-run (3D lane, ball, lights, UI), each frame simulated, drawn and finished.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

namespace {

void DrawFrames(benchmark::State& state, const BenchSupport::Steps& steps) {
    BenchSupport::OffscreenGl gl;
    if (!gl.Open(state)) return;
    BenchSupport::BootedGame session("game-bench-modes", steps);
    if (!session.ok) return state.SkipWithError("could not reach the screen to draw");
    BenchSupport::CountDrawnFrames(state, session.game->world(), *gl.renderer);
}

void BM_MathQuestionFrame(benchmark::State& state) {
    DrawFrames(state, BenchSupport::IntoMathQuestion());
}
BENCHMARK(BM_MathQuestionFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ShapeRunFrame(benchmark::State& state) {
    DrawFrames(state, BenchSupport::IntoShapeRun());
}
BENCHMARK(BM_ShapeRunFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
