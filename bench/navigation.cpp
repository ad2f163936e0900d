// Navigation in a house of ten rooms on a 40 x 40 m floor (inner walls with doors, furniture as
// obstacles, low stages that can be walked onto): the bake, a path query across the house, and twenty
// agents walking from point to point. Targets: bake 150 ms, path 50 us, 20 agents 20 us a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

struct House {
    World world;
    NavMeshBuildSettings settings;

    void Box(const Vector3& centre, const Vector3& size, NavMeshArea area) {
        BenchSupport::NavBox(world, centre, size, area);
    }
    // A wall along x (alongX) or z at `at`, from `from` to `to`, with 1.2 m doors centred on `doors`.
    void Wall(bool alongX, float at, float from, float to, std::vector<float> doors) {
        BenchSupport::Wall(world, alongX, at, from, to, std::move(doors), 2.5f);
    }

    House() {
        settings.agentRadius = 0.3f; // a child-sized chaser, through 1.2 m doors
        // One metre thick and centred at -0.5, so the floor's top lies at y = 0, where the walls
        // and furniture stand.
        Box({0, -0.5f, 0}, {40, 1, 40}, NavMeshArea::Walkable);
        Wall(true, -20, -20, 20, {});
        Wall(true, 20, -20, 20, {});
        Wall(false, -20, -20, 20, {});
        Wall(false, 20, -20, 20, {});
        // Ten rooms of 8 x 20 m: five across, two deep, each opening to its neighbours.
        for (float x : {-12.0f, -4.0f, 4.0f, 12.0f})
            Wall(false, x, -20, 20, {-10, 10});
        // One door in the middle of each 8 m column joins its front and back rooms.
        Wall(true, 0, -20, 20, {-16, -8, 0, 8, 16});
        // The fixed seed gives every House in a run the same furniture, so the benchmarks measure
        // the same floor.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
        for (float x : {-16.0f, -8.0f, 0.0f, 8.0f, 16.0f})
            for (float z : {-10.0f, 10.0f}) {
                Box({x + jitter(rng), 0.4f, z - 4 + jitter(rng)}, {1.6f, 0.8f, 0.9f}, NavMeshArea::Obstacle);
                Box({x + jitter(rng), 0.5f, z + 5}, {2, 1, 0.6f}, NavMeshArea::Obstacle);
                // Spans x - 3.25 to x - 2.75, which leaves 0.65 m to the face of the wall at x -
                // 4, little more than the 0.6 m width of an agent.
                Box({x - 3, 0.75f, z + jitter(rng)}, {0.5f, 1.5f, 1.2f}, NavMeshArea::Obstacle);
                Box({x + 2, 0.1f, z}, {2, 0.2f, 2}, NavMeshArea::Walkable);
            }
    }
    bool Bake() { return NavigationSystem::Of(world).Bake(world, settings); }
    const NavMeshData& Surface() { return *NavigationSystem::Of(world).Surface(); }
};

void BM_BakeHouse(benchmark::State& state) {
    House house;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(house.Bake());
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const NavMeshData& s = house.Surface();
    state.counters["median_ms"] = BenchSupport::Median(ms);
    state.counters["polygons"] = s.PolyCount();
    std::printf(
        "navigation bake of a 10-room 40 x 40 m house: median %.1f ms over %zu bakes (target 150 ms); "
        "%d polygons, %d islands, %.0f m2 walkable\n",
        BenchSupport::Median(ms), ms.size(), s.PolyCount(), s.IslandCount(),
        static_cast<double>(s.TotalArea()));
}
BENCHMARK(BM_BakeHouse)->Unit(benchmark::kMillisecond);

void BM_PathAcrossHouse(benchmark::State& state) {
    House house;
    house.Bake();
    const NavMeshData& s = house.Surface();
    NavMeshPath path;
    // Corner room to the opposite corner room, through doors in several walls.
    const Vector3 from{-18, 0, -18}, to{18, 0, 18};
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(s.CalculatePath(from, to, path));
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    state.counters["median_us"] = BenchSupport::Median(us);
    std::printf("path query across the house: median %.1f us (target 50 us); %zu corners, %.1f m, %s\n",
                BenchSupport::Median(us), path.corners.size(), static_cast<double>(length),
                path.status == NavMeshPathStatus::Complete ? "complete" : "NOT complete");
}
BENCHMARK(BM_PathAcrossHouse)->Unit(benchmark::kMicrosecond);

void BM_TwentyAgents(benchmark::State& state) {
    House house;
    house.Bake();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-19, 19);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = house.world.CreateGameObject("Agent");
        go->transform().localPosition = house.Surface().FindNearest({coord(rng), 0, coord(rng)}).position;
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 2 + static_cast<float>(i % 3);
        a->SetDestination({coord(rng), 0, coord(rng)});
        agents.push_back(a);
    }
    house.world.Frame(0.02);
    std::vector<double> us;
    size_t replans = 0;
    for (auto _ : state) {
        // On to a new point when there, as a patrol does; the planning happens inside the frame.
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 0.01f) {
                a->SetDestination({coord(rng), 0, coord(rng)});
                ++replans;
            }
        auto t0 = Clock::now();
        house.world.Frame(0.02);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double mean = BenchSupport::Mean(us);
    state.counters["median_us"] = BenchSupport::Median(us);
    state.counters["mean_us"] = mean;
    std::printf(
        "20 agents walking the house: median %.1f us, mean %.1f us a frame over %zu frames (target 20 us); "
        "%zu new destinations\n",
        BenchSupport::Median(us), mean, us.size(), replans);
}
BENCHMARK(BM_TwentyAgents)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
