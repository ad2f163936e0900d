// The walking capsule: walls, steps, slopes, falling, what it reports and how rays and triggers see it.
#include <cmath>
#include <limits>

#include "platform/physics/CharacterController.h"
#include "tests/physics/PhysicsFixture.h"

using namespace PhysicsTest;

namespace {

constexpr float kGravity = 9.81f;

class CharacterControllerTest : public PhysicsFixture {
protected:
    CharacterController* Character(const Vector3& feet) {
        GameObject* go = Object("Player", feet);
        auto* cc = go->AddComponent<CharacterController>();
        return cc;
    }

    // Walks at `speed` m/s along `dir` for `seconds`, with gravity, one Move per 1/60 s frame, as the
    // first-person kit does. Returns the number of frames that reported standing on the ground.
    int Walk(CharacterController* cc, const Vector3& dir, float speed, float seconds) {
        const float dt = 1.0f / 60;
        int grounded = 0;
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            fallSpeed = cc->isGrounded() ? 1.0f : fallSpeed + kGravity * dt;
            cc->Move(dir.Normalized() * speed * dt + Vector3{0, -fallSpeed * dt, 0});
            world.Frame(dt);
            if (cc->isGrounded()) ++grounded;
        }
        return grounded;
    }
    // Lets the character settle on whatever is below it.
    void Settle(CharacterController* cc) { Walk(cc, {1, 0, 0}, 0, 0.25f); }

    Vector3 Feet(CharacterController* cc) { return cc->transform().Position(); }

    float fallSpeed = 0; // m/s downwards
};

TEST_F(CharacterControllerTest, FallsLandsAndStandsOnTheFloor) {
    Floor();
    auto* cc = Character({0, 2, 0});
    Walk(cc, {1, 0, 0}, 0, 0.1f);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(Feet(cc).y, 2.0f);
    Walk(cc, {1, 0, 0}, 0, 1.5f);
    EXPECT_TRUE(cc->isGrounded());
    // Resting a skin above the floor, not in it and not hovering.
    EXPECT_NEAR(Feet(cc).y, 0, 0.05f);
    EXPECT_GE(Feet(cc).y, 0);
    EXPECT_NEAR(cc->groundNormal().y, 1, 1e-3f);
    ASSERT_FALSE(cc->hits().empty());
    EXPECT_EQ(cc->hits().back().collider.Get()->Name(), "Floor");
}

