// Heap allocations in steady frames (the world's frame with its GUI pass, as the game binary runs them,
// then drawn by the GL renderer on an offscreen surface), counted over 100 frames after warm-up: none at
// all, sounds starting, contacts beginning and letters being typed included. A frame in which the game
// creates objects (the runner laying its next tiles) may allocate what making those objects needs, and
// no more. Every global operator new of this program is counted (tests/support/CountedAllocations.h),
// which is why this test has a program of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/core/World.h"
#include "tests/support/CountedAllocations.h"
#include "tests/support/Opening.h"
#include "tests/support/ProcessReset.h"

namespace {

using Steps = std::vector<std::vector<std::string>>;

// What making one object takes from the heap: the object itself (its transform is part of it), its list
// of components (the components themselves come from the pool), its place in its parent's list of
// children, and what one of its components keeps of its own (a renderer's list of materials, a material
// made for it). The runner's names and tags fit in the strings' own storage. The world's and renderer's
// lists that grow with the scene double now and then, which this leaves room for. A queue made afresh, a
// list built for a look-up or a record per collider on top of that fails it.
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build's pools hand out plain allocations, so that misuse of a freed block is caught: a
// runner's object adds up to three components and a collider record of its own.
constexpr long kAllocationsPerCreatedObject = 8;
#else
constexpr long kAllocationsPerCreatedObject = 4;
#endif

struct Screen {
    const char* name;
    int steadyFramesAtLeast; // frames that must create no object, so the check covers most of the run
    bool createsObjects;     // its counted frames lay new objects, so the budget for them is tried
    Steps steps;
};
void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

class SteadyFrameAllocationTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { TestSupport::ResetProcess(); }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Boots the game headless, goes to the screen and runs its 30 warm-up frames (buffers reach their
    // steady size), each drawn by `renderer` when there is one; then counts 100 more.
    void Run(Engine::Renderer* renderer) {
        App::Options options;
        options.headless = true;
        options.dataDir = (std::filesystem::temp_directory_path() /
                           ("game-alloc-" + std::string(GetParam().name) + "-" + std::to_string(getpid())))
                              .string();
        options.seed = 3;
        options.settings = {"ads.a.ready=false", "ads.b.ready=false"};
        {
            App::GameApp game(options);
            App::Driver driver(game);
            game.Boot();
            for (const auto& words : GetParam().steps) {
                SCOPED_TRACE(words[0] + " " + (words.size() > 1 ? words[1] : ""));
                ASSERT_TRUE(driver.Execute(words).ok);
            }
            Engine::World& world = game.world();
            auto frame = [&] {
                world.Frame(1.0 / 60);
                if (renderer) renderer->Render(world);
            };
            const uint64_t frameBefore = world.time().frameCount;
            for (int i = 0; i < 30; ++i)
                frame();

            long steadyAllocations = 0, contentAllocations = 0;
            double mostPerObject = 0;
            uint64_t steadyWalks = 0, createdObjects = 0;
            int steadyFrames = 0;
            std::string worst, overBudget;
            for (int i = 0; i < 100; ++i) {
                const uint64_t created = world.ObjectsCreated();
                const uint64_t walks = world.SceneWalks();
                TestSupport::allocationsCounted = 0;
                TestSupport::countingAllocations = true;
                frame();
                TestSupport::countingAllocations = false;
                if (const long made = static_cast<long>(world.ObjectsCreated() - created); made > 0) {
                    contentAllocations += TestSupport::allocationsCounted;
                    createdObjects += static_cast<uint64_t>(made);
                    mostPerObject =
                        std::max(mostPerObject, static_cast<double>(TestSupport::allocationsCounted) / made);
                    if (TestSupport::allocationsCounted > kAllocationsPerCreatedObject * made)
                        overBudget += " frame " + std::to_string(i) + ": " +
                                      std::to_string(TestSupport::allocationsCounted) + " for " +
                                      std::to_string(made) + " objects";
                    continue;
                }
                ++steadyFrames;
                steadyAllocations += TestSupport::allocationsCounted;
                steadyWalks += world.SceneWalks() - walks;
                if (TestSupport::allocationsCounted > 0)
                    worst += " frame " + std::to_string(i) + ": " +
                             std::to_string(TestSupport::allocationsCounted);
            }
            // Anything allocating at all (a look-up building a list, a buffer made afresh, a name put
            // into words) fails this, and so does a look-up walking every object.
            EXPECT_EQ(steadyAllocations, 0) << GetParam().name << ", frames that allocated:" << worst;
            EXPECT_EQ(steadyWalks, 0u) << GetParam().name << ": steady frames walked the scene";
            EXPECT_GE(steadyFrames, GetParam().steadyFramesAtLeast) << "too few frames without new objects";
            EXPECT_EQ(overBudget, "") << GetParam().name << ": more than " << kAllocationsPerCreatedObject
                                      << " allocations per object created in" << overBudget;
            EXPECT_EQ(createdObjects > 0, GetParam().createsObjects)
                << "objects created in the counted frames";
            std::printf("%s%s: %d steady frames, %ld allocations in them; %ld in %d frames that created %llu "
                        "objects (%.2f per object, %.2f in the frame with most, %ld allowed)\n",
                        GetParam().name, renderer ? " (drawn)" : "", steadyFrames, steadyAllocations,
                        contentAllocations, 100 - steadyFrames,
                        static_cast<unsigned long long>(createdObjects),
                        createdObjects ? static_cast<double>(contentAllocations) / createdObjects : 0.0,
                        mostPerObject, kAllocationsPerCreatedObject);
            EXPECT_EQ(world.time().frameCount, frameBefore + 130); // the frames really ran
            EXPECT_EQ(world.ActiveSceneName(), "Gameplay");        // and on the screen meant
        }
        std::filesystem::remove_all(options.dataDir);
    }
};

TEST_P(SteadyFrameAllocationTest, HundredFramesAfterWarmUpAllocateNothing) {
    Run(nullptr);
}

// The same frames drawn: the renderer's draw lists come from the world's live lists and its buffers are
// its own from frame to frame. (The GL driver's own C allocations are not operator new and not counted.)
TEST_P(SteadyFrameAllocationTest, DrawingThemAllocatesNothingEither) {
    std::string why;
    std::unique_ptr<Engine::Sdl::GlRenderer> gl = Engine::Sdl::GlRenderer::CreateOffscreen(why);
    if (!gl) GTEST_SKIP() << "no offscreen GL here: " << why;
    Run(gl.get());
    EXPECT_GT(gl->LastStats().uiVertices, 0u) << "the screen's UI was drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SteadyFrameAllocationTest,
    ::testing::Values(Screen{"MathQuestion",
                             100,
                             false,
                             {{"press", "PlayButtonClick"},
                              {"press", "MathQuizMode"},
                              {"press", "Level1"},
                              {"frames", "8"},
                              {"frames", std::to_string(TestSupport::OpeningFrames())},
                              {"press", "OkButton"},
                              {"frames", "30"},
                              {"press-label", "Play"},
                              {"frames", "40"}}},
                      // The ball rolls on with no taps; the first hurdle is far enough ahead.
                      Screen{"ShapeRun",
                             60,
                             true,
                             {{"press", "PlayButtonClick"},
                              {"press", "ShapeMode"},
                              {"press", "Level1"},
                              {"frames", "8"},
                              {"frames", std::to_string(TestSupport::OpeningFrames())},
                              {"press", "OkButton"},
                              {"frames", "30"},
                              {"press", "playGame"},
                              {"frames", "30"}}}),
    [](const auto& screen) { return std::string(screen.param.name); });

} // namespace
