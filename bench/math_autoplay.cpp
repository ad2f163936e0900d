// A whole demo of math level 1, headless: from the main menu through the loading screen, the opening
// dialogue and the quiz to the level-complete screen. Target: at most 0.5 s of wall time, both in
// process (boot included) and as the binary a player starts (`game --autoplay math --headless`).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"

namespace {

constexpr double kTargetMs = 500;

std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Report(benchmark::State& state, const char* what, const std::vector<double>& ms, double frames) {
    const double median = Median(ms);
    const double worst = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    if (frames > 0) state.counters["frames"] = frames;
    std::printf("%s: median %.1f ms, worst %.1f ms over %zu runs (target <= %.0f ms)%s\n", what, median,
                worst, ms.size(), kTargetMs, worst <= kTargetMs ? "" : "  ** OVER TARGET **");
}

// In process: a fresh game each run, booted, then the demo to the level-complete screen.
void BM_MathAutoplayLevel1InProcess(benchmark::State& state) {
    const std::string data = TempDir("game-bench-autoplay-");
    std::vector<double> ms;
    double frames = 0;
    for (auto _ : state) {
        Singleton<SoundManager>::ResetForTests(); // each run is a new process as far as the game knows
        const auto t0 = std::chrono::steady_clock::now();
        App::Options options;
        options.headless = true;
        options.dataDir = data;
        options.seed = 7;
        App::GameApp game(options);
        App::Driver driver(game);
        game.Boot();
        std::ostringstream said;
        App::AutoplayOptions play; // level 1, on an in-memory record
        const int status = App::Autoplay(driver, game, said).PlayMath(play);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        frames = static_cast<double>(game.world().time().frameCount);
        if (status != 0) {
            state.SkipWithError("the demo did not complete level 1");
            break;
        }
    }
    Report(state, "math autoplay level 1, in process", ms, frames);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MathAutoplayLevel1InProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

// The binary, as a player starts it: process start, boot, the demo and the exit.
void BM_MathAutoplayLevel1Binary(benchmark::State& state) {
    const std::string data = TempDir("game-bench-autoplay-bin-");
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            execl(GAME_BINARY, GAME_BINARY, "--autoplay", "math", "--headless", "--seed", "7", "--quiet",
                  "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("game --autoplay math did not exit 0");
            break;
        }
    }
    Report(state, "math autoplay level 1, game binary", ms, 0);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MathAutoplayLevel1Binary)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
