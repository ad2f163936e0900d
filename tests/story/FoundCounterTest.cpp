// The story HUD's counter of objects found: it follows what the grab control took, never counts past
// the level's total, and leaves a text the game cleared alone until the count changes again.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/UseAction.h"
#include "platform/ui/Text.h"
#include "story/FoundCounter.h"
#include "tests/support/ProcessReset.h"

namespace {

class FoundCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        Engine::World::Batch batch(world);
        use = world.CreateGameObject("Eye")->AddComponent<Engine::UseAction>();
        Engine::GameObject* hud = world.CreateGameObject("Counter");
        text = hud->AddComponent<Engine::Text>();
        counter = hud->AddComponent<FoundCounter>();
        counter->use = use;
        counter->text = text;
        counter->total = 3;
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    Engine::World world;
    Engine::UseAction* use = nullptr;
    Engine::Text* text = nullptr;
    FoundCounter* counter = nullptr;
};

TEST_F(FoundCounterTest, CountsWhatWasTakenUpToTheLevelsTotal) {
    struct Step {
        int taken;
        const char* shown;
    };
    const Step steps[] = {{0, "Found 0 of 3"}, {1, "Found 1 of 3"}, {3, "Found 3 of 3"}, {5, "Found 3 of 3"}};
    for (const Step& s : steps) {
        use->pickedUp = s.taken;
        world.Frame(1.0 / 60);
        EXPECT_EQ(text->text, s.shown) << s.taken;
    }
}

TEST_F(FoundCounterTest, AClearedCounterStaysClearedUntilTheNextFind) {
    use->pickedUp = 1;
    world.Frame(1.0 / 60);
    text->text.clear(); // as the game over clears it
    world.Frame(1.0 / 60);
    EXPECT_EQ(text->text, "");
    use->pickedUp = 2;
    world.Frame(1.0 / 60);
    EXPECT_EQ(text->text, "Found 2 of 3");
}

} // namespace
