/*
 * Drives scene loading through World: a load is requested first and takes effect in a later Frame
 * call, so the tests check the world both before and after running frames. The fixture registers
 * three scenes, and the order of registration matters because scenes are also loaded by list
 * position: 2 is Play and 3 is already out of range. Keeper holds a value and counts its Awake
 * calls, which tells a surviving object from a rebuilt one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

struct Keeper : Component {
    int value = 0;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetEngine(&world);
        world.RegisterScene("Menu", [](World& w) {
            w.CreateGameObject("MenuRoot");
            GameObject* state = w.CreateGameObject("State");
            state->AddComponent<Keeper>();
        });
        world.RegisterScene("Loading", [](World& w) { w.CreateGameObject("LoadingRoot"); });
        world.RegisterScene("Play", [](World& w) { w.CreateGameObject("PlayRoot")->AddComponent<Keeper>(); });
    }
    World world;
    static constexpr double kFrame = 1.0 / 60;
};

TEST_F(SceneTest, LoadReplacesEveryLoadedSceneAtTheEndOfTheFrame) {
    world.LoadScene("Menu");
    EXPECT_EQ(world.Find("MenuRoot"), nullptr); // not before the frame ends
    world.Frame(kFrame);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    ASSERT_NE(world.Find("MenuRoot"), nullptr);

    // Loads by position instead of by name; the menu must still be there until the frame has run.
    world.LoadScene(2);
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
    world.Frame(kFrame);
    EXPECT_EQ(world.ActiveSceneName(), "Play");
    EXPECT_EQ(world.Find("MenuRoot"), nullptr);
    EXPECT_NE(world.Find("PlayRoot"), nullptr);
    EXPECT_EQ(world.LoadedScenes().size(), 1u);
}

TEST_F(SceneTest, SurvivorsKeepTheirStateAcrossLoads) {
    world.LoadScene("Menu");
    world.Frame(kFrame);
    Keeper* k = world.Find("State")->GetComponent<Keeper>();
    world.DontDestroyOnLoad(k->gameObject());
    k->value = 42;
    // The Ref tests false once its target is destroyed, so survival can be checked before the
    // component is read.
    Ref<Keeper> ref(k);
    world.LoadScene("Play");
    world.Frame(kFrame);
    world.LoadScene("Menu"); // the menu builds a second State, which is not kept
    world.Frame(kFrame);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->value, 42);
    EXPECT_EQ(ref->awakes, 1);
    // The menu builder creates MenuRoot first and State second, so index 1 is the new State. Find
    // returns that one although the kept object has the same name.
    EXPECT_EQ(world.Find("State"), world.LoadedScenes()[0]->roots[1]); // loaded scenes come first
    EXPECT_EQ(world.PersistentScene().roots.size(), 1u);
}

TEST_F(SceneTest, BackgroundLoadReportsRisingProgressOverSeveralFramesThenActivates) {
    world.LoadScene("Loading");
    world.Frame(kFrame);
    auto op = world.LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    std::vector<float> seen;
    int frames = 0;
    // The cap of 20 frames turns a load that stalls into a failed check instead of an endless
    // loop.
    while (!op->isDone && frames < 20) {
        seen.push_back(op->progress);
        EXPECT_NE(world.Find("LoadingRoot"), nullptr);
        EXPECT_EQ(world.Find("PlayRoot"), nullptr); // built but not yet part of the world
        world.Frame(kFrame);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    // Progress is sampled before each frame, so the list starts at 0 and its five entries mean
    // five frames. The scene becomes active during the last of them, after the second 0.9.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.3f, 0.6f, 0.9f, 0.9f}));
    EXPECT_EQ(world.ActiveSceneName(), "Play");
    EXPECT_EQ(world.Find("LoadingRoot"), nullptr);
    GameObject* play = world.Find("PlayRoot");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<Keeper>()->awakes, 1); // awakened on activation, once
}

TEST_F(SceneTest, ActivationWaitsWhileNotAllowed) {
    auto op = world.LoadSceneAsync("Play");
    op->allowSceneActivation = false;
    // Ten frames are twice what an unhindered load takes, so only the flag can be holding it at
    // 0.9.
    world.Frames(10, kFrame);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    world.Frame(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.ActiveSceneName(), "Play");
}

TEST_F(SceneTest, UnknownSceneNameOrPositionLogsAndKeepsTheCurrentScene) {
    world.LoadScene("Menu");
    world.Frame(kFrame);
    ScopedLogCapture cap;
    struct Case {
        std::string name;
        int index;
    };
    // Index 0 marks the case that loads by name; the others use the index. The values -1 and 3 lie
    // just outside the two ends of the list.
    for (const Case& c : {Case{"Nowhere", 0}, Case{"", -1}, Case{"", 3}, Case{"", 99}}) {
        bool accepted = c.index == 0 ? world.LoadScene(c.name) : world.LoadScene(c.index);
        EXPECT_FALSE(accepted);
        // The name case needs a substitute position here, because 0 is a registered scene and
        // would load.
        EXPECT_EQ(world.LoadSceneAsync(c.index == 0 ? 1000 : c.index), nullptr);
        world.Frame(kFrame);
        EXPECT_EQ(world.ActiveSceneName(), "Menu");
        EXPECT_NE(world.Find("MenuRoot"), nullptr);
    }
    EXPECT_TRUE(cap->Contains("'Nowhere'"));
    EXPECT_TRUE(cap->Contains("list position 99"));
}

TEST_F(SceneTest, UnloadCallsOnDestroyOfTheOldSceneBeforeTheNewOneAwakes) {
    // Static because member functions of a local class cannot use the enclosing function's
    // automatic variables. It outlives the test, so it is cleared in case the test runs again in
    // the same process.
    static std::vector<std::string> order;
    order.clear();
    struct Noisy : Component {
        void Awake() override { order.push_back(Name() + ".Awake"); }
        void OnDestroy() override { order.push_back(Name() + ".OnDestroy"); }
    };
    world.RegisterScene("A", [](World& w) { w.CreateGameObject("a")->AddComponent<Noisy>(); });
    world.RegisterScene("B", [](World& w) { w.CreateGameObject("b")->AddComponent<Noisy>(); });
    world.LoadScene("A");
    world.Frame(kFrame);
    world.LoadScene("B");
    world.Frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"a.Awake", "a.OnDestroy", "b.Awake"}));
}

} // namespace
