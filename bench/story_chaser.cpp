// The story chaser in a house of six rooms (walls with doorways, furniture): the sight test alone, and
// whole headless frames with the chaser patrolling the level's path through the rooms, its sight test
// every frame, its agent, and the first-person player standing in a room. Targets: sight test 20 us,
// frame 0.5 ms median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/StoryChaser.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/WaypointMover.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "story/FOVDetection.h"
#include "story/StorModeManager.h"
#include "story/ZombieHandlerScript.h"

using namespace Engine;

namespace {

using Clock = std::chrono::steady_clock;

// Six rooms of 6 x 6 m in two rows of three, each opening to its neighbours through 1.2 m doorways, a
// few pieces of furniture per room, and the chaser walking a loop through all six. The player stands in
// the garden outside the south wall: often within the chaser's range and angle, so its sight test
// does all its work (overlap, angle, ray) and the ray meets the wall.
constexpr Vector3 kGarden{9, 0, -3};

struct StoryScene {
    World world;
    FirstPersonRig rig;
    GameObject* teacher = nullptr;
    GameObject* lookAt = nullptr;
    int colliders = 0;

    void Box(const Vector3& centre, const Vector3& size, NavMeshArea area) {
        BenchSupport::NavBox(world, centre, size, area);
        ++colliders;
    }
    // A wall along x (alongX) or z at `at` from `from` to `to`, with doorways centred on `doors`.
    void Wall(bool alongX, float at, float from, float to, std::vector<float> doors) {
        colliders += BenchSupport::Wall(world, alongX, at, from, to, std::move(doors), 2.6f);
    }

    StoryScene() {
        World::Batch batch(world);
        Box({9, -0.5f, 3}, {18, 1, 18}, NavMeshArea::Walkable); // the house and its garden to the south
        Wall(true, 0, 0, 18, {});
        Wall(true, 12, 0, 18, {});
        Wall(false, 0, 0, 12, {});
        Wall(false, 18, 0, 12, {});
        Wall(true, 6, 0, 18, {3, 9, 15});
        Wall(false, 6, 0, 12, {3, 9});
        Wall(false, 12, 0, 12, {3, 9});
        for (float x : {3.0f, 9.0f, 15.0f})
            for (float z : {3.0f, 9.0f}) {
                Box({x - 1.8f, 0.4f, z + 1.8f}, {1.4f, 0.8f, 0.8f}, NavMeshArea::Obstacle); // a table
                Box({x + 2.2f, 0.9f, z - 2}, {0.5f, 1.8f, 1.2f}, NavMeshArea::Obstacle);    // shelves
            }

        GameObject* path = world.CreateGameObject("wayPoint");
        for (Vector3 p : {Vector3{3, 0, 1.5f}, Vector3{9, 0, 1.5f}, Vector3{15, 0, 1.5f},
                          Vector3{15, 0, 10.5f}, Vector3{9, 0, 10.5f}, Vector3{3, 0, 10.5f}})
            world.CreateGameObject("Point", &path->transform())->transform().localPosition = p;
        path->AddComponent<WaypointPath>();
        auto* manager = world.CreateGameObject("StoryRoot")->AddComponent<StorModeManager>();
        LevelSetting level;
        level.wayPoint = path;
        manager->MyLevelSetting.push_back(level);

        rig = FirstPersonKit::Create(world, kGarden, 0);
        lookAt = world.CreateGameObject("LookAtPointForGameOver");
        GameObject* pause = world.CreateGameObject("Pausebutton");
        teacher = Content::BuildChaser(world, nullptr, {3, 0, 1.5f},
                                       {rig.player, rig.hud, pause, rig.look, lookAt});
    }
    bool Bake() {
        NavMeshBuildSettings s;
        s.agentRadius = Content::StoryChaserValues::kRadius;
        return NavigationSystem::Of(world).Bake(world, s);
    }
};

// The test as the chaser runs it each frame, with the player 4 m in front of the eye in the same room
// (found, in angle, ray cast: the whole test), and with the player behind it (found, angle refused).
void BM_SightTest(benchmark::State& state) {
    StoryScene scene;
    scene.Bake();
    scene.world.Frame(0.02);
    const bool inView = state.range(0) == 1;
    scene.teacher->GetComponent<WaypointMover>()->SetEnabled(false);
    scene.teacher->transform().localPosition = {9, 0, inView ? 5.5f : 10.8f};
    scene.rig.controller->Warp({9, 0, 9.5f}); // in the far room
    Physics::SyncTransforms();
    const auto* sight = scene.teacher->GetComponent<FOVDetection>();
    const Transform& eye = sight->raycastPoint->transform();
    const Transform& player = scene.rig.player->transform();
    std::vector<Collider*> buffer;
    buffer.reserve(FOVDetection::kBufferSize);
    bool seen = false;
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = Clock::now();
        seen = FOVDetection::inFOV(eye, player, sight->maxAngle, sight->maxRadius, buffer);
        benchmark::DoNotOptimize(seen);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["median_us"] = BenchSupport::Median(us);
    std::printf(
        "chaser sight test, player %s: median %.2f us over %zu tests (target 20 us); %s, %d colliders\n",
        inView ? "in front" : "behind", BenchSupport::Median(us), us.size(), seen ? "seen" : "not seen",
        scene.colliders);
}
BENCHMARK(BM_SightTest)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Whole frames of 20 ms: physics step, the player standing, the chaser's sight, will, mover and agent.
void BM_PatrolFrame(benchmark::State& state) {
    StoryScene scene;
    scene.Bake();
    for (int i = 0; i < 10; ++i)
        scene.world.Frame(0.02);
    auto* mover = scene.teacher->GetComponent<WaypointMover>();
    const auto* will = scene.teacher->GetComponent<ZombieHandlerScript>();
    std::vector<double> us;
    int sightings = 0, points = 0;
    mover->onPointReached = [&points](int) { ++points; };
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.world.Frame(0.02);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (will->running) ++sightings;
    }
    const double mean = BenchSupport::Mean(us);
    state.counters["median_us"] = BenchSupport::Median(us);
    state.counters["mean_us"] = mean;
    std::printf("headless story frame, chaser patrolling: median %.3f ms, mean %.3f ms over %zu frames "
                "(target 0.5 ms); %d points reached, %d frames running\n",
                BenchSupport::Median(us) / 1000, mean / 1000, us.size(), points, sightings);
}
BENCHMARK(BM_PatrolFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
