// Cost of one math question: the operator draw, the acceptance loop and the layout of the question
// and answer labels, at the first in-game level and deep into a game. A question is built on every
// right answer, inside a frame, so it must stay far below a frame's budget (target: median <= 2 us).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "math/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

using namespace Engine;

namespace {

// The scene arrangement the layout expects: each question label beside a "Selected" marker, four
// answer labels.
struct QuestionScene {
    QuestionScene() {
        GameObject* panel = world.CreateGameObject("GamePanel");
        panel->SetActive(false); // only the question side runs
        gm = panel->AddComponent<Obrisk::MathGame::GameManager>();
        std::array<Ref<Text>*, 4> fields{&gm->questionNumber1, &gm->questionOperator, &gm->questionNumber2,
                                         &gm->questionResult};
        for (int i = 0; i < 4; ++i) {
            GameObject* slot = world.CreateGameObject("Slot" + std::to_string(i));
            world.CreateGameObject("Selected", &slot->transform());
            *fields[i] = world.CreateGameObject("Label", &slot->transform())->AddComponent<Text>();
            gm->reponses.emplace_back(
                world.CreateGameObject("Answer" + std::to_string(i))->AddComponent<Text>());
        }
    }
    World world;
    Obrisk::MathGame::GameManager* gm = nullptr;
};

void BM_MathQuestion(benchmark::State& state) {
    QuestionScene scene;
    scene.gm->level = static_cast<int>(state.range(0));
    Random::Seed(42);
    for (auto _ : state) {
        scene.gm->ChooseOperator();
        benchmark::DoNotOptimize(scene.gm->GOODANSWER);
    }
    state.SetLabel("in-game level " + std::to_string(state.range(0)));
}
BENCHMARK(BM_MathQuestion)
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->DisplayAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
