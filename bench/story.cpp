// The story house: a headless frame of a level while the player walks and looks round (world frame
// with the GUI pass, no drawing), the time to build a level's scene (house, level things, walkable
// surface), and the house drawn at 1280x720 on Mesa's software renderer while walking. Each prints its
// median.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "content/StoryModeContent.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "state/GameManager.h"

namespace {

using Steps = std::vector<std::vector<std::string>>;

// Into story level 1 from the menu, past its objective: the player stands in the kitchen.
const Steps kIntoTheHouse = {
    {"press", "PlayButtonClick"}, {"press", "StoryMode"},     {"press", "Level1"}, {"frames", "8"},
    {"press", "ObjText"},         {"press", "OkButtonClick"}, {"frames", "10"}};

// Walking forward with W held while the view turns 0.9 degrees a frame: a circle of about 2.7 m
// through the kitchen, sliding along its walls and furniture.
constexpr float kLookPixelsPerFrame = 6;

struct Session {
    App::Options options;
    std::unique_ptr<App::GameApp> game;
    std::unique_ptr<App::Driver> driver;
    bool ok = true;

    explicit Session(const char* tag) {
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() /
                           (std::string("game-bench-story-") + tag + "-" + std::to_string(getpid())))
                              .string();
        options.seed = 3;
        options.settings = {"ads.a.ready=false", "ads.b.ready=false"};
        game = std::make_unique<App::GameApp>(options);
        driver = std::make_unique<App::Driver>(*game);
        game->Boot();
        for (auto& words : kIntoTheHouse)
            ok = ok && driver->Execute(words).ok;
        if (ok) Engine::Input::System(game->world()).QueueKeyDown(Engine::KeyCode::W);
    }
    void Step() {
        Engine::Input::System(game->world()).QueueLook({kLookPixelsPerFrame, 0});
        game->world().Frame(1.0 / 60);
    }
    ~Session() {
        driver.reset();
        game.reset();
        std::filesystem::remove_all(options.dataDir);
    }
};

struct Figures {
    double median, p99;
};

Figures Sorted(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

void BM_StoryWalkHeadlessFrame(benchmark::State& state) {
    std::vector<double> us;
    {
        Session session("headless");
        if (!session.ok) return state.SkipWithError("could not reach the story level");
        for (int i = 0; i < 30; ++i)
            session.Step(); // the first steps settle the walk
        Engine::GameObject* player = session.game->world().Find("Player");
        const Engine::Vector3 from = player ? player->transform().Position() : Engine::Vector3{};
        us.reserve(static_cast<size_t>(state.max_iterations));
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            session.Step();
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        if (player)
            std::printf("the player walked %.2f m from where the timing began\n",
                        (player->transform().Position() - from).Magnitude());
    }
    const Figures f = Sorted(us);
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
    const Figures f = Sorted(ms);
    state.counters["median_ms"] = f.median;
    std::printf("story level %d scene build: median %.2f ms, p99 %.2f ms over %zu builds (target 200 ms)\n",
                level, f.median, f.p99, ms.size());
}
BENCHMARK(BM_StoryLevelSceneBuild)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StoryHouseWalkRenderFrame(benchmark::State& state) {
    Engine::Sdl::WindowOptions o;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    auto window = Engine::Sdl::SdlWindow::Open(o, error);
    if (!window) return state.SkipWithError(("no offscreen GL: " + error).c_str());
    auto renderer = Engine::Sdl::GlRenderer::Create(*window, error);
    if (!renderer) return state.SkipWithError(error.c_str());
    renderer->SetPresent(false);
    std::vector<double> ms;
    int drawCalls = 0;
    {
        Session session("render");
        if (!session.ok) return state.SkipWithError("could not reach the story level");
        Engine::World& world = session.game->world();
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            session.Step();
            renderer->Render(world);
            renderer->Finish();
            drawCalls = renderer->LastStats().drawCalls;
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    const Figures f = Sorted(ms);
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
