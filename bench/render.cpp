// Drawing the game at 1280x720 on Mesa's software renderer: whole frames of the main menu, the UI
// layout alone, and the real binary's own figures (frame times, time to the first frame, peak memory) for
// the menu and for the first-person demo rooms.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bench/BenchSupport.h"
#include "platform/backend/sdl/FontAtlas.h"
#include "platform/backend/sdl/UiRenderer.h"

namespace {

std::string TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Menu {
    std::unique_ptr<App::GameApp> game;
    Menu() {
        App::Options options;
        options.headless = true;
        options.dataDir = TempDir("game-bench-render-");
        options.seed = 1;
        game = std::make_unique<App::GameApp>(options);
        game->Boot();
        game->world().Frames(120, 1.0 / 60); // past the menu's opening animation
    }
};

// Frame, draw and wait for the drawing to finish, on a 1280x720 offscreen surface.
void BM_MainMenuFrame(benchmark::State& state) {
    BenchSupport::OffscreenGl gl;
    if (!gl.Open(state)) return;
    Menu menu;
    BenchSupport::CountDrawnFrames(state, menu.game->world(), *gl.renderer);
    state.counters["draw_calls"] = gl.renderer->LastStats().drawCalls;
    state.counters["ui_vertices"] = static_cast<double>(gl.renderer->LastStats().uiVertices);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// The UI pass's CPU half: walking the canvases and laying out every label.
void BM_MainMenuUiLayout(benchmark::State& state) {
    Engine::Sdl::FontAtlas font;
    std::string error;
    if (!font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Menu menu;
    Engine::Sdl::UiRenderer ui(font);
    Engine::Sdl::UiBatch batch;
    for (auto _ : state) {
        ui.Build(menu.game->world(), batch);
        benchmark::DoNotOptimize(batch.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(batch.vertices.size());
}
BENCHMARK(BM_MainMenuUiLayout)->Unit(benchmark::kMicrosecond);

// The binary itself: `game --bench-frames 600` in a window (the display the run has, else SDL's
// offscreen driver), its lines passed on as they are; `scene` starts it in another scene.
void RunGameBenchFrames(benchmark::State& state, const char* scene, const char* label) {
    std::string dir = TempDir("game-bench-frames-");
    std::string out = dir + "/out.txt";
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
            freopen(out.c_str(), "w", stdout);
            const std::string data = dir + "/data";
            if (scene)
                execl(GAME_BINARY, GAME_BINARY, "--bench-frames", "600", "--scene", scene, "--data-dir",
                      data.c_str(), "--quiet", static_cast<char*>(nullptr));
            else
                execl(GAME_BINARY, GAME_BINARY, "--bench-frames", "600", "--data-dir", data.c_str(),
                      "--quiet", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the game's bench run failed");
    }
    if (FILE* f = std::fopen(out.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            std::printf("%s: %s", label, line);
        std::fclose(f);
    }
    std::filesystem::remove_all(dir);
}

void BM_GameBinaryBenchFrames(benchmark::State& state) {
    RunGameBenchFrames(state, nullptr, "game --bench-frames");
}
BENCHMARK(BM_GameBinaryBenchFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first-person demo rooms the same way (three lit rooms, the door, the walking figure, the HUD).
// Target: a median of 60 fps or more.
void BM_GameBinaryFirstPersonDemoFrames(benchmark::State& state) {
    RunGameBenchFrames(state, "FirstPersonDemo", "game --scene FirstPersonDemo --bench-frames");
}
BENCHMARK(BM_GameBinaryFirstPersonDemoFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