TEST_F(CharacterControllerTest, WalksAlongAWallItPressesAgainstWithoutSticking) {
    Floor();
    Box("Wall", {0, 1, 1}, {20, 2, 0.2f}); // face at z = 0.9
    auto* cc = Character({-5, 0, 0});
    Settle(cc);
    // Mostly along the wall (+x), partly into it (+z).
    Walk(cc, {1, 0, 0.5f}, 4, 1.0f);
    const Vector3 p = Feet(cc);
    EXPECT_LT(p.z, 0.9f - cc->radius + 1e-3f) << "inside the wall";
    EXPECT_GT(p.z, 0.9f - cc->radius - 0.05f) << "not pressed against the wall";
    // The along-wall part of 4 m/s × 1 s, give or take the first frames before it met the wall.
    EXPECT_GT(p.x, -5 + 4 * 0.89f - 0.3f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
}

TEST_F(CharacterControllerTest, DoesNotPassThroughAThinWallAtRunSpeed) {
    Floor();
    Box("Thin", {0, 1, 0}, {10, 2, 0.02f});
    auto* cc = Character({0, 0, -1});
    Settle(cc);
    // 40 m/s: two thirds of a metre per frame, 30 wall thicknesses.
    Walk(cc, {0, 0, 1}, 40, 0.5f);
    EXPECT_LT(Feet(cc).z, -cc->radius + 1e-3f);
    EXPECT_GT(Feet(cc).z, -cc->radius - 0.05f);
    // A single move far longer than the room is stopped too.
    cc->Move({0, 0, 100});
    EXPECT_LT(Feet(cc).z, 0);
}

TEST_F(CharacterControllerTest, ClimbsAStepBelowItsStepHeightAndNotAbove) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    Box("Ground", {0, -0.5f, 0}, {40, 1, 60});
    float z = -20; // one lane per case, far enough apart not to meet
    for (Case c : {Case{0.1f, true}, Case{0.3f, true}, Case{0.45f, false}, Case{0.8f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        z += 10;
        // A block from x = 1 onwards, c.stepHeight tall.
        Box("Step", {6, c.stepHeight / 2, z}, {10, c.stepHeight, 4});
        auto* cc = Character({0, 0, z});
        ASSERT_EQ(cc->stepOffset, 0.35f);
        Settle(cc);
        Walk(cc, {1, 0, 0}, 3, 1.0f);
        const Vector3 p = Feet(cc);
        if (c.climbs) {
            EXPECT_GT(p.x, 2.0f);
            EXPECT_NEAR(p.y, c.stepHeight, 0.05f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(p.x, 1 - cc->radius + 1e-3f);
            EXPECT_NEAR(p.y, 0, 0.05f);
        }
    }
}

TEST_F(CharacterControllerTest, WalksUpAGentleSlopeButNotASteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    Box("Ground", {0, -0.5f, 0}, {40, 1, 60});
    float z = -20;
    for (Case c : {Case{20, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        z += 10;
        // A ramp rising along +x from x = 1.
        GameObject* ramp = Object("Ramp", {0, 0, z});
        auto* box = ramp->AddComponent<BoxCollider>();
        box->size = {8, 0.2f, 4};
        const float rad = c.degrees * 3.14159265f / 180;
        ramp->transform().localRotation = Quaternion::Euler(0, 0, c.degrees);
        ramp->transform().localPosition = {1 + 4 * std::cos(rad), 4 * std::sin(rad) - 0.1f, z};
        auto* cc = Character({0, 0, z});
        Settle(cc);
        Walk(cc, {1, 0, 0}, 2, 2.0f);
        if (c.climbs)
            EXPECT_GT(Feet(cc).y, 0.6f);
        else
            EXPECT_LT(Feet(cc).y, 0.3f);
    }
}

TEST_F(CharacterControllerTest, KeepsToTheFloorWalkingDownStairsAndFallsOffALedge) {
    Floor();
    // Three 0.2 m stairs going down along +x from a landing at y = 0.6.
    Box("Landing", {-2, 0.3f, 0}, {4, 0.6f, 4});
    Box("Stair1", {0.25f, 0.2f, 0}, {0.5f, 0.4f, 4});
    Box("Stair2", {0.75f, 0.1f, 0}, {0.5f, 0.2f, 4});
    auto* cc = Character({-1, 0.6f, 0});
    Settle(cc);
    int frames = 0, grounded = 0;
    for (; Feet(cc).x < 1.6f && frames < 120; ++frames)
        grounded += Walk(cc, {1, 0, 0}, 1.5f, 1.0f / 60);
    EXPECT_EQ(grounded, frames) << "left the ground on the way down the stairs";
    EXPECT_NEAR(Feet(cc).y, 0, 0.05f);

    // A ledge higher than the step: the walker falls.
    Box("High", {10, 1, 0}, {4, 2, 4});
    cc->Warp({11, 2.01f, 0}); // a metre from its edge at x = 12
    Settle(cc);
    ASSERT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, 2, 0.05f);
    Walk(cc, {1, 0, 0}, 3, 1.0f);
    EXPECT_GT(Feet(cc).x, 12.3f);
    EXPECT_LT(Feet(cc).y, 1.5f);
}

TEST_F(CharacterControllerTest, RaysHitThePlayersOwnNodeAndTriggersSeeItEnterAndLeaveOnce) {
    Floor();
    auto* cc = Character({0, 0, -3});
    Settle(cc);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -8}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.gameObject(), cc->gameObject());
    EXPECT_EQ(hit.collider.Get(), cc->capsule());

    BoxCollider* zone = Box("Zone", {0, 1, 0}, {2, 2, 1});
    zone->isTrigger = true;
    Log(zone);
    Walk(cc, {0, 0, 1}, 3, 2.0f); // from z = -3 through the zone to z = +3
    EXPECT_GT(Feet(cc).z, 2.0f);
    EXPECT_EQ(TakeChanges(), (Lines{"Zone.OnTriggerEnter(Player)", "Zone.OnTriggerExit(Player)"}));
}

TEST_F(CharacterControllerTest, AMoveThatIsNotANumberIsLoggedOnceAndIgnored) {
    Floor();
    auto* cc = Character({0, 0, 0});
    Settle(cc);
    const Vector3 before = Feet(cc);
    ScopedLogCapture cap;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    cc->Move({nan, 0, 0});
    cc->Move({0, inf, 0});
    EXPECT_EQ(Feet(cc), before);
    EXPECT_EQ(ErrorLines(*cap).size(), 1u);
    EXPECT_NE(ErrorLines(*cap).at(0).find("not a number"), std::string::npos);
    cc->Move({0.1f, 0, 0});
    EXPECT_NEAR(Feet(cc).x, before.x + 0.1f, 1e-4f);
}

} // namespace
