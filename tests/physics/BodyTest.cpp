// Bodies: resting, the clock, determinism, kinematic motion, forces and their modes.
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/core/Random.h"
#include "tests/physics/PhysicsFixture.h"

using namespace PhysicsTest;

namespace {

// Calls a function in every FixedUpdate, before the physics step of that fixed step.
struct FixedHook : Component {
    // May stay empty, in which case nothing is called; calling an empty std::function would throw.
    std::function<void()> fn;
    void FixedUpdate() override {
        if (fn) fn();
    }
};

class BodyTest : public PhysicsFixture {
protected:
    // The function is kept and called during later steps, so locals that it captures by reference
    // must live until the last Step of the test.
    FixedHook* Hook(std::function<void()> fn) {
        auto* h = world.CreateGameObject("Hook")->AddComponent<FixedHook>();
        h->fn = std::move(fn);
        return h;
    }
};

struct RestCase {
    const char* name;
    // Adds the collider to the given object and returns it, so that the test can build the body
    // from it.
    std::function<Collider*(GameObject*)> make;
    Vector3 scale;
    float restY; // centre height on a floor whose top is y = 0
};

// The pedestal's top is at y = 1, so a body should settle at 1 + restY: the upright capsule, half
// of 1.5 m tall, at 1.75.
TEST_F(BodyTest, BodiesDroppedOnABoxComeToRestOnTopOfIt) {
    const RestCase cases[] = {
        {"sphere", [](GameObject* g) { return g->AddComponent<SphereCollider>(); }, {1, 1, 1}, 0.5f},
        {"cube", [](GameObject* g) { return g->AddComponent<BoxCollider>(); }, {1, 1, 1}, 0.5f},
        {"upright capsule",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->radius = 0.25f;
             c->height = 1.5f;
             return c;
         },
         {1, 1, 1},
         0.75f},
        {"flat scaled slab",
         [](GameObject* g) { return g->AddComponent<BoxCollider>(); },
         {2, 0.5f, 2},
         0.25f},
        {"box offset by its centre",
         [](GameObject* g) {
             auto* c = g->AddComponent<BoxCollider>();
             // Raising the box by half its height puts its bottom level with the object's origin,
             // so the origin itself comes to rest on the surface and restY is 0.
             c->center = {0, 0.5f, 0};
             return c;
         },
         {1, 1, 1},
         0.0f},
    };
    // A pedestal narrower than the fall is wide, so "on it" means on top of this box, not the floor.
    Box("Pedestal", {0, 0.5f, 0}, {3, 1, 3});
    // Its top is at y = -9.5, so a body that slips off the pedestal ends far from the expected
    // height.
    Box("Ground", {0, -10, 0}, {40, 1, 40});
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Object(c.name, {0, 4, 0});
        // The scale is set before the collider and the body are made, so they start from the final
        // size: 0.5 for the slab gives a resting height of 0.25.
        go->transform().localScale = c.scale;
        Body(c.make(go));
        Step(200); // 4 s
        Vector3 p = go->transform().Position();
        EXPECT_NEAR(p.y, 1.0f + c.restY, 0.02f);
        EXPECT_NEAR(p.x, 0, 1e-3f);
        EXPECT_NEAR(p.z, 0, 1e-3f);
        EXPECT_LT(go->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.05f);
        // Removed so that the next body falls on an empty pedestal and not on this one.
        world.DestroyImmediate(go);
    }
}

TEST_F(BodyTest, TimeScaleZeroFreezesBodiesUntilItComesBack) {
    auto* rb = Body(Sphere("Ball", {0, 10, 0}));
    Step(10);
    const Vector3 p = rb->transform().Position();
    const Vector3 v = rb->velocity();
    // Ten steps of gravity give about -1.96 m/s. The check makes sure that the ball is moving,
    // since a ball at rest would pass the freeze test without proving anything.
    ASSERT_LT(v.y, -1.0f);

    world.SetTimeScale(0);
    Step(50);
    // Compared exactly: with time stopped no physics step may run, so not even a rounding
    // difference is allowed.
    EXPECT_EQ(rb->transform().Position(), p);
    EXPECT_EQ(rb->velocity(), v);

    world.SetTimeScale(1);
    Step();
    EXPECT_LT(rb->transform().Position().y, p.y);
}

