// The story demo over all ten levels, headless, in one game as `game --autoplay story --headless`
// plays them: from the main menu, each level walked, collected, carried and ended, on to the next
// through the level-complete screen. Target: at most 30 s of wall time for all ten; prints each level's
// game time, how often the chaser caught the player, and the wall time of the whole.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/AutoplayStory.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"

namespace {

constexpr double kTargetSeconds = 30;

void BM_StoryDemoAllLevels(benchmark::State& state) {
    const auto data =
        std::filesystem::temp_directory_path() / ("game-bench-story-demo-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    for (auto _ : state) {
        Singleton<SoundManager>::ResetForTests();
        const auto t0 = std::chrono::steady_clock::now();
        App::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.seed = 7;
        App::GameApp game(options);
        App::Driver driver(game);
        game.Boot(true);
        std::ostringstream said;
        App::AutoplayStory demo(driver, game, said);
        App::AutoplayOptions play; // from level 1, on an in-memory record
        const int status = demo.PlayStory(play, true);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double gameSeconds = 0;
        for (size_t i = 0; i < demo.levelSeconds().size(); ++i) {
            std::printf("story level %zu: %.1f s of game time\n", i + 1, demo.levelSeconds()[i]);
            gameSeconds += demo.levelSeconds()[i];
        }
        state.counters["wall_s"] = wall;
        state.counters["game_s"] = gameSeconds;
        state.counters["frames"] = static_cast<double>(game.world().time().frameCount);
        state.counters["caught"] = demo.timesCaught();
        std::printf(
            "story demo, %zu levels: %.1f s of game time, caught %d times, in %.2f s of wall time (target <= "
            "%.0f s)%s\n",
            demo.levelSeconds().size(), gameSeconds, demo.timesCaught(), wall, kTargetSeconds,
            wall <= kTargetSeconds ? "" : "  ** OVER TARGET **");
        if (status != 0) {
            std::printf("%s", said.str().c_str());
            state.SkipWithError("the story demo did not complete all ten levels");
            break;
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StoryDemoAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
