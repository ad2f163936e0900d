// Tween phase cost: a busy menu screen runs a few hundred tweens; these measure 10,000 to show the
// per-tween price of the transform fast path, the property path through std::function, and churn.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace Engine;

namespace {

constexpr int kTweens = 10000;

struct Gauge : Component {
    float fillAmount = 0;
};

void PerTween(benchmark::State& state, double tweensPerRound) {
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * tweensPerRound * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Endless back-and-forth moves, so the count stays the same over the whole run.
void BM_FrameOf10kMoveTweens(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i)
        Tween::MoveLocal(world.CreateGameObject("Dot"), {1, 2, 0}, 0.5f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
    PerTween(state, kTweens);
}
BENCHMARK(BM_FrameOf10kMoveTweens)->Unit(benchmark::kMicrosecond);

// Property tweens through getter and setter, as image fills and alphas are.
void BM_FrameOf10kPropertyTweens(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i) {
        auto* g = world.CreateGameObject("Bar")->AddComponent<Gauge>();
        Tween::To(
            g, [g] { return g->fillAmount; }, [g](float v) { g->fillAmount = v; }, 1, 0.5f)
            .SetEase(Ease::OutBounce)
            .SetLoops(-1, LoopType::Yoyo);
    }
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
    PerTween(state, kTweens);
}
BENCHMARK(BM_FrameOf10kPropertyTweens)->Unit(benchmark::kMicrosecond);

// 1,000 short tweens started and completed every frame (button pops, particles of score).
void BM_StartAndCompleteChurn(benchmark::State& state) {
    World world;
    std::vector<GameObject*> dots;
    for (int i = 0; i < 1000; ++i)
        dots.push_back(world.CreateGameObject("Pop"));
    int completed = 0;
    for (auto _ : state) {
        for (GameObject* d : dots)
            Tween::Scale(d, {2, 2, 2}, 0).OnComplete([&completed] { ++completed; });
        world.Frame(1.0 / 60);
    }
    benchmark::DoNotOptimize(completed);
    PerTween(state, 1000);
}
BENCHMARK(BM_StartAndCompleteChurn)->Unit(benchmark::kMicrosecond);

// Frame cost with nothing tweening, so the phase costs nothing when idle.
void BM_IdleFrameWithTweenSystem(benchmark::State& state) {
    World world;
    TweenSystem::Of(world);
    for (auto _ : state)
        world.Frame(1.0 / 60);
}
BENCHMARK(BM_IdleFrameWithTweenSystem)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