// Positions and rotations of a pile of bodies after 3 s, as raw bits.
std::vector<uint32_t> RunPile(int padObjects) {
    // Each run has a world of its own, so the seed and the number of padding objects are the whole
    // difference in its input.
    World world;
    world.time().fixedDeltaTime = kStep;
    // Objects made and removed first shift every id the pile gets; results must not depend on them.
    for (int i = 0; i < padObjects; ++i)
        world.DestroyImmediate(world.CreateGameObject("Pad"));
    // Every value below is drawn from this one sequence. Adding, removing or moving a draw changes
    // the pieces that follow it.
    Random::Seed(1234);
    auto* floor = world.CreateGameObject("Floor")->AddComponent<BoxCollider>();
    floor->size = {10, 1, 10};
    floor->transform().localPosition = {0, -0.5f, 0};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 16; ++i) {
        GameObject* go = world.CreateGameObject("Piece");
        go->transform().localPosition = {Random::Range(-2.0f, 2.0f), Random::Range(1.0f, 6.0f),
                                         Random::Range(-2.0f, 2.0f)};
        go->transform().localRotation =
            Quaternion::Euler(Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0);
        // Odd pieces are spheres and even ones boxes, eight of each, so that contacts between
        // different shapes take part in the comparison.
        if (i % 2)
            go->AddComponent<SphereCollider>()->radius = Random::Range(0.2f, 0.6f);
        else
            go->AddComponent<BoxCollider>()->size = {Random::Range(0.3f, 1.0f), 0.5f,
                                                     Random::Range(0.3f, 1.0f)};
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = Random::Range(0.5f, 3.0f);
        rb->SetVelocity({Random::Range(-2.0f, 2.0f), 0, Random::Range(-2.0f, 2.0f)});
        bodies.push_back(rb);
    }
    world.Frames(150, kStep);
    // The state is copied out as numbers because the world, and the bodies with it, is gone when
    // the function returns.
    std::vector<uint32_t> bits;
    for (Rigidbody* rb : bodies) {
        const Vector3 p = rb->transform().Position();
        const Quaternion q = rb->transform().Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            uint32_t u;
            // Copying the bytes keeps differences that comparing floats would hide, such as 0
            // against -0, and is a defined way to read a float's bits.
            std::memcpy(&u, &f, sizeof u);
            bits.push_back(u);
        }
    }
    return bits;
}

TEST(BodyDeterminism, TwoRunsWithTheSameSeedEndBitIdentical) {
    const std::vector<uint32_t> first = RunPile(0);
    // The 37 extra objects shift the ids in the second run, so an order taken from ids would show
    // up as different bits.
    const std::vector<uint32_t> second = RunPile(37);
    // Sixteen bodies with seven floats each make 112 values; the check keeps two empty results
    // from passing as equal.
    ASSERT_EQ(first.size(), 16u * 7u);
    EXPECT_EQ(first, second);
}

TEST_F(BodyTest, KinematicMovePositionPushesADynamicBodyAndReportsItsSpeed) {
    Floor();
    auto* pusher = Body(Box("Pusher", {-2, 0.5f, 0}));
    pusher->isKinematic = true;
    auto* crate = Body(Box("Crate", {0, 0.5f, 0}));
    ContactLog* crateLog = Log(crate);
    constexpr float kSpeed = 2; // metres per second
    // The hook runs before the physics step and asks for a move of 2 x 0.02 = 0.04 m, so the
    // pusher's speed comes from the move itself and not from a velocity that was set.
    Hook([&] { pusher->MovePosition(pusher->position() + Vector3{kSpeed * float(kStep), 0, 0}); });

    Step(100); // 2 s: the pusher travels 4 m, so it meets the crate after about 0.5 s
    EXPECT_NEAR(pusher->transform().Position().x, -2 + 4.0f, 1e-3f);
    EXPECT_NEAR(pusher->transform().Position().y, 0.5f, 1e-6f); // kinematic: no gravity, no push back
    EXPECT_NEAR(pusher->velocity().x, kSpeed, 1e-3f);
    // Both boxes are 1 m wide, so their centres are 1 m apart when they touch; 0.9 allows for a
    // slight overlap while pushing.
    EXPECT_GT(crate->transform().Position().x, pusher->transform().Position().x + 0.9f);
    EXPECT_GT(crate->transform().Position().x, 1.5f);
    // The crate felt the pusher's motion, not a jump.
    const Collision* hit = crateLog->EnterFrom(pusher->GetComponent<Collider>());
    ASSERT_NE(hit, nullptr);
    // The crate was at rest, so at first contact the relative velocity is the pusher's own 2 m/s.
    EXPECT_NEAR(hit->relativeVelocity.x, kSpeed, 0.05f);
    EXPECT_EQ(hit->rigidbody.Get(), pusher);
}

