// The chaser as content builds it: what the level's code relies on (tag, triggers, eye, fields), and
// that it walks the level's path on the floor and catches a player it sees.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/StoryChaser.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/WaypointMover.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "story/FOVDetection.h"
#include "story/StorModeManager.h"
#include "story/ZombieHandlerScript.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// The world here is built by hand: a floor, one level with a two-point path, the player's rig and
// the chaser. The tests share this setup, and each gets a fresh copy, since gtest makes a new
// fixture object per test.
class StoryChaserTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        {
            // The inner braces close the batch before the bake below, so the surface is baked from
            // a finished set of objects.
            Engine::World::Batch batch(world);
            GameObject* floor = world.CreateGameObject("Floor");
            // The box is 1 thick and centred at -0.5, so its top is at y = 0, the height at which
            // the path's points, the player and the chaser are placed.
            floor->transform().localPosition = {0, -0.5f, 0};
            floor->AddComponent<Engine::BoxCollider>()->size = {30, 1, 30};
            floor->AddComponent<Engine::NavMeshModifier>();
            path = world.CreateGameObject("Level1Path");
            // From its start at the origin the chaser has 6 units to go along x, then 6 along z,
            // so its x tells how far along the first leg it is.
            for (Vector3 p : {Vector3{6, 0, 0}, Vector3{6, 0, 6}})
                world.CreateGameObject("Point", &path->transform())->transform().localPosition = p;
            path->AddComponent<Engine::WaypointPath>();
            auto* manager = world.CreateGameObject("StoryRoot")->AddComponent<StorModeManager>();
            LevelSetting level;
            level.wayPoint = path;
            manager->MyLevelSetting.push_back(level);

            // The player starts at z = -9, on the other side of the chaser from the spot where the
            // sight test puts it, so the patrol test runs without a chase.
            rig = Engine::FirstPersonKit::Create(world, {0, 0, -9}, 0);
            pause = world.CreateGameObject("Pausebutton");
            lookAt = world.CreateGameObject("LookAtPointForGameOver");
            teacher = Content::BuildChaser(world, nullptr, {0, 0, 0},
                                           {rig.player, rig.hud, pause, rig.look, lookAt});
        }
        ASSERT_TRUE(Engine::NavigationSystem::Of(world).Bake(world));
    }
    // gtest calls this before the fixture's members are destroyed, so the process state is reset
    // while the world still exists.
    void TearDown() override { TestSupport::ResetProcess(); }

    // Steps of 0.02 s: 50 frames make one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02);
    }

    Engine::World world;
    // A member, not a local of one test, so it is already capturing while SetUp builds the scene.
    // Declared after the world, it is also destroyed before it.
    Engine::ScopedLogCapture log;
    Engine::FirstPersonRig rig;
    GameObject* path = nullptr;
    GameObject* pause = nullptr;
    GameObject* lookAt = nullptr;
    GameObject* teacher = nullptr;
};

TEST_F(StoryChaserTest, CarriesWhatTheStoryCodeExpects) {
    EXPECT_EQ(teacher->name, "teacher");
    EXPECT_TRUE(teacher->CompareTag("Teacher"));
    EXPECT_NE(teacher->GetComponent<Engine::CapsuleCollider>(), nullptr);
    auto* agent = teacher->GetComponent<Engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, ZombieHandlerScript::kWalkSpeed);
    EXPECT_EQ(agent->stoppingDistance, Content::StoryChaserValues::kStoppingDistance);
    auto* animator = teacher->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Each trigger is read back with no frame in between, so no transition has had a chance to
    // consume it. The reset keeps it from being pending when the next one is tried.
    for (const char* trigger : {"walk", "run", "attack"}) {
        animator->SetTrigger(trigger);
        EXPECT_TRUE(animator->IsTriggerSet(trigger)) << trigger;
        animator->ResetTrigger(trigger);
    }
    auto* sight = teacher->GetComponent<FOVDetection>();
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sight->player.Get(), rig.player);
    ASSERT_NE(sight->raycastPoint.Get(), nullptr);
    // As a direct child, the eye moves and turns with the chaser.
    EXPECT_EQ(sight->raycastPoint->transform().Parent(), &teacher->transform());
    EXPECT_EQ(ZombieHandlerScript::instance.Get(), teacher->GetComponent<ZombieHandlerScript>());
    // These lines include what was logged during SetUp, where the components were built and given
    // their fields.
    for (const Engine::LogLine& l : log->Lines())
        EXPECT_EQ(l.text.find("is not set"), std::string::npos) << l.text;
}

TEST_F(StoryChaserTest, PatrolsTheLevelsPathWithItsFeetOnTheFloor) {
    Frames(250); // 5 s at walk speed: past the first point and on to the second
    const auto* mover = teacher->GetComponent<Engine::WaypointMover>();
    EXPECT_EQ(mover->activePath(), path->GetComponent<Engine::WaypointPath>());
    // Indices start at 0, so 1 means that the first point was reached and the second is now the
    // goal.
    EXPECT_EQ(mover->currentIndex(), 1);
    const Vector3 at = teacher->transform().Position();
    EXPECT_GT(at.x, 4);
    EXPECT_NEAR(at.y, 0, 0.05f) << "standing on the floor as the player does";
    EXPECT_FALSE(teacher->GetComponent<ZombieHandlerScript>()->running);
}

TEST_F(StoryChaserTest, ItsEyeIsClearOfItsOwnBodyAndItCatchesAPlayerInFront) {
    rig.controller->Warp({0, 0, 5});
    // No frame runs between the warp and the sight check, so the moved player has to be pushed
    // into physics by hand.
    Engine::Physics::SyncTransforms();
    const auto* sight = teacher->GetComponent<FOVDetection>();
    EXPECT_TRUE(FOVDetection::inFOV(sight->raycastPoint->transform(), rig.player->transform(),
                                    sight->maxAngle, sight->maxRadius));
    const auto* will = teacher->GetComponent<ZombieHandlerScript>();
    int frames = 0;
    // At most 300 frames, or 6 s: if the chaser never catches the player, the loop still ends and
    // the check on `over` fails instead of the test hanging.
    while (!will->over && frames++ < 300)
        world.Frame(0.02);
    EXPECT_TRUE(will->over);
    EXPECT_FALSE(rig.hud->ActiveSelf());
    EXPECT_FALSE(pause->ActiveSelf());
    // The catch sets the trigger and the animator consumes it when it enters the state, so the
    // loop may stop on either side of that step. Both count.
    EXPECT_TRUE(teacher->GetComponent<Engine::Animator>()->IsTriggerSet("attack") ||
                teacher->GetComponent<Engine::Animator>()->IsInState("Attack"));
}

TEST_F(StoryChaserTest, WithoutALookAtPointTheCaughtPlayerLooksItInTheFace) {
    GameObject* second = nullptr;
    {
        Engine::World::Batch batch(world);
        second =
            Content::BuildChaser(world, nullptr, {4, 0, 4}, {rig.player, rig.hud, pause, rig.look, nullptr});
    }
    const auto* will = second->GetComponent<ZombieHandlerScript>();
    ASSERT_NE(will->LookAtPointForGameOver.Get(), nullptr);
    EXPECT_EQ(will->LookAtPointForGameOver->transform().Parent(), &second->transform());
    // The chaser stands at y = 0, so the point's world height equals its height above the feet.
    EXPECT_NEAR(will->LookAtPointForGameOver->transform().Position().y,
                Content::StoryChaserValues::kEyeHeight, 1e-4f);
}

} // namespace
