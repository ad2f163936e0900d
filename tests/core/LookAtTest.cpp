// Looking at a point: the forward axis ends up on it from every side (each branch of the matrix
// conversion), the up axis stays upright where it can, and a parent's turn is taken into account.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Compares by component within 1e-4, as the values come out of float arithmetic; the label tells
// which check failed.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(LookRotation, ForwardLandsOnTheDirectionAndUpStaysUprightFromEverySide) {
    const Vector3 directions[] = {{0, 0, 1},  {0, 0, -1},  {1, 0, 0},        {-1, 0, 0},
                                  {3, 4, -2}, {-1, -2, 5}, {0.2f, -1, -0.1f}};
    for (const Vector3& d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::Forward(), d.Normalized(), "forward");
        // Being square to forward leaves up free to turn around it; the sign of up.y and the check
        // of right below pin down the roll.
        const Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Vector3::Dot(up, d.Normalized()), 0, 1e-4f) << "up is square to forward";
        EXPECT_GT(up.y, 0) << "no roll: up leans to world up";
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-4f) << "unit";
        // For d = (0, 0, 1) up cross forward is (1, 0, 0), so this also fixes the handedness; the
        // other order would give the left side.
        ExpectNear(q * Vector3::Right(), Vector3::Cross(Vector3::Up(), d).Normalized(), "right");
    }
}

TEST(LookRotation, StraightUpOrDownStillPointsThereAndZeroIsIdentity) {
    // Along world up the cross product that gives right is zero, so the roll has no set answer and
    // forward alone is checked.
    for (const Vector3& d : {Vector3{0, 1, 0}, Vector3{0, -7, 0}}) {
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::Forward(), d.Normalized(), "forward along world up");
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(LookAt, TurnsTheObjectInWorldSpaceUnderATurnedParent) {
    Engine::World world;
    TestSupport::ResetEngine(&world);
    Engine::GameObject* parent = world.CreateGameObject("Rig");
    parent->transform().localRotation = Quaternion::Euler(0, 90, 30);
    parent->transform().SetPosition({1, 2, 3});
    Engine::GameObject* cam = world.CreateGameObject("Cam", &parent->transform());
    cam->transform().SetPosition({0, 1, 0});

    // The camera stands at (0, 1, 0) in world space, so the way to (4, 5, 0) is (4, 4, 0),
    // whatever the parent's turn.
    cam->transform().LookAt({4, 5, 0});
    ExpectNear(cam->transform().Forward(), Vector3{4, 4, 0}.Normalized(), "towards the target");
    const Quaternion before = cam->transform().Rotation();
    // The direction is zero here. LookRotation would make that identity, so LookAt has to leave
    // the rotation alone.
    cam->transform().LookAt(cam->transform().Position());
    EXPECT_EQ(cam->transform().Rotation(), before) << "on the target: rotation kept";
    TestSupport::ResetEngine();
}

} // namespace