TEST_F(BodyTest, KinematicFollowsItsTransformAndAThrowAfterLettingGoIsKept) {
    auto* rb = Body(Sphere("Cup", {0, 5, 0}));
    Step(5);
    rb->isKinematic = true; // picked up
    // One step lets the switch to kinematic take effect before the height is noted; from then on
    // it must not change at all.
    Step();
    const float heldAt = rb->transform().Position().y;
    Step(20);
    EXPECT_EQ(rb->transform().Position().y, heldAt);
    rb->transform().localPosition = {1, 2, 3}; // carried along by code
    Step();
    EXPECT_EQ(rb->position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(rb->velocity(), Vector3{}); // a jump of the transform gives no velocity

    // Let go and throw in the same frame: the impulse must survive the switch back to dynamic.
    rb->isKinematic = false;
    rb->AddForce({0, 0, 5}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->velocity().z, 5, 1e-4f);
    // One step of gravity, about -0.196 m/s, shows that the body is dynamic again in the very step
    // that applies the impulse.
    EXPECT_NEAR(rb->velocity().y, -9.81f * float(kStep), 1e-4f);
    Step(10);
    EXPECT_LT(rb->transform().Position().y, 2);
}

TEST_F(BodyTest, KinematicMoveRotationTurnsTheBodyWithAMatchingSpin) {
    auto* door = Body(Box("Door", {0, 0, 0}, {2, 2, 0.2f}));
    door->isKinematic = true;
    int steps = 0;
    Hook([&] {
        ++steps;
        // The angle is worked out from the step count, 1.8 degrees per step, and not added to the
        // current rotation, so rounding does not build up over the 50 steps.
        door->MoveRotation(Quaternion::AngleAxis(90.0f * float(kStep) * float(steps), Vector3::Up()));
    });
    Step(50); // 1 s at 90 degrees per second
    const Quaternion q = door->transform().Rotation();
    const Quaternion expected = Quaternion::AngleAxis(90, Vector3::Up());
    // A quaternion and its negative stand for the same rotation, so the size of their dot product
    // is compared with 1 and its sign is ignored.
    EXPECT_NEAR(std::abs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1,
                1e-5f);
    // The spin is in radians: 90 degrees per second is about 1.571.
    EXPECT_NEAR(door->angularVelocity().y, 3.14159265f / 2, 1e-3f);
    EXPECT_EQ(door->transform().Position(), Vector3{});
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed; // after one step, from a force of 4 on a 2 kg body
};

// With steps of 0.02 s, the force of 4 on 2 kg gives 0.04 m/s as Force, 0.08 as Acceleration, 2 as
// Impulse and 4 as VelocityChange. The first and third divide by the mass, the first two multiply
// by the step.
TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    const ForceCase cases[] = {
        {ForceMode::Force, 4.0f / 2 * float(kStep)},
        {ForceMode::Acceleration, 4.0f * float(kStep)},
        {ForceMode::Impulse, 4.0f / 2},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* rb = Body(Sphere("Puck", {0, 0, 0}), 2);
        rb->useGravity = false;
        rb->AddForce({4, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity(), Vector3{}); // applied in the step, not at once
        Step();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-5f);
        Step(); // once only
        // Still the same speed after a second step: what was added is used up by the first one and
        // does not go on pushing.
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-5f);
        world.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(BodyTest, ForceAtAPointOffCentreAlsoTurnsTheBody) {
    auto* rb = Body(Sphere("Wheel", {0, 0, 0}));
    rb->useGravity = false;
    // Without angular drag, the spin read after the step is what the push gave it.
    rb->angularDrag = 0;
    rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse); // push +z at the +x rim
    Step();
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
    EXPECT_LT(rb->angularVelocity().y, -0.1f); // r × F = (1,0,0) × (0,0,1) = (0,-1,0)
}

