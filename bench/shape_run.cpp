// The shape runner with its real content, headless: one frame of a run (controller, tile laying and
// collapse, ball, physics), one fixed physics step of that scene, and a whole played level 1.
// Targets: frame median <= 0.3 ms, physics step median <= 0.15 ms, level 1 played <= 2 s wall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/AutoplayShape.h"
#include "audio/AudioClipsSource.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "content/ShapeModeContent.h"
#include "content/Sounds.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/Store.h"
#include "shape/gameScript.h"
#include "shape/playerController.h"
#include "state/GameManager.h"
#include "state/GameModes.h"
#include "state/UiManager.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kDt = 1.0 / 60;

// The runner opened as the gameplay scene opens it, its menu up.
struct RunnerScene {
    RunnerScene() {
        store.OpenInMemory();
        Store::SetCurrent(&store);
        Singleton<SoundManager>::ResetForTests();
        Random::Seed(7);
        playerController::speed = gameScript::kStartSpeed;
        {
            World::Batch batch(world);
            auto* state = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
            state->GameMode = MainGame::ToInt(MainGame::GameModes::ShapeMode);
            state->SelectedLevel = 1;
            Content::FillCatalogue(
                *world.CreateGameObject("AudioClipsSource")->AddComponent<AudioClipsSource>());
            world.CreateGameObject("UiManager")->AddComponent<UiManager>();
            root = Content::BuildShapeModeRoot(world);
        }
        Input::System(world).SetScreenSize(1280, 720);
        world.Frame(kDt);
        root->SetActive(true);
        Content::ShapeGameOf(root)->SetActive(true);
        world.Frames(110, kDt);
    }
    ~RunnerScene() { Store::SetCurrent(nullptr); }

    // One frame as a good player plays it; the tap, when one is due, goes in before the frame.
    void PlayFrame() {
        if (!tapped && App::AutoplayShape::WantsTap(world)) {
            Input::System(world).QueueTap({1000, 360});
            tapped = true;
        } else {
            tapped = false;
        }
        world.Frame(kDt);
    }
    // Keeps a run going: a new game when the ball is lost.
    void KeepRunning() {
        gameScript& game = *gameScript::Instance;
        if (game.gameState == gameScript::GameState::over) game.retryGame();
        if (game.gameState == gameScript::GameState::menu) game.playGame();
        if (world.time().timeScale == 0) world.SetTimeScale(1); // a completed level freezes the clock
    }

    Store store;
    World world;
    GameObject* root = nullptr;
    bool tapped = false;
};

struct Figures {
    std::vector<double> micros;
    double Median() {
        std::sort(micros.begin(), micros.end());
        return micros.empty() ? 0 : micros[micros.size() / 2];
    }
    double P95() { return micros.empty() ? 0 : micros[micros.size() * 95 / 100]; }
};

void BM_ShapeRunFrame(benchmark::State& state) {
    RunnerScene scene;
    gameScript::Instance->playGame();
    scene.world.Frames(60 * 25, kDt); // past the first hurdles, with the lane long ahead
    Figures f;
    f.micros.reserve(1 << 16);
    for (auto _ : state) {
        scene.KeepRunning();
        auto t0 = Clock::now();
        scene.PlayFrame();
        f.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double median = f.Median(), p95 = f.P95();
    state.counters["median_us"] = median;
    state.counters["p95_us"] = p95;
    state.counters["objects"] = static_cast<double>(scene.world.ObjectCount());
    std::printf("shape run frame: median %.1f us, p95 %.1f us over %zu frames (target 300 us); %zu objects\n",
                median, p95, f.micros.size(), scene.world.ObjectCount());
}
BENCHMARK(BM_ShapeRunFrame)->Unit(benchmark::kMicrosecond);

void BM_ShapeFixedStep(benchmark::State& state) {
    RunnerScene scene;
    gameScript::Instance->playGame();
    scene.world.Frames(60 * 25, kDt);
    PhysicsSystem& physics = PhysicsSystem::Of(scene.world);
    Figures f;
    f.micros.reserve(1 << 16);
    int steps = 0;
    for (auto _ : state) {
        // The step alone, as the world runs it after FixedUpdate; a frame now and then keeps the lane
        // laying and collapsing as in play.
        if (++steps % 3 == 0) {
            state.PauseTiming();
            scene.KeepRunning();
            scene.PlayFrame();
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        physics.OnFixedStep(scene.world, scene.world.time().fixedDeltaTime);
        f.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    const double median = f.Median(), p95 = f.P95();
    state.counters["median_us"] = median;
    state.counters["p95_us"] = p95;
    state.counters["colliders"] = physics.ColliderCount();
    std::printf(
        "shape physics step: median %.1f us, p95 %.1f us over %zu steps (target 150 us); %d colliders\n",
        median, p95, f.micros.size(), physics.ColliderCount());
}
BENCHMARK(BM_ShapeFixedStep)->Unit(benchmark::kMicrosecond);

void BM_ShapeAutoplayLevel1(benchmark::State& state) {
    for (auto _ : state) {
        auto t0 = Clock::now();
        RunnerScene scene;
        int completions = 0;
        UiManager::Instance->OnLevelCompleted.AddListener([&] { ++completions; }, "bench");
        gameScript::Instance->playGame();
        int frames = 0;
        while (completions == 0 && frames < 60 * 300) {
            scene.KeepRunning();
            scene.PlayFrame();
            ++frames;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["wall_s"] = seconds;
        std::printf("shape level 1 played: %.3f s wall for %d frames, %s (target 2 s)\n", seconds, frames,
                    completions ? "level complete" : "NOT complete");
    }
}
BENCHMARK(BM_ShapeAutoplayLevel1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
