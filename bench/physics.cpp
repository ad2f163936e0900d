// One fixed physics step of a runner board: the ball rolling along 25 tiles (each a solid slab with a
// trigger volume on top, as the collapsing tiles have), three hurdles with a solid bar and a scoring
// trigger, tiles recycled from behind the ball to the front as the game lays them. Target: a median
// step of 0.15 ms or less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace Engine;

namespace {

constexpr double kStep = 0.02;
constexpr int kTiles = 25;
constexpr float kTileLength = 3;
constexpr float kSpeed = 6; // the ball's starting speed, units per second

struct Counter : Component {
    int events = 0;
    void OnTriggerEnter(Collider*) override { ++events; }
    void OnTriggerExit(Collider*) override { ++events; }
    void OnCollisionEnter(const Collision&) override { ++events; }
};

struct Board {
    World world;
    PhysicsSystem& physics = PhysicsSystem::Of(world);
    Rigidbody* ball = nullptr;
    std::vector<GameObject*> tiles;
    Counter* counter = nullptr;
    float front = 0; // z of the tile furthest ahead

    Board() {
        world.time().fixedDeltaTime = kStep;
        for (int i = 0; i < kTiles; ++i) {
            GameObject* tile = world.CreateGameObject("Tile");
            tile->transform().localPosition = {-2, -2, kTileLength * float(i)};
            tile->AddComponent<BoxCollider>()->size = {3, 1, kTileLength};
            auto* zone = tile->AddComponent<BoxCollider>();
            zone->isTrigger = true;
            zone->center = {0, 1, 0};
            zone->size = {3, 1, kTileLength};
            tiles.push_back(tile);
            front = tile->transform().localPosition.z;
            if (i % 8 == 4) { // a hurdle: solid bars either side, a scoring gap between
                for (float x : {-1.0f, 1.0f}) {
                    GameObject* bar = world.CreateGameObject("Bar", &tile->transform());
                    bar->transform().localPosition = {x, 1, 0};
                    bar->AddComponent<BoxCollider>()->size = {0.8f, 1, 0.3f};
                }
                GameObject* gap = world.CreateGameObject("Gap", &tile->transform());
                gap->transform().localPosition = {0, 1, 0};
                auto* score = gap->AddComponent<BoxCollider>();
                score->isTrigger = true;
                score->size = {1, 1, 0.3f};
            }
        }
        GameObject* jelly = world.CreateGameObject("Jelly");
        jelly->transform().localPosition = {-2, -1, 0};
        jelly->AddComponent<SphereCollider>()->radius = 0.45f;
        ball = jelly->AddComponent<Rigidbody>();
        ball->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                            RigidbodyConstraints::FreezeRotationZ;
        counter = jelly->AddComponent<Counter>();
        for (int i = 0; i < 50; ++i)
            Step(); // settled on the lane
    }

    // What a fixed step of the runner does: the ball moves itself forward, the step runs, and a tile
    // the ball has passed goes to the front of the lane.
    void Step() {
        ball->MovePosition(ball->position() + Vector3{0, 0, kSpeed * float(kStep)});
        physics.OnFixedStep(world, kStep);
        const float ballZ = ball->position().z;
        for (GameObject* tile : tiles) {
            Vector3& p = tile->transform().localPosition;
            if (p.z < ballZ - 2 * kTileLength) {
                front += kTileLength;
                p.z = front;
            }
        }
    }
};

void BM_RunnerFixedStep(benchmark::State& state) {
    Board board;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        board.Step();
        auto t1 = Clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p95 = micros[micros.size() * 95 / 100];
    state.counters["median_us"] = median;
    state.counters["p95_us"] = p95;
    state.counters["bodies"] = board.physics.BodyCount();
    state.counters["colliders"] = board.physics.ColliderCount();
    std::printf(
        "runner physics step: median %.1f us, p95 %.1f us over %zu steps (target 150 us); ball at z %.0f, "
        "%d contact messages\n",
        median, p95, micros.size(), board.ball->position().z, board.counter->events);
}
BENCHMARK(BM_RunnerFixedStep)->Unit(benchmark::kMicrosecond);

// A sight ray down the lane. With autoSyncTransforms each query first checks every collider for moved
// transforms and edits (the price of "queries see where code just put things"); without, it does not.
void BM_RaycastOnRunnerBoard(benchmark::State& state) {
    Board board;
    board.physics.autoSyncTransforms = state.range(0) != 0;
    RaycastHit hit;
    const Vector3 from = board.ball->position() + Vector3{0, 0.2f, 0};
    int hits = 0;
    for (auto _ : state)
        hits += board.physics.Raycast(from, {0, -0.3f, 1}, 50, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastOnRunnerBoard)->Arg(1)->Arg(0)->ArgName("autoSync")->Unit(benchmark::kMicrosecond);

// The chaser's sight test: an overlap sphere of radius 10 around the ball, into a reused buffer.
void BM_OverlapSphereOnRunnerBoard(benchmark::State& state) {
    Board board;
    std::vector<Collider*> found;
    found.reserve(1000);
    int total = 0;
    for (auto _ : state)
        total += board.physics.OverlapSphereNonAlloc(board.ball->position(), 10, found);
    state.counters["found"] = static_cast<double>(found.size());
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_OverlapSphereOnRunnerBoard)->Unit(benchmark::kMicrosecond);

// One first-person move in a house-sized block of 6 × 6 rooms (floor, walls with door gaps, a step
// in each room, about 150 static colliders): the player walks in a circle that keeps running into a
// wall, with gravity, as the kit moves it once a frame. Target: a median move of 15 us or less.
void BM_CharacterControllerMove(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = kStep;
    auto box = [&](Vector3 at, Vector3 size) {
        GameObject* go = world.CreateGameObject("Wall");
        go->transform().localPosition = at;
        go->AddComponent<BoxCollider>()->size = size;
    };
    box({15, -0.5f, 15}, {40, 1, 40});
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            const float x = 5.0f * i, z = 5.0f * j;
            box({x + 1, 1.25f, z}, {2, 2.5f, 0.2f}); // wall along x with a door gap
            box({x + 4, 1.25f, z}, {2, 2.5f, 0.2f});
            box({x, 1.25f, z + 2.5f}, {0.2f, 2.5f, 5}); // wall along z
            box({x + 2.5f, 0.1f, z + 3}, {1, 0.2f, 1}); // a step to climb or bump into
        }
    GameObject* player = world.CreateGameObject("Player");
    player->transform().localPosition = {12.5f, 0, 12.5f};
    auto* cc = player->AddComponent<CharacterController>();
    for (int i = 0; i < 5; ++i) {
        cc->Move({0, -0.2f, 0});
        world.Frame(1.0 / 60);
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    using Clock = std::chrono::steady_clock;
    float angle = 0;
    int grounded = 0;
    for (auto _ : state) {
        angle += 0.02f;
        const Vector3 dir{std::cos(angle), 0, std::sin(angle)};
        const Vector3 motion = dir * (4.0f / 60) + Vector3{0, cc->isGrounded() ? -0.02f : -0.1f, 0};
        auto t0 = Clock::now();
        cc->Move(motion);
        auto t1 = Clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        grounded += cc->isGrounded() ? 1 : 0;
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    state.counters["median_us"] = median;
    std::printf("character controller move: median %.2f us, p95 %.2f us over %zu moves (target 15 us); "
                "grounded in %d, %d colliders\n",
                median, micros[micros.size() * 95 / 100], micros.size(), grounded,
                PhysicsSystem::Of(world).ColliderCount());
}
BENCHMARK(BM_CharacterControllerMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