TEST_F(BodyTest, DragSlowsTheBodyByTheDocumentedFactorPerStep) {
    auto* rb = Body(Sphere("Puck", {0, 0, 0}));
    rb->useGravity = false;
    rb->drag = 5;
    rb->SetVelocity({10, 0, 0});
    Step();
    // The speed is divided by 1 + 5 x 0.02 = 1.1, so 10 becomes about 9.09 m/s.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 5 * kStep), 1e-3);
}

TEST_F(BodyTest, ConstraintsKeepALaneBallOnItsLane) {
    Floor();
    auto* rb = Body(Sphere("Ball", {0, 0.5f, 0}));
    rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                      RigidbodyConstraints::FreezeRotationZ;
    // The 3 m/s sideways must be dropped by the frozen x axis, while the 4 m/s along z carries on.
    rb->SetVelocity({3, 0, 4});
    // Turns about the two frozen axes on purpose; neither part may show up in the spin below.
    rb->AddTorque({0, 5, 5}, ForceMode::VelocityChange);
    Step(50);
    EXPECT_EQ(rb->transform().Position().x, 0);
    EXPECT_GT(rb->transform().Position().z, 2);
    EXPECT_NEAR(rb->angularVelocity().y, 0, 1e-6f);
    EXPECT_NEAR(rb->angularVelocity().z, 0, 1e-6f);
    EXPECT_GT(rb->angularVelocity().x, 1); // rolling forward is still free
}

TEST_F(BodyTest, GravityCanBeChangedAndSwitchedOffPerBody) {
    auto* falling = Body(Sphere("Falling", {0, 0, 0}));
    auto* floating = Body(Sphere("Floating", {5, 0, 0}));
    floating->useGravity = false;
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    Physics::SetGravity({0, 0, 2});
    Step();
    EXPECT_NEAR(falling->velocity().z, 2 * kStep, 1e-5);
    EXPECT_NEAR(falling->velocity().y, 0, 1e-6);
    // The new gravity must not reach a body that has it switched off, so its velocity is compared
    // with exactly zero.
    EXPECT_EQ(floating->velocity(), Vector3{});

    ScopedLogCapture cap;
    Physics::SetGravity({0, NAN, 0});
    EXPECT_TRUE(cap->Contains("gravity"));
    // The rejected value leaves the last good gravity in place; it does not fall back to the
    // default.
    EXPECT_EQ(Physics::gravity(), (Vector3{0, 0, 2}));
}

