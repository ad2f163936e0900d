// Soak: a simulated hour (216,000 frames of 1/60 s) of the menu → level → menu cycle in each mode and
// both demos, on one game with a file-backed store, as the driver plays it. Prints the heap and
// resident memory at the start (after one warm-up round) and at the end; the goal is under 1 MB
// of growth. SOAK_PARTS (a bit mask: 1 math cycle, 2 shape cycle, 4 story cycle, 8 math demo,
// 16 shape demo; default all) narrows it down when it grows.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayShape.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "content/SchoolCutScene.h"

namespace {

// The opening cut scene of the math and shape levels, until its objective dialogue is up.
const std::string kOpening = "frames " + std::to_string(Content::SchoolCutSceneValues::WalkFrames60 + 10);

constexpr long long kHourOfFrames = 60LL * 60 * 60;

double HeapKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) / 1024.0;
}

double ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

class Soak {
public:
    explicit Soak(const std::string& dataDir) : game_(Options(dataDir)), driver_(game_) { game_.Boot(); }

    // One round of everything; false when some part did not come back to the main menu by itself.
    bool Round() {
        static const int parts = std::getenv("SOAK_PARTS") ? std::atoi(std::getenv("SOAK_PARTS")) : 31;
        bool clean = true;
        if (parts & 1)
            clean &= Part({"press PlayButtonClick", "press MathQuizMode", "press Level1", "frames 8",
                           kOpening, "press OkButton", "frames 120", "press OnPauseButtonPressed",
                           "press OnMainMenuClick", "frames 8"});
        if (parts & 2)
            clean &= Part({"press PlayButtonClick", "press ShapeMode", "press Level1", "frames 8", kOpening,
                           "press OkButton", "frames 300", "press OnPauseButtonPressed",
                           "press OnMainMenuClick", "frames 8"});
        if (parts & 4)
            // Story level 1: the objective, then from the kitchen start into the switch's zone.
            clean &= Part({"press PlayButtonClick", "press StoryMode", "press Level1", "frames 8",
                           "press ObjText", "press OkButtonClick", "look -140 0", "hold W 1.2",
                           "press SwitchButton", "wait 3.1", "wait 3", "press MainMenuBtn", "frames 8"});
        App::AutoplayOptions play;
        play.sandbox = false; // the demos play on the same store as the cycles
        std::ostringstream said;
        if (parts & 8) {
            clean &= App::Autoplay(driver_, game_, said).PlayMath(play) == 0;
            clean &= Part({"wait 3", "press MainMenuBtn", "frames 8"});
        }
        if (parts & 16) {
            clean &= App::AutoplayShape(driver_, game_, said).PlayShape(play) == 0;
            clean &= Part({"wait 3", "press MainMenuBtn", "frames 8"});
        }
        driver_.Execute({"log"}); // a driven session reads what was logged
        driver_.Execute({"played"});
        driver_.Execute({"ads"});
        return clean;
    }
    long long Frames() { return static_cast<long long>(game_.world().time().frameCount); }
    int recoveries = 0;

private:
    static App::Options Options(const std::string& dataDir) {
        App::Options o;
        o.headless = true;
        o.dataDir = dataDir;
        o.seed = 11;
        return o;
    }
    // Runs the commands; a part that does not end on the main menu is taken back there by a scene load.
    bool Part(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            std::vector<std::string> words;
            std::istringstream in(line);
            for (std::string w; in >> w;)
                words.push_back(w);
            driver_.Execute(words);
        }
        if (driver_.Execute({"expect-state", "scene", "MainMenu"}).ok) return true;
        ++recoveries;
        game_.world().SetTimeScale(1);
        game_.world().LoadScene(0);
        driver_.Execute({"frames", "2"});
        return false;
    }

    App::GameApp game_;
    App::Driver driver_;
};

void BM_SoakSimulatedHour(benchmark::State& state) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("game-soak-" + std::to_string(getpid()))).string();
    for (auto _ : state) {
        Soak soak(dir);
        // Caches, fonts and pools that fill once are in place before the first reading: warm up until
        // one whole round came back to the menu by itself (a demo that got stuck has not filled its own).
        for (int warm = 0; warm < 5 && !soak.Round(); ++warm) {
        }
        const int warmRecoveries = soak.recoveries;
        malloc_trim(0); // both readings after giving free pages back, so they compare
        const double heapStart = HeapKb(), rssStart = ResidentKb();
        const long long startFrame = soak.Frames();
        int rounds = 0;
        while (soak.Frames() - startFrame < kHourOfFrames) {
            soak.Round();
            ++rounds;
        }
        malloc_trim(0);
        const double heapEnd = HeapKb(), rssEnd = ResidentKb();
        state.counters["rounds"] = rounds;
        state.counters["sim_minutes"] = static_cast<double>(soak.Frames() - startFrame) / 3600.0;
        state.counters["recoveries"] = soak.recoveries - warmRecoveries;
        state.counters["heap_start_KB"] = heapStart;
        state.counters["heap_growth_KB"] = heapEnd - heapStart;
        state.counters["rss_growth_KB"] = rssEnd - rssStart;
        std::printf(
            "soak: %d rounds, %.1f simulated minutes, %d parts taken back to the menu; heap %.0f KB -> "
            "%.0f KB (growth %.1f KB), resident %.0f KB -> %.0f KB (growth %.1f KB)\n",
            rounds, static_cast<double>(soak.Frames() - startFrame) / 3600.0,
            soak.recoveries - warmRecoveries, heapStart, heapEnd, heapEnd - heapStart, rssStart, rssEnd,
            rssEnd - rssStart);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SoakSimulatedHour)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
