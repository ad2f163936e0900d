// The story house as content builds it: building the whole house with its walkable surface baked
// (target well under 200 ms, the budget of a whole story level's scene), and what it asks of a renderer
// (objects drawn, lamps). The frame rate in a window is `game --scene StoryHouse --bench-frames 600`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/StoryHouse.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_BuildStoryHouse(benchmark::State& state) {
    std::vector<double> ms, bakeMs;
    size_t drawn = 0, lamps = 0;
    int polygons = 0;
    for (auto _ : state) {
        auto owned = std::make_unique<Engine::World>();
        Engine::World& world = *owned;
        auto t0 = Clock::now();
        Content::StoryHouse house = Content::BuildStoryHouse(world, nullptr);
        world.Frame(0); // the components wake
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        Engine::NavigationSystem& nav = Engine::NavigationSystem::Of(world);
        bakeMs.push_back(nav.LastBakeMilliseconds());
        drawn = house.root->GetComponentsInChildren<Engine::MeshRenderer>().size();
        lamps = house.root->GetComponentsInChildren<Engine::Light>(true).size();
        polygons = nav.Surface() ? nav.Surface()->PolyCount() : 0;
        state.PauseTiming();
        owned.reset();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(ms);
    std::printf(
        "story house build with its bake: median %.1f ms over %zu builds (target under 200 ms), of which "
        "the bake %.1f ms; %zu objects drawn, %zu lights, %d surface polygons\n",
        Median(ms), ms.size(), Median(bakeMs), drawn, lamps, polygons);
}
BENCHMARK(BM_BuildStoryHouse)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
