/*
 * Prepares the worlds and surfaces that benchmarks time, and turns the times into figures. A
 * booted game is driven by lists of step words, which the two step builders supply and the
 * constructor runs through the driver. Drawn-frame timing needs a surface that opened
 * successfully, since it renders through that surface's renderer and passes the samples on to be
 * sorted. The wall builder works apart from the game, placing static boxes in whatever world it is
 * handed.
 */
#include "bench/BenchSupport.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "content/SchoolCutScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/Collider.h"

namespace BenchSupport {

bool OffscreenGl::Open(benchmark::State& state) {
    Engine::Sdl::WindowOptions o;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    window = Engine::Sdl::SdlWindow::Open(o, error);
    if (!window) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return false;
    }
    renderer = Engine::Sdl::GlRenderer::Create(*window, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return false;
    }
    renderer->SetPresent(false);
    return true;
}

// The process id in the folder name keeps two runs at the same time apart, but two games of the
// same name alive in one process would share a folder. Once a step fails, ok stays false and the
// short-circuit skips every later step, so the game stays on the screen where it failed.
BootedGame::BootedGame(const std::string& name, const Steps& steps) {
    options.headless = true;
    options.dataDir =
        (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string();
    options.seed = 3;
    options.settings = {"ads.a.ready=false", "ads.b.ready=false"};
    game = std::make_unique<App::GameApp>(options);
    driver = std::make_unique<App::Driver>(*game);
    game->Boot();
    for (auto& words : steps)
        ok = ok && driver->Execute(words).ok;
}

namespace {

// From the menu into level 1 of `mode`, past the opening cut scene and its dialogue, then `start` and
// `frames` frames.
Steps IntoLevelOne(const std::string& mode, const std::vector<std::string>& start,
                   const std::string& frames) {
    // Taken from the cut scene's own walk length plus ten frames, so the wait follows if that
    // length changes; OkButton is pressed only after it.
    const std::string opening = std::to_string(Content::SchoolCutSceneValues::WalkFrames60 + 10);
    return {{"press", "PlayButtonClick"},
            {"press", mode},
            {"press", "Level1"},
            {"frames", "8"},
            {"frames", opening},
            {"press", "OkButton"},
            {"frames", "30"},
            start,
            {"frames", frames}};
}

} // namespace

const Steps& IntoMathQuestion() {
    static const Steps steps = IntoLevelOne("MathQuizMode", {"press-label", "Play"}, "40");
    return steps;
}

const Steps& IntoShapeRun() {
    static const Steps steps = IntoLevelOne("ShapeMode", {"press", "playGame"}, "30");
    return steps;
}

// The driver was built on the game, so it goes first, and the folder is removed only once the game
// that used it is gone.
BootedGame::~BootedGame() {
    driver.reset();
    game.reset();
    std::filesystem::remove_all(options.dataDir);
}

// With 300 samples this picks indices 150 and 297; an even count takes the upper of the two middle
// values, not their average.
Figures Sorted(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Mean(const std::vector<double>& times) {
    double mean = 0;
    for (double t : times)
        mean += t;
    return mean / static_cast<double>(times.size());
}

void CountDrawnFrames(benchmark::State& state, Engine::World& world, Engine::Sdl::GlRenderer& renderer) {
    std::vector<double> ms = DrawnFrameMs(state, world, renderer, [&world] { world.Frame(1.0 / 60); });
    // No samples means nothing to index in Sorted, so no counters are set.
    if (ms.empty()) return;
    const Figures f = Sorted(ms);
    state.counters["median_ms"] = f.median;
    state.counters["p99_ms"] = f.p99;
    state.counters["fps_median"] = 1000.0 / f.median;
}

void NavBox(Engine::World& world, const Engine::Vector3& centre, const Engine::Vector3& size,
            Engine::NavMeshArea area) {
    Engine::GameObject* go = world.CreateGameObject("Part");
    go->transform().localPosition = centre;
    go->AddComponent<Engine::BoxCollider>()->size = size;
    go->AddComponent<Engine::NavMeshModifier>()->area = area;
}

int Wall(Engine::World& world, bool alongX, float at, float from, float to, std::vector<float> doors,
         float height) {
    std::sort(doors.begin(), doors.end());
    // A doorway just past the end closes the last stretch at `to`. From 0 to 10 with doors at 3
    // and 7, the boxes span 0 to 2.4, 3.6 to 6.4 and 7.6 to 10, so 3 is returned.
    doors.push_back(to + 0.6f);
    int boxes = 0;
    float start = from;
    for (float d : doors) {
        const float end = std::min(d - 0.6f, to);
        // Overlapping doorways, or one reaching over the wall's start, leave no stretch between
        // them and so no box.
        if (end > start) {
            const float mid = (start + end) / 2, len = end - start;
            if (alongX)
                NavBox(world, {mid, height / 2, at}, {len, height, 0.2f}, Engine::NavMeshArea::Obstacle);
            else
                NavBox(world, {at, height / 2, mid}, {0.2f, height, len}, Engine::NavMeshArea::Obstacle);
            ++boxes;
        }
        start = d + 0.6f;
    }
    return boxes;
}

namespace {
struct PlainSpinner : PlainUpdater {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
} // namespace

std::unique_ptr<PlainUpdater> MakePlainUpdater() {
    return std::make_unique<PlainSpinner>();
}

} // namespace BenchSupport
