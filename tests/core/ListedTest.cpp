// The world's live per-type lists (World::Listed): after any change to the scene they read exactly what a
// fresh walk of the scene finds, in the same order, and a frame that changes nothing rebuilds nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

struct Drawn : Component {
    using ListedAs = Drawn;
};
struct FancyDrawn : Drawn {}; // listed with its base
struct Mover : Component {
    int turns = 0;
    void Update() override { ++turns; }
};

// What the lists must equal: the enabled Drawn components of active objects, in hierarchy order,
// found with a cast on every component (not through the kind the fast path compares).
std::vector<Component*> Walked(const World& world) {
    std::vector<Component*> out;
    for (GameObject* go : world.AllObjects(false))
        for (const auto& c : go->Components())
            if (dynamic_cast<Drawn*>(c.get()) && c->Enabled() && !c->IsDestroying()) out.push_back(c.get());
    return out;
}

std::vector<Component*> Listed(const World& world) {
    std::vector<Component*> out;
    for (Drawn* d : world.Listed<Drawn>())
        out.push_back(d);
    return out;
}

class ListedTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetEngine(&world);
        world.RegisterScene("A", [](World& w) {
            for (int i = 0; i < 3; ++i)
                w.CreateGameObject("a" + std::to_string(i))->AddComponent<Drawn>();
        });
    }
    void TearDown() override { TestSupport::ResetEngine(nullptr); }
    World world;
};

// Random changes of every kind that moves, adds, removes or switches a listed component, each checked
// against the walk; a seed that fails names the step.
TEST_F(ListedTest, MatchWhatAWalkFindsAfterEveryKindOfChange) {
    std::mt19937 rng(12345);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    for (int step = 0; step < 3000; ++step) {
        std::vector<GameObject*> all = world.AllObjects(true);
        GameObject* some = all.empty() ? nullptr : all[pick(all.size())];
        switch (pick(13)) {
        case 0:
        case 1: {
            Transform* parent = some && pick(2) ? &some->transform() : nullptr;
            GameObject* go = world.CreateGameObject("o", parent);
            if (pick(3)) go->AddComponent<Drawn>();
            if (pick(4) == 0) go->AddComponent<FancyDrawn>();
            if (pick(4) == 0) go->AddComponent<Mover>();
            break;
        }
        case 2:
            if (some) some->AddComponent<Drawn>();
            break;
        case 3:
            if (some) some->SetActive(!some->ActiveSelf());
            break;
        case 4:
            if (some && !some->Components().empty()) {
                Component* c = some->Components()[pick(some->Components().size())].get();
                c->SetEnabled(!c->Enabled());
            }
            break;
        case 5:
            if (some && all.size() > 1) some->transform().SetParent(&all[pick(all.size())]->transform());
            break;
        case 6:
            if (some) some->transform().SetParent(nullptr);
            break;
        case 7:
            if (some) some->transform().SetSiblingIndex(static_cast<int>(pick(4)));
            break;
        case 8:
            if (some && pick(3) == 0) world.DestroyImmediate(some);
            break;
        case 9:
            if (some && !some->Components().empty())
                world.DestroyImmediate(some->Components()[pick(some->Components().size())].get());
            break;
        case 10:
            if (some) world.Destroy(some); // at the frame's end
            world.Frame(1.0 / 60);
            break;
        case 11:
            if (some) world.DontDestroyOnLoad(some);
            break;
        case 12:
            if (pick(20) == 0) {
                world.LoadScene("A");
                world.Frame(1.0 / 60);
            }
            break;
        }
        ASSERT_EQ(Listed(world), Walked(world)) << "after step " << step;
        if (world.ObjectCount() > 200) {
            world.LoadScene("A");
            world.Frame(1.0 / 60);
        }
    }
}

TEST_F(ListedTest, AFrameThatChangesNothingRebuildsNothingAndWalksNoScene) {
    for (int i = 0; i < 50; ++i) {
        GameObject* go = world.CreateGameObject("o");
        go->AddComponent<Drawn>();
        go->AddComponent<Mover>();
    }
    world.Frame(1.0 / 60);
    ASSERT_EQ(world.Listed<Drawn>().size(), 50u);
    const uint64_t rebuilds = world.ListedRebuilds();
    const uint64_t walks = world.SceneWalks();
    for (int i = 0; i < 20; ++i) {
        world.Frame(1.0 / 60);
        ASSERT_EQ(world.Listed<Drawn>().size(), 50u);
        ASSERT_NE(world.FindObjectOfType<Drawn>(), nullptr); // read from the list
    }
    EXPECT_EQ(world.ListedRebuilds(), rebuilds);
    EXPECT_EQ(world.SceneWalks(), walks);
    // A switch marks the list; the next read rebuilds it once, with one walk.
    Drawn* seventh = world.AllObjects(false)[7]->GetComponent<Drawn>();
    EXPECT_EQ(world.SceneWalks(), walks + 1);
    seventh->SetEnabled(false);
    EXPECT_EQ(world.Listed<Drawn>().size(), 49u);
    EXPECT_EQ(world.Listed<Drawn>().size(), 49u);
    EXPECT_EQ(world.ListedRebuilds(), rebuilds + 1);
    EXPECT_EQ(world.SceneWalks(), walks + 2);
    // Look-ups that are walks count as such, found or not.
    EXPECT_NE(world.Find("o"), nullptr);
    EXPECT_EQ(world.Find("nothing"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Mover>(), world.AllObjects(false)[0]->GetComponent<Mover>());
    EXPECT_EQ(world.SceneWalks(), walks + 6);
}

TEST_F(ListedTest, ALookUpOfAListedTypeFindsDerivedTypesAndSkipsRemovedOnes) {
    GameObject* go = world.CreateGameObject("o");
    go->AddComponent<Mover>();
    auto* fancy = go->AddComponent<FancyDrawn>();
    auto* plain = go->AddComponent<Drawn>();
    EXPECT_EQ(go->GetComponent<Drawn>(), fancy);
    EXPECT_EQ(go->GetComponents<Drawn>(), (std::vector<Drawn*>{fancy, plain}));
    EXPECT_EQ(world.FindObjectOfType<Drawn>(), fancy);
    world.Destroy(fancy);
    world.Frame(1.0 / 60);
    EXPECT_EQ(go->GetComponent<Drawn>(), plain);
    EXPECT_EQ(world.FindObjectsOfType<Drawn>(), (std::vector<Drawn*>{plain}));
    // Inactive ones are asked for by a walk, as before.
    go->SetActive(false);
    EXPECT_TRUE(world.Listed<Drawn>().empty());
    EXPECT_EQ(world.FindObjectsOfType<Drawn>(true), (std::vector<Drawn*>{plain}));
}

} // namespace
