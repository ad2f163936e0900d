// Collecting with the kit's grab control: the count, the arrow moving on and hiding, which levels end
// by collecting and when, the empty hand-over, and the switch button's zone.
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "tests/story/PlayFixture.h"

namespace {

using CollectTest = PlayFixture;

// Collects a level's objects one after another and follows the effects through the player
// manager's counter, the arrow, the log and the list of completion times. A test builds a level
// from its number and object count, steps one frame so the level's start has run, then takes
// objects or hands one straight to GrabButtonPressed. The end of a level is checked in two stages:
// the flag and log line come with the last object, the entry in completedAt only after a delay in
// game time. Tests that don't need the whole flow work directly on the handler, the registration
// or a trigger zone.
TEST_F(CollectTest, LevelThreeWithTwoToGrabEndsTwoSecondsAfterTheSecondAndOnlyOnce) {
    Build(3, 2);
    Engine::ScopedLogCapture log;
    world.Frame(kFrame);
    EXPECT_TRUE(log->Contains("TOtal objects to grab2"));
    ASSERT_EQ(arrow->target.Get(), Object(0));
    Played();

    Engine::Ref<Engine::GameObject> first = Object(0);
    Collect(0);
    EXPECT_FALSE(first) << "removed at the end of the frame it was taken in";
    EXPECT_EQ(player->objectstoGrab, 1);
    EXPECT_TRUE(log->Contains("objects to grab remaining1"));
    EXPECT_EQ(Played(), std::vector<std::string>{"grab"});
    EXPECT_EQ(arrow->target.Get(), Object(1)) << "the arrow moved on";
    EXPECT_TRUE(arrow->gameObject()->ActiveSelf());
    EXPECT_FALSE(log->Contains("magic key"));

    Collect(1);
    const double lastAt = world.time().time;
    EXPECT_FALSE(arrow->gameObject()->ActiveSelf()) << "nothing left to point at";
    EXPECT_EQ(log->Count("magic key"), 1u);
    EXPECT_TRUE(log->Contains("objects to grab remaining0"));
    EXPECT_TRUE(player->levelCompleteCheck);

    Play(1);
    Collect(2); // a third one, taken while the end is pending
    EXPECT_EQ(player->objectstoGrab, -1);
    EXPECT_TRUE(log->Contains("objects to grab remaining-1"));
    EXPECT_EQ(log->Count("magic key"), 1u) << "nothing more is scheduled";
    EXPECT_TRUE(completedAt.empty());

    Play(1.2);
    ASSERT_EQ(completedAt.size(), 1u);
    EXPECT_NEAR(completedAt[0] - lastAt, PlayerManager::kCompleteSeconds, 1.5 * kFrame);
    world.SetTimeScale(1); // the complete screen froze the game; let it run on
    Play(5);
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(CollectTest, OnlyLevelsTwoToFiveEndByCollectingTheLastObject) {
    struct Case {
        int level;
        const char* line; // null: the level goes on
    };
    const Case cases[] = {{1, nullptr}, {2, "LEVEL UP"}, {3, "magic key"}, {4, "LEVEL UP"}, {5, "LEVEL UP"},
                          {6, nullptr}, {7, nullptr},    {8, nullptr},     {9, nullptr},    {10, nullptr}};
    // Starts over for each level, because a finished level leaves the time scale at 0 and an entry
    // in completedAt, and either would spoil the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Fresh();
        Build(c.level, 3);
        Engine::ScopedLogCapture log;
        world.Frame(kFrame);
        for (int i = 0; i < 3; ++i)
            Collect(i);
        EXPECT_FALSE(arrow->gameObject()->ActiveSelf()) << "all collected: the arrow is hidden";
        EXPECT_EQ(player->levelCompleteCheck, c.line != nullptr);
        // The null check has to come first: building a std::string from a null pointer is
        // undefined.
        EXPECT_EQ(log->Contains("LEVEL UP"), c.line && std::string(c.line) == "LEVEL UP");
        EXPECT_EQ(log->Contains("magic key"), c.line && std::string(c.line) == "magic key");
        // Longer than the two-second delay, so a level that should go on has had time to end
        // wrongly.
        Play(2.5);
        EXPECT_EQ(completedAt.size(), c.line ? 1u : 0u);
        EXPECT_EQ(world.time().timeScale, c.line ? 0.0 : 1.0) << "a level that goes on is not frozen";
    }
}

TEST_F(CollectTest, AnEmptyHandOverCountsNothingButStillMovesTheArrowAndTestsForTheEnd) {
    Build(4, 2);
    world.Frame(kFrame);
    Played();
    // Bypasses the use action and passes null directly. The count stays at 2, yet the arrow's
    // number goes from 0 to 1.
    player->GrabButtonPressed(nullptr);
    EXPECT_EQ(player->objectstoGrab, 2);
    EXPECT_TRUE(Played().empty()) << "no grab sound";
    EXPECT_EQ(arrow->currentObjectNumber, 1) << "the arrow still moved on";
    EXPECT_TRUE(Object(0)) << "nothing was removed";

    // With the count already at 0, a null hand-over takes nothing off, so 0 itself must be what
    // ends level 4.
    player->objectstoGrab = 0; // content set it to nothing left
    Engine::ScopedLogCapture log;
    player->GrabButtonPressed(nullptr);
    EXPECT_FALSE(arrow->gameObject()->ActiveSelf());
    EXPECT_TRUE(log->Contains("LEVEL UP"));
    EXPECT_TRUE(log->Contains("objects to grab remaining0"));
    Play(2.1);
    EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(CollectTest, TheKitsHandlerIsBoundOnceAndGoesQuietWithThePlayerManager) {
    Build(2, 3);
    world.Frame(kFrame);
    ASSERT_TRUE(rig.use->grabHandler) << "the player manager bound the kit's use action";
    // Removes only the component. The use action lives on and still stores the handler, so the
    // handler itself must notice that its player manager is gone.
    world.Destroy(player);
    world.Frame(kFrame);
    Engine::Ref<Engine::GameObject> cup = Object(0);
    rig.use->grabHandler(cup.Get());
    world.Frame(kFrame);
    EXPECT_TRUE(cup) << "a handler left behind does nothing";

    // A handler content set first is kept.
    Fresh();
    int calls = 0;
    {
        Engine::World::Batch batch(world);
        Engine::FirstPersonRig own = Engine::FirstPersonKit::Create(world, {0, 0, 0});
        // Set before the player manager is added, so the manager meets a handler that is already
        // there and must not replace it.
        own.use->grabHandler = [&](Engine::GameObject*) { ++calls; };
        own.player->AddComponent<PlayerManager>();
        own.use->grabHandler(nullptr);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(CollectTest, ASecondPlayerManagerClearsTheRegistration) {
    Build(1, 1);
    ASSERT_EQ(PlayerManager::instance.Get(), player);
    // The first manager still exists here; the second neither takes over the registration nor
    // leaves it with the first, but empties it.
    world.CreateGameObject("Another")->AddComponent<PlayerManager>();
    EXPECT_FALSE(PlayerManager::instance);
    world.CreateGameObject("A third")->AddComponent<PlayerManager>();
    EXPECT_TRUE(PlayerManager::instance) << "with none registered the next one registers";
}

TEST_F(CollectTest, GameOverFailsTheLevelAndClearsTheCounter) {
    Build(6, 3);
    world.Frame(kFrame);
    player->GameOver();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(player->totalbeans->text, "");
}

TEST_F(CollectTest, WalkingInAndOutOfTheButtonZoneShowsAndHidesTheSwitchButtonEachTime) {
    Build(8, 3);
    Engine::GameObject* zone = world.CreateGameObject("ButtonZone");
    zone->tag = "button";
    // With a size of 2 on each axis the zone covers x from -1 to 1 and z from -6 to -4, so a
    // player at the origin stands outside it.
    zone->transform().localPosition = {0, 1, -5};
    auto* volume = zone->AddComponent<Engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2, 2, 2};
    Engine::GameObject* other = world.CreateGameObject("buttonish zone"); // tag only contains it
    other->tag = "buttons";
    // Covers x from 5 to 7, clear of the first zone, so a warp here can touch only the near-miss
    // tag.
    other->transform().localPosition = {6, 1, -5};
    auto* otherVolume = other->AddComponent<Engine::BoxCollider>();
    otherVolume->isTrigger = true;
    otherVolume->size = {2, 2, 2};
    Engine::GameObject* button = rig.switchButton->gameObject();
    world.Frame(kFrame);
    ASSERT_FALSE(button->ActiveSelf());

    Engine::ScopedLogCapture log;
    // The second round shows that leaving the zone resets things, so that entering again shows the
    // button again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rig.controller->Warp({0, 0, -5});
        Play(0.1);
        EXPECT_TRUE(button->ActiveSelf()) << "standing in the zone";
        std::string error;
        EXPECT_TRUE(TestSupport::Reachable(world, "SwitchButton"));
        rig.controller->Warp({0, 0, 0});
        Play(0.1);
        EXPECT_FALSE(button->ActiveSelf()) << "left the zone";
        rig.controller->Warp({6, 0, -5});
        Play(0.1);
        EXPECT_FALSE(button->ActiveSelf()) << "the tag must equal \"button\"";
        rig.controller->Warp({0, 0, 0});
        Play(0.1);
    }
    EXPECT_EQ(log->Count("openableobject"), 4u);
}

} // namespace