TEST_F(BodyTest, SleepingBodyHoldsStillUntilWokenOrPushed) {
    auto* rb = Body(Sphere("Ball", {0, 3, 0}));
    rb->Sleep();
    Step(10);
    EXPECT_TRUE(rb->IsSleeping());
    // The ball hangs in the air at its starting height, so sleeping has to hold off gravity as
    // well.
    EXPECT_EQ(rb->transform().Position().y, 3);
    rb->WakeUp();
    Step(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform().Position().y, 3);

    rb->Sleep();
    // A force wakes the body without a call to WakeUp and is applied in the step that follows.
    // Just x is checked, because gravity acts on y again.
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

struct ExplosionCase {
    Vector3 at; // body position; the explosion is at the origin, radius 5
    float upwards;
    float expectedSpeed; // impulse 100 on 1 kg, falling off linearly to 0 at the radius
    bool expectUpward;
};

// The push is 100 x (1 - distance / 5): 80 at 1 m, 60 at 2 m, 20 at 4 m. At 6 m the formula would
// turn negative, so the expected value there is 0 and not a pull.
TEST_F(BodyTest, ExplosionPushesBodiesAwayWithLinearFalloff) {
    const ExplosionCase cases[] = {
        {{1, 0, 0}, 0, 80, false}, {{0, 0, -2}, 0, 60, false},
        {{4, 0, 0}, 0, 20, false}, {{6, 0, 0}, 0, 0, false}, // outside the radius: untouched
        {{2, 0, 0}, 1, 60, true},                            // the modifier lifts the push
    };
    for (const ExplosionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " up " << c.upwards);
        auto* rb = Body(Sphere("Crate", c.at));
        rb->useGravity = false;
        rb->AddExplosionForce(100, {0, 0, 0}, 5, c.upwards, ForceMode::Impulse);
        Step();
        const Vector3 v = rb->velocity();
        // With the modifier the speed is still 60, the value for the true distance of 2 m, so the
        // modifier may tilt the push but not weaken it.
        EXPECT_NEAR(v.Magnitude(), c.expectedSpeed, 1e-3f);
        // The body outside the radius has no velocity and so no direction to check.
        if (c.expectedSpeed > 0) {
            Vector3 away = c.at.Normalized();
            EXPECT_GT(Vector3::Dot(v, away), 0); // away from the blast
            EXPECT_EQ(v.y > 1, c.expectUpward);
        }
        world.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(BodyTest, ExplosionWithTheDefaultModeIsAForceOverOneStep) {
    auto* rb = Body(Sphere("Crate", {0, 0, 2}));
    rb->useGravity = false;
    rb->AddExplosionForce(10, {0, 0, 0}, 5, 0); // the story's bomb: power 10, radius 5
    Step();
    // The falloff at 2 m leaves 10 x 0.6 = 6, and one step of 0.02 s turns that into 0.12 m/s on 1
    // kg.
    EXPECT_NEAR(rb->velocity().z, 10 * (1 - 2.0f / 5) * kStep, 1e-5);
}

TEST_F(BodyTest, BadInputIsLoggedOnceAndIgnored) {
    auto* rb = Body(Sphere("Ball", {0, 0, 0}));
    rb->useGravity = false;
    ScopedLogCapture cap;
    // Nine bad calls of three kinds must give a single line between them, so the warning is held
    // back per body and not per method.
    for (int i = 0; i < 3; ++i) {
        rb->AddForce({NAN, 0, 0});
        rb->MovePosition({0, INFINITY, 0});
        rb->SetVelocity({0, 0, NAN});
    }
    rb->AddExplosionForce(5, {0, 0, 0}, -1);
    rb->mass = -2;
    // Several steps give the bad mass repeated chances to be reported, and one line is expected.
    Step(3);
    EXPECT_EQ(cap->Count("not a number"), 1u);
    EXPECT_EQ(cap->Count("explosion radius"), 1u);
    EXPECT_EQ(cap->Count("mass -2"), 1u);
    // Compared exactly: one accepted NaN would spread through position and velocity and make both
    // comparisons fail.
    EXPECT_EQ(rb->transform().Position(), Vector3{});
    EXPECT_EQ(rb->velocity(), Vector3{});

    rb->mass = 4; // a good value afterwards is taken
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    Step();
    // An impulse of 4 on 4 kg gives 1 m/s; it would be 4 m/s if the body had kept a mass of 1.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(BodyTest, BodyOnAnInactiveObjectKeepsItsVelocityForWhenItReturns) {
    auto* rb = Body(Sphere("Ball", {0, 0, 0}));
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    rb->gameObject()->SetActive(false);
    // An inactive object's body leaves the simulation, so the velocity set before has to be kept
    // outside it until the return.
    EXPECT_EQ(physics().BodyCount(), 0);
    Step(5);
    EXPECT_EQ(rb->transform().Position(), Vector3{});
    rb->gameObject()->SetActive(true);
    Step(5);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    // Five steps at 1 m/s make 0.1 m. Counting the five steps spent inactive as well would give
    // 0.2.
    EXPECT_NEAR(rb->transform().Position().x, 5 * kStep, 1e-5);
}

} // namespace
