// Animation cost per frame: a house holds a few doors and figures; 100 controllers show the price of
// each (state machine, curve sampling, posing) against a budget of 50 us a frame for all of them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/HouseProps.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace Engine;

namespace {

constexpr int kControllers = 100;

// Half figures (six moving nodes, looping gaits), half doors (one hinge, swinging back and forth).
std::vector<Animator*> House(World& world) {
    std::vector<Animator*> out;
    for (int i = 0; i < kControllers; ++i) {
        GameObject* go = i % 2 == 0 ? Content::BuildFigure(world, "Figure" + std::to_string(i), nullptr,
                                                           i % 4 == 0 ? "Walk" : "Run")
                                    : Content::BuildDoor(world, "Door" + std::to_string(i), nullptr, {});
        out.push_back(go->GetComponent<Animator>());
    }
    return out;
}

void BM_FrameOf100Animators(benchmark::State& state) {
    World world;
    std::vector<Animator*> animators = House(world);
    world.Frame(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) // the doors open and shut every second, the figures change gait
            for (size_t i = 0; i < animators.size(); ++i) {
                if (i % 2 == 1)
                    animators[i]->SetBool("openDoor", (frame / 60) % 2 == 1);
                else
                    animators[i]->SetTrigger((frame / 60) % 2 == 1 ? "run" : "walk");
            }
        world.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_FrameOf100Animators)->Unit(benchmark::kMicrosecond);

// The same controllers stepped directly: the animators' own share of the frame above.
void BM_Advance100Animators(benchmark::State& state) {
    World world;
    std::vector<Animator*> animators = House(world);
    world.Frame(1.0 / 60);
    for (auto _ : state)
        for (Animator* a : animators)
            a->Advance(1.0f / 60);
}
BENCHMARK(BM_Advance100Animators)->Unit(benchmark::kMicrosecond);

// An empty world's frame with the same objects and no animators, for comparison.
void BM_FrameOfTheSameObjectsStill(benchmark::State& state) {
    World world;
    for (Animator* a : House(world))
        a->SetEnabled(false);
    world.Frame(1.0 / 60);
    for (auto _ : state)
        world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameOfTheSameObjectsStill)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
