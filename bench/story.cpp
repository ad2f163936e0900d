// The story house: a headless frame of a level while the player walks and looks round (world frame
// with the GUI pass, no drawing), the time to build a level's scene (house, level things, walkable
// surface), and the house drawn at 1280x720 on Mesa's software renderer while walking. Each prints its
// median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/StoryModeContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "state/GameManager.h"

namespace {

// Into story level 1 from the menu, past its objective: the player stands in the kitchen.
const BenchSupport::Steps kIntoTheHouse = {
    {"press", "PlayButtonClick"}, {"press", "StoryMode"},     {"press", "Level1"}, {"frames", "8"},
    {"press", "ObjText"},         {"press", "OkButtonClick"}, {"frames", "10"}};

// Walking forward with W held while the view turns 0.9 degrees a frame: a circle of about 2.7 m
// through the kitchen, sliding along its walls and furniture.
constexpr float kLookPixelsPerFrame = 6;

struct Session : BenchSupport::BootedGame {
    explicit Session(const char* tag) : BootedGame(std::string("game-bench-story-") + tag, kIntoTheHouse) {
        if (ok) Engine::Input::System(game->world()).QueueKeyDown(Engine::KeyCode::W);
    }
    void Step() {
        Engine::Input::System(game->world()).QueueLook({kLookPixelsPerFrame, 0});
        game->world().Frame(1.0 / 60);
    }
};

void BM_StoryWalkHeadlessFrame(benchmark::State& state) {
    std::vector<double> us;
    {
        Session session("headless");
        if (!session.ok) return state.SkipWithError("could not reach the story level");
        for (int i = 0; i < 30; ++i)
            session.Step(); // the first steps settle the walk
        Engine::GameObject* player = session.game->world().Find("Player");
        const Engine::Vector3 from = player ? player->transform().Position() : Engine::Vector3{};
        us = BenchSupport::Times<std::micro>(state, [&session] { session.Step(); });
        if (player)
            std::printf("the player walked %.2f m from where the timing began\n",
                        (player->transform().Position() - from).Magnitude());
    }
    const BenchSupport::Figures f = BenchSupport::Sorted(us);
    state.counters["median_us"] = f.median;
    state.counters["p99_us"] = f.p99;
    std::printf("story walk headless frame: median %.2f us, p99 %.2f us over %zu frames (target 500 us)\n",
                f.median, f.p99, us.size());
}
BENCHMARK(BM_StoryWalkHeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A level's scene as the gameplay scene builds it for a story level: the house with its walkable
// surface baked, the level's record and things, the player, HUD and panel, woken in the first frame.
void BM_StoryLevelSceneBuild(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> ms;
    for (auto _ : state) {
        Engine::World world;
        auto t0 = std::chrono::steady_clock::now();
        {
            Engine::World::Batch batch(world);
            auto* game = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
            game->GameMode = 3;
            game->SelectedLevel = level;
            Content::BuildStoryScene(world, world.CreateGameObject("StoryHouse"), level);
        }
        world.Frame(1.0 / 60);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const BenchSupport::Figures f = BenchSupport::Sorted(ms);
    state.counters["median_ms"] = f.median;
    std::printf("story level %d scene build: median %.2f ms, p99 %.2f ms over %zu builds (target 200 ms)\n",
                level, f.median, f.p99, ms.size());
}
BENCHMARK(BM_StoryLevelSceneBuild)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StoryHouseWalkRenderFrame(benchmark::State& state) {
    BenchSupport::OffscreenGl gl;
    if (!gl.Open(state)) return;
    std::vector<double> ms;
    {
        Session session("render");
        if (!session.ok) return state.SkipWithError("could not reach the story level");
        ms = BenchSupport::DrawnFrameMs(state, session.game->world(), *gl.renderer,
                                        [&session] { session.Step(); });
    }
    const int drawCalls = gl.renderer->LastStats().drawCalls;
    const BenchSupport::Figures f = BenchSupport::Sorted(ms);
    state.counters["median_ms"] = f.median;
    state.counters["fps_median"] = 1000.0 / f.median;
    state.counters["draw_calls"] = drawCalls;
    std::printf("story house walk drawn at 1280x720: median %.2f ms (%.1f fps), p99 %.2f ms, %d draw calls "
                "(target 60 fps)\n",
                f.median, 1000.0 / f.median, f.p99, drawCalls);
}
BENCHMARK(BM_StoryHouseWalkRenderFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
