// The cut-scene camera rig (offset in the target's space or the world's, looking at it or turning with
// it, after the frame's movement) and the ledge trigger that switches on the climb trigger.
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "story/CameraFollowRotate.h"
#include "story/EdgeClimbTriggerActivate.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// Checks the camera rig and the ledge trigger by running frames and reading where things ended up.
// The rig tests share a fixture in which a Walker moves the figure during Update, and the rig has
// to take its place from where the figure stands after that. The ledge test builds its own world
// and sends a ball through a trigger volume to see another collider switched on.
constexpr double kFrame = 0.02;

// Compares each axis with a small tolerance, since turning by an angle leaves rounding errors;
// `what` names the failed expectation.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Moves its object every Update, as a walking figure does.
struct Walker : Engine::Component {
    // Distance for each Update, not for each second. Tests that need a figure standing still leave
    // it at its default.
    Vector3 step;
    void Update() override { transform().SetPosition(transform().Position() + step); }
};

class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        // Made before the figure, so an Update of the rig would run before the figure walks: only a
        // LateUpdate sees where it ended up.
        rig = world.CreateGameObject("Rig")->AddComponent<CameraFollowRotate>();
        figure = world.CreateGameObject("Figure");
        figure->transform().SetPosition({2, 0, 3});
        figure->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // faces +x
        walker = figure->AddComponent<Walker>();
        rig->target = figure;
        rig->offsetPosition = {0, 1.5f, -3}; // behind and above
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    Engine::World world;
    // Owned by the world. The missing-target test destroys the figure, after which this pointer
    // and `walker` must not be used.
    GameObject* figure = nullptr;
    Walker* walker = nullptr;
    CameraFollowRotate* rig = nullptr;
};

TEST_F(CameraRigTest, DefaultsFollowInTheTargetsOwnSpaceAndLookAtIt) {
    EXPECT_EQ(rig->offsetPositionSpace, CameraFollowRotate::Space::Self);
    EXPECT_TRUE(rig->lookAt);
    // The numbers are pinned as well, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(CameraFollowRotate::Space::World), 0);
    EXPECT_EQ(static_cast<int>(CameraFollowRotate::Space::Self), 1);
}

TEST_F(CameraRigTest, OffsetInSelfSpaceTurnsWithTheTargetAndTheRigLooksAtIt) {
    walker->step = {0, 0, 0.5f};
    world.Frame(kFrame);
    const Vector3 at = figure->transform().Position(); // (2, 0, 3.5) after this frame's walk
    // Behind a figure facing +x is -x.
    ExpectNear(rig->transform().Position(), at + Vector3{-3, 1.5f, 0}, "behind and above");
    // The offset (0, 1.5, -3) turned by 90° is (-3, 1.5, 0), which puts the rig at (-1, 1.5, 3.5).
    // It looks along (3, -1.5, 0), slightly down at the figure.
    ExpectNear(rig->transform().Forward(), (at - rig->transform().Position()).Normalized(), "looks at it");
}

TEST_F(CameraRigTest, OffsetInWorldSpaceIgnoresTheTargetsTurnAndCopyingTakesItsRotation) {
    rig->offsetPositionSpace = CameraFollowRotate::Space::World;
    rig->lookAt = false;
    world.Frame(kFrame);
    ExpectNear(rig->transform().Position(), Vector3{2, 1.5f, 0}, "world offset from (2, 0, 3)");
    ExpectNear(rig->transform().Forward(), Vector3{1, 0, 0}, "turned as the figure");
    // Facing -z, an offset in the figure's own space would move the rig to (2, 1.5, 6). In world
    // space it stays where it was.
    figure->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    world.Frame(kFrame);
    ExpectNear(rig->transform().Forward(), Vector3{0, 0, -1}, "follows the turn");
    ExpectNear(rig->transform().Position(), Vector3{2, 1.5f, 0}, "the offset did not turn");
}

TEST_F(CameraRigTest, AMissingTargetIsWarnedAboutAndTheRigStaysPut) {
    // Lets the rig reach its place behind the figure first, so staying put can be told from never
    // having moved.
    world.Frame(kFrame);
    const Vector3 before = rig->transform().Position();
    Engine::ScopedLogCapture log;
    // Removed at once and not at the end of a frame, so the target is already missing in the first
    // of the five frames.
    world.DestroyImmediate(figure);
    world.Frames(5, kFrame);
    EXPECT_EQ(rig->transform().Position(), before);
    EXPECT_EQ(log->Count(CameraFollowRotate::kMissingTarget), 5u) << "one warning a frame";
    for (const Engine::LogLine& line : log->Lines())
        EXPECT_EQ(line.level, Engine::LogLevel::Warning) << line.text;
    GameObject* other = world.CreateGameObject("Other");
    other->transform().SetPosition({-4, 0, 0});
    rig->target = other;
    world.Frame(kFrame);
    EXPECT_EQ(log->Count(CameraFollowRotate::kMissingTarget), 5u) << "a target again: quiet";
    EXPECT_NE(rig->transform().Position(), before) << "and following it";
}

TEST(EdgeClimbTrigger, AnythingEnteringSwitchesOnTheClimbTrigger) {
    Engine::World world;
    TestSupport::ResetProcess(&world);
    // Keeps the ball at height 0, so it moves straight along x into the ledge.
    Engine::Physics::SetGravity({0, 0, 0});
    Engine::BoxCollider* climb = nullptr;
    {
        Engine::World::Batch batch(world);
        GameObject* ledge = world.CreateGameObject("Ledge");
        auto* volume = ledge->AddComponent<Engine::BoxCollider>();
        volume->isTrigger = true;
        GameObject* top = world.CreateGameObject("Climb");
        // Well above the ball's path: the climb trigger must be switched on by the ledge, not by
        // contact of its own.
        top->transform().SetPosition({0, 3, 0});
        climb = top->AddComponent<Engine::BoxCollider>();
        climb->isTrigger = true;
        climb->SetEnabled(false);
        ledge->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climb;
    }
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform().SetPosition({-3, 0, 0});
    ball->AddComponent<Engine::SphereCollider>()->radius = 0.3f;
    auto* rb = ball->AddComponent<Engine::Rigidbody>();
    world.Frames(5, kFrame);
    EXPECT_FALSE(climb->Enabled()) << "nothing entered yet";
    rb->SetVelocity({5, 0, 0});
    // 40 frames at 5 m/s cover 4 m, from x = -3 past the ledge at x = 0.
    world.Frames(40, kFrame);
    EXPECT_TRUE(climb->Enabled());
    TestSupport::ResetProcess();
}

} // namespace
