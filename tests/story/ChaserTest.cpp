// The chaser: its sight test, walking and running, the catch and its timeline, standing still before a
// collect's win, and the patrol path taken from the level being played.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/HouseProps.h"
#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/fpkit/PlayerHealth.h"
#include "platform/fpkit/PlayerWalker.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/WaypointMover.h"
#include "platform/navigation/WaypointPath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "story/FOVDetection.h"
#include "story/PlayerManager.h"
#include "story/StorModeManager.h"
#include "story/ZombieHandlerScript.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

constexpr double kFrame = 0.02;
constexpr float kStop = 1.2f; // the agent's stopping distance, metres

class ChaserTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetProcess(&world); }
    void TearDown() override { TestSupport::ResetProcess(); }

    GameObject* Box(const std::string& name, Vector3 centre, Vector3 size,
                    Engine::NavMeshArea area = Engine::NavMeshArea::Obstacle) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().localPosition = centre;
        go->AddComponent<Engine::BoxCollider>()->size = size;
        go->AddComponent<Engine::NavMeshModifier>()->area = area;
        return go;
    }

    // A floor, the player with its feet at `playerAt`, and the chaser at the origin facing +z with its
    // eye in front of its head. `withMover` gives it a waypoint mover as content does.
    void Build(Vector3 playerAt, bool withMover = false) {
        {
            Engine::World::Batch batch(world);
            Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, Engine::NavMeshArea::Walkable);
            rig = Engine::FirstPersonKit::Create(world, playerAt, 180);
            pause = world.CreateGameObject("Pausebutton");
            lookAt = world.CreateGameObject("LookAtPointForGameOver");
            lookAt->transform().localPosition = {0, 1.6f, 0};

            chaser = Content::BuildFigure(world, "teacher", nullptr, "Walk");
            chaser->tag = "Teacher";
            agent = chaser->AddComponent<Engine::NavMeshAgent>();
            agent->speed = ZombieHandlerScript::kWalkSpeed;
            agent->stoppingDistance = kStop;
            if (withMover) mover = chaser->AddComponent<Engine::WaypointMover>();
            eye = world.CreateGameObject("Eye", &chaser->transform());
            eye->transform().localPosition = {0, 1.6f, 0.5f};
            sight = chaser->AddComponent<FOVDetection>();
            sight->player = rig.player;
            sight->raycastPoint = eye;
            sight->maxAngle = 60;
            sight->maxRadius = 10;
            zombie = chaser->AddComponent<ZombieHandlerScript>();
            zombie->target = rig.player;
            zombie->UI = rig.hud;
            zombie->Pausebutton = pause;
            zombie->LookAtPointForGameOver = lookAt;
            zombie->sml = rig.look;
            rig.walker->onGameOver.AddListener([this] { ++levelFailed; });
        }
        ASSERT_TRUE(Engine::NavigationSystem::Of(world).Bake(world));
        animator = chaser->GetComponent<Engine::Animator>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    template <class F> bool FramesUntil(int most, F done) {
        for (int i = 0; i < most; ++i) {
            world.Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
    void PlacePlayer(Vector3 feet) {
        rig.controller->Warp(feet);
        Engine::Physics::SyncTransforms();
    }
    bool Sees() {
        return FOVDetection::inFOV(eye->transform(), rig.player->transform(), sight->maxAngle,
                                   sight->maxRadius);
    }

    Engine::World world;
    Engine::ScopedLogCapture log;
    Engine::FirstPersonRig rig;
    GameObject* chaser = nullptr;
    GameObject* eye = nullptr;
    GameObject* pause = nullptr;
    GameObject* lookAt = nullptr;
    Engine::NavMeshAgent* agent = nullptr;
    Engine::WaypointMover* mover = nullptr;
    Engine::Animator* animator = nullptr;
    FOVDetection* sight = nullptr;
    ZombieHandlerScript* zombie = nullptr;
    int levelFailed = 0;
};

// ---------------------------------------------------------------------------------------------
// The sight test

TEST_F(ChaserTest, SeesOnlyWithinAngleAndRangeWithNothingBetween) {
    Build({0, 0, 6});
    Frames(1);
    struct Case {
        const char* what;
        Vector3 feet;
        bool seen;
    } cases[] = {
        {"ahead, in range", {0, 0, 6}, true},
        {"ahead to one side, within the angle", {4, 0, 5}, true},
        {"beside, past the angle", {6, 0, 0.6f}, false},
        {"behind, in range", {0, 0, -5}, false},
        {"ahead, past the range", {0, 0, 11}, false},
        // 1 m ahead and 5 m up is 79 degrees off the forward axis, yet the angle is taken across the
        // ground: 0 degrees.
        {"high above, slightly ahead", {0, 5, 1.5f}, true},
    };
    for (const Case& c : cases) {
        PlacePlayer(c.feet);
        EXPECT_EQ(Sees(), c.seen) << c.what;
    }
}

TEST_F(ChaserTest, APlayerBehindAWallIsNotSeen) {
    Build({0, 0, 6});
    Box("Wall", {0, 1.3f, 3}, {6, 2.6f, 0.2f});
    Engine::Physics::SyncTransforms();
    EXPECT_FALSE(Sees());
    PlacePlayer({2.5f, 0, 2.2f}); // this side of the wall, still within the angle
    EXPECT_TRUE(Sees());
}

TEST_F(ChaserTest, DirectlyAboveTheEyeCountsAsNoAngleAtAll) {
    Build({0, 0, 6});
    const Vector3 e = eye->transform().Position();
    // Straight above (and straight below) the direction has no part across the ground: 0 degrees, even
    // for a field of view of 0, so only the ray decides.
    EXPECT_EQ(FOVDetection::Angle({0, 0, 1}, {0, 0, 0}), 0);
    PlacePlayer({e.x, e.y + 2, e.z});
    EXPECT_TRUE(FOVDetection::inFOV(eye->transform(), rig.player->transform(), 0, 10));
    Box("Ceiling", {0, e.y + 1, 0}, {4, 0.2f, 4});
    Engine::Physics::SyncTransforms();
    EXPECT_FALSE(FOVDetection::inFOV(eye->transform(), rig.player->transform(), 0, 10));
}

TEST_F(ChaserTest, OnlyTheColliderOnThePlayersOwnNodeCounts) {
    Build({0, 0, 6});
    // A node with a collider only on a child of it: the overlap finds the child, not the node.
    GameObject* statue = world.CreateGameObject("Statue");
    statue->transform().localPosition = {0, 0, 4};
    GameObject* body = world.CreateGameObject("Body", &statue->transform());
    body->AddComponent<Engine::BoxCollider>()->size = {0.5f, 2, 0.5f};
    Engine::Physics::SyncTransforms();
    EXPECT_FALSE(FOVDetection::inFOV(eye->transform(), statue->transform(), 60, 10));
    EXPECT_TRUE(FOVDetection::inFOV(eye->transform(), body->transform(), 60, 10));
}

TEST_F(ChaserTest, EveryFrameTheSightFollowsThePlayerAndGoesBlindOnceTheCatchIsMade) {
    Build({0, 0, 6});
    zombie->SetEnabled(false); // sight alone
    Frames(2);
    EXPECT_TRUE(sight->isInFov);
    PlacePlayer({0, 0, -5});
    Frames(1);
    EXPECT_FALSE(sight->isInFov);
    PlacePlayer({0, 0, 6});
    Frames(1);
    ASSERT_TRUE(sight->isInFov);
    zombie->over = true;
    Frames(1);
    EXPECT_FALSE(sight->isInFov) << "a caught player is not looked for any more";
}

// ---------------------------------------------------------------------------------------------
// Walking, running and the catch

TEST_F(ChaserTest, APlayerBehindItInRangeIsNotChased) {
    Build({0, 0, -4}, true);
    auto* path = world.CreateGameObject("Patrol");
    for (Vector3 p : {Vector3{0, 0, 8}, Vector3{6, 0, 8}})
        world.CreateGameObject("P", &path->transform())->transform().localPosition = p;
    mover->path = path->AddComponent<Engine::WaypointPath>();
    Frames(50);
    EXPECT_FALSE(zombie->running);
    EXPECT_TRUE(zombie->walking);
    EXPECT_TRUE(mover->isPatrolling());
    EXPECT_GT(chaser->transform().Position().z, 0.5f) << "it walked on along its path, away";
}

TEST_F(ChaserTest, AFirstSightingInsideTheStoppingDistanceRunsFirstAndCatchesOnTheNextFrame) {
    Build({0, 0, 1});
    ASSERT_TRUE(FramesUntil(5, [&] { return zombie->running || zombie->over; }));
    EXPECT_TRUE(zombie->running) << "the frame that starts the run never catches";
    EXPECT_FALSE(zombie->over);
    EXPECT_TRUE(log->Contains("runing"));
    EXPECT_EQ(agent->speed, ZombieHandlerScript::kRunSpeed);
    Frames(1);
    EXPECT_TRUE(zombie->over);
    EXPECT_FALSE(zombie->running);
    EXPECT_FALSE(zombie->walking);
}

TEST_F(ChaserTest, LosingSightFallsBackToWalkingOnce) {
    Build({0, 0, 8});
    ASSERT_TRUE(FramesUntil(5, [&] { return zombie->running; }));
    PlacePlayer({0, 0, -6}); // behind it now
    ASSERT_TRUE(FramesUntil(3, [&] { return zombie->walking; }));
    EXPECT_FALSE(zombie->running);
    EXPECT_EQ(agent->speed, ZombieHandlerScript::kWalkSpeed);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Walk"));
    // Later frames out of sight leave speed and animation alone.
    agent->speed = 0.7f;
    animator->Play("Idle");
    Frames(10);
    EXPECT_EQ(agent->speed, 0.7f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(log->Count("runing"), 1u);
}

TEST_F(ChaserTest, ACatchHidesTheHudAtOnceLocksTheViewAndFailsTheLevelThreeSecondsLater) {
    Build({0, 0, 4});
    ASSERT_TRUE(FramesUntil(200, [&] { return zombie->over; }));
    // The catch's own frame: HUD and pause button gone, the agent held, the attack begun.
    EXPECT_FALSE(rig.hud->ActiveSelf());
    EXPECT_FALSE(pause->ActiveSelf());
    EXPECT_TRUE(agent->isStopped());
    EXPECT_FALSE(rig.look->Enabled());
    const std::string expected = "zombie is sttoped......";
    bool logged = false;
    for (const auto& line : log->Lines())
        if (line.text.rfind(expected, 0) == 0) {
            logged = true;
            EXPECT_NE(line.text.find("--1.2"), std::string::npos) << line.text;
        }
    EXPECT_TRUE(logged);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Attack"));

    // The view stays on the look-at point, however the player's look would turn it.
    Engine::Transform& view = rig.camera->transform();
    Frames(10);
    const Vector3 to = (lookAt->transform().Position() - view.Position()).Normalized();
    EXPECT_GT(Vector3::Dot(view.Forward(), to), 0.999f);

    // 1 s to the walker's death, then 2 s to the level-failed call.
    Engine::PlayerHealth* health = rig.player->GetComponent<Engine::PlayerHealth>();
    const double caughtAt = world.time().time - 11 * kFrame;
    ASSERT_TRUE(FramesUntil(100, [&] { return health->IsDead(); }));
    EXPECT_NEAR(world.time().time - caughtAt, 1.0, 0.05);
    EXPECT_EQ(levelFailed, 0);
    ASSERT_TRUE(FramesUntil(150, [&] { return levelFailed > 0; }));
    EXPECT_NEAR(world.time().time - caughtAt, 3.0, 0.08);
    Frames(50);
    EXPECT_EQ(levelFailed, 1);
}

// The agent comes to rest at its stopping distance as its own sums make it, which may lie a rounding
// error beyond the distance the catch measures: it must catch there, not stand beside the player.
class ChaserRestTest : public ChaserTest, public ::testing::WithParamInterface<Vector3> {};

TEST_P(ChaserRestTest, APlayerWhoStandsStillIsCaughtWhereverTheAgentComesToRest) {
    Build(GetParam());
    EXPECT_TRUE(FramesUntil(300, [&] { return zombie->over; }))
        << Vector3::Distance(chaser->transform().Position(), rig.player->transform().Position());
}

INSTANTIATE_TEST_SUITE_P(Ahead, ChaserRestTest,
                         ::testing::Values(Vector3{0, 0, 4}, Vector3{1.7f, 0, 5.3f}, Vector3{-2.3f, 0, 6.1f},
                                           Vector3{0.9f, 0, 3.3f}, Vector3{-3.1f, 0, 7.7f},
                                           Vector3{2.9f, 0, 4.4f}, Vector3{0.3f, 0, 8.2f},
                                           Vector3{-1.1f, 0, 2.7f}));

TEST_F(ChaserTest, AfterTheLastCollectTheAgentStandsUnlessThePlayerIsInView) {
    Build({0, 0, -6});
    auto* managerNode = world.CreateGameObject("PlayerManager");
    auto* manager = managerNode->AddComponent<PlayerManager>();
    Frames(2);
    manager->levelCompleteCheck = true;
    Frames(1);
    EXPECT_FALSE(agent->Enabled()) << "out of view: it stands for the last 2 s";
    PlacePlayer({0, 0, 7});
    ASSERT_TRUE(FramesUntil(3, [&] { return agent->Enabled(); }));
    EXPECT_TRUE(zombie->running) << "in view: the chase goes on";
    const float z = chaser->transform().Position().z;
    Frames(30);
    EXPECT_TRUE(agent->Enabled());
    EXPECT_GT(chaser->transform().Position().z, z + 0.1f);
}

TEST_F(ChaserTest, SaysWhatItBumpedIntoAndEndsTheLevelWhenContentAsks) {
    Build({0, 0, -6});
    GameObject* vase = world.CreateGameObject("Vase");
    vase->tag = "Interactable";
    Engine::Collision hit;
    hit.gameObject = vase;
    world.Guard(zombie, "OnCollisionEnter", [&] { zombie->OnCollisionEnter(hit); });
    EXPECT_TRUE(log->Contains("Interactable"));
    // Without an in-level flow the bound operations say so and change nothing.
    zombie->GameOver();
    zombie->LevelComleted();
    EXPECT_TRUE(log->Contains("no UiManager"));
}

// ---------------------------------------------------------------------------------------------
// The patrol path from the level being played

class ChaserPathTest : public ChaserTest {
protected:
    GameObject* PathOf(const std::string& name, std::vector<Vector3> points) {
        GameObject* go = world.CreateGameObject(name);
        for (Vector3 p : points)
            world.CreateGameObject(name + "Point", &go->transform())->transform().localPosition = p;
        go->AddComponent<Engine::WaypointPath>();
        return go;
    }
    StorModeManager* Levels(std::vector<GameObject*> wayPoints, int32_t level) {
        Engine::World::Batch batch(world);
        auto* m = world.CreateGameObject("StoryRoot")->AddComponent<StorModeManager>();
        for (GameObject* w : wayPoints) {
            LevelSetting s;
            s.wayPoint = w;
            m->MyLevelSetting.push_back(s);
        }
        m->lvlnumber = level - 1;
        return m;
    }
};

TEST_F(ChaserPathTest, TheMoverWalksTheCurrentLevelsPathTakenWhenItStartsMoving) {
    GameObject* first = PathOf("Level1Path", {{5, 0, 5}});
    GameObject* second = PathOf("Level2Path", {{-5, 0, 5}});
    StorModeManager* levels = Levels({first, second}, 2);
    Build({0, 0, -8}, true);
    levels->lvlnumber = 1; // the manager's OnEnable read the default level; this level is 2
    Frames(1);
    EXPECT_EQ(mover->activePath(), second->GetComponent<Engine::WaypointPath>());

    // Switched off and on again (a new level): the path is asked for afresh.
    levels->lvlnumber = 0;
    chaser->SetActive(false);
    chaser->SetActive(true);
    Frames(1);
    EXPECT_EQ(mover->activePath(), first->GetComponent<Engine::WaypointPath>());
    Frames(300);
    EXPECT_LT(std::hypot(chaser->transform().Position().x - 5, chaser->transform().Position().z - 5),
              kStop + 0.1f);
}

TEST_F(ChaserPathTest, ALevelWithoutAPathIsSaidOnceAndTheChaserWaits) {
    GameObject* bare = world.CreateGameObject("NoPathHere");
    Levels({bare, nullptr}, 1);
    Build({0, 0, -8}, true);
    Frames(20);
    EXPECT_EQ(mover->activePath(), nullptr);
    EXPECT_EQ(log->Count("carries no WaypointPath"), 1u);
    EXPECT_EQ(Vector3::Distance(chaser->transform().Position(), {0, 0, 0}) < 0.05f, true);

    StorModeManager::instance->lvlnumber = 1;
    Frames(5);
    EXPECT_EQ(log->Count("has no 'wayPoint'"), 1u);
    StorModeManager::instance->lvlnumber = 7; // past the records
    Frames(5);
    EXPECT_EQ(mover->activePath(), nullptr);
}

} // namespace
