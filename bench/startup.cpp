// Cold start of the game binary, and the per-frame cost of a scene change through the loading screen.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "state/GameManager.h"

namespace {

// Times the game from outside and from inside. One benchmark starts the real binary as a child
// process on a script that quits at once, so each sample spans a whole process life; the other
// boots a game in this process and times single world frames on the way to gameplay and back. Both
// work in a temporary folder named after the process id and delete it once their figures are
// stored.
std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// `game --headless --script quit.txt`: wall time per start, and the largest peak memory seen.
void BM_ColdStartHeadless(benchmark::State& state) {
    std::string dir = TempDir("game-bench-start-");
    std::string script = dir + "/quit.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the first child opens it.
    std::ofstream(script) << "quit\n";
    std::string data = dir + "/data";
    std::vector<double> ms;
    long peakKb = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            execl(GAME_BINARY, GAME_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
                  data.c_str(), "--quiet", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit ends the child without the exit handlers and
            // stdio flushes it inherited from the benchmark, and 127 makes the parent's check
            // fail.
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, so each start has its own peak. Linux gives
        // ru_maxrss in kilobytes, hence the division by 1024 for peak_MB.
        wait4(pid, &status, 0, &usage);
        auto t1 = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the game did not exit cleanly");
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(30);

// Level start → loading screen → gameplay → back to the menu, timing every frame of it, the frames that
// build and tear down scenes included.
void BM_SceneChangeThroughLoading(benchmark::State& state) {
    std::string dir = TempDir("game-bench-scene-");
    App::Options options;
    options.headless = true;
    options.dataDir = dir;
    options.seed = 1;
    App::GameApp game(options);
    game.Boot();
    Engine::World& world = game.world();
    std::vector<double> frameMs;
    auto timedFrame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    for (auto _ : state) {
        MainGame::GameManager::Instance->SelectedLevel = 1;
        MainGame::GameManager::Instance->ChangeScene("Loading");
        // Frames run until the scene arrives, 100 at most, so a load that never ends can't hang
        // the benchmark. With the three frames after it, a round adds at most 103 samples.
        for (int guard = 0; world.ActiveSceneName() != "Gameplay" && guard < 100; ++guard)
            timedFrame();
        timedFrame(); // the mode switch wakes the chosen mode
        MainGame::GameManager::Instance->ChangeScene("MainMenu");
        timedFrame();
        timedFrame();
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["max_frame_ms"] = frameMs.back();
    state.counters["median_frame_ms"] = frameMs[frameMs.size() / 2];
    state.counters["frames"] = static_cast<double>(frameMs.size());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneChangeThroughLoading)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
