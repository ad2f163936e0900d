// Frame cost of the engine core: per-component Update dispatch, template churn, sequence resumes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/core/World.h"

using namespace Engine;

namespace {

// Does the same addition as PlainSpinner, so a difference between the two timings comes from how
// Update is reached, not from the work inside it.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

constexpr int kComponents = 10000;

// One frame over 10,000 updating components, next to a plain loop of 10,000 virtual calls measured in
// the same run; `ratio` is frame cost over plain cost. The plain objects are made in another file, so
// their calls stay virtual calls, as the world's are.
void BM_FrameOf10kUpdates(benchmark::State& state) {
    World world;
    for (int i = 0; i < kComponents; ++i)
        world.CreateGameObject("S")->AddComponent<Spinner>();
    world.Frame(1.0 / 60); // Start runs once, outside the measurement

    std::vector<std::unique_ptr<BenchSupport::PlainUpdater>> plain;
    for (int i = 0; i < kComponents; ++i)
        plain.push_back(BenchSupport::MakePlainUpdater());

    using Clock = std::chrono::steady_clock;
    double frameNs = 0, plainNs = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Frame(1.0 / 60);
        auto t1 = Clock::now();
        for (auto& p : plain)
            p->Update();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        ++rounds;
    }
    state.counters["frame_us"] = frameNs / static_cast<double>(rounds) / 1000.0;
    state.counters["ns_per_component"] = frameNs / static_cast<double>(rounds) / kComponents;
    state.counters["plain_ns_per_call"] = plainNs / static_cast<double>(rounds) / kComponents;
    state.counters["ratio"] = frameNs / plainNs;
}
BENCHMARK(BM_FrameOf10kUpdates)->Unit(benchmark::kMicrosecond);

struct Part : Component {
    int hits = 0;
    void Update() override { ++hits; }
};
struct Tag : Component {};

// A template of 5 objects with 2 components each, instantiated and removed again per round.
void BM_InstantiateAndRemoveTemplate(benchmark::State& state) {
    World world;
    // The builder makes the root first because each piece is parented to its transform; the
    // returned root is the handle that removes the whole crate.
    Template crate{"Crate", [](World& w) {
                       GameObject* root = w.CreateGameObject("Crate");
                       root->AddComponent<Part>();
                       root->AddComponent<Tag>();
                       for (int i = 0; i < 4; ++i) {
                           GameObject* child = w.CreateGameObject("Piece", &root->transform());
                           child->AddComponent<Part>();
                           child->AddComponent<Tag>();
                       }
                       return root;
                   }};
    for (auto _ : state) {
        GameObject* go = world.Instantiate(crate);
        benchmark::DoNotOptimize(go);
        // Removing the crate in the same round keeps the world from growing, so later rounds cost
        // the same as early ones.
        world.DestroyImmediate(go);
    }
    // An inverted rate is time divided by the value: 1000 rounds in 0.02 s give 0.02 / 0.001 = 20
    // us per round.
    state.counters["us_per_round"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateAndRemoveTemplate)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {};

// Never finishes, so each sequence is waiting again after every resume. The counter is held by
// reference and must outlive the last resume.
Coroutine EveryFrame(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame();
    }
}

// Resuming waiting sequences: 10,000 of them, each resumed once per frame.
void BM_SequenceResume(benchmark::State& state) {
    World world;
    int resumes = 0;
    for (int i = 0; i < kComponents; ++i)
        world.CreateGameObject("W")->AddComponent<Waiter>()->StartCoroutine(EveryFrame(resumes));
    // Keeps the first frame after starting the sequences out of the timing.
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
    // Scaled by sequences per frame as well: 100 frames in 0.05 s give 0.05 / 0.001 = 50 ns per
    // resume.
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
