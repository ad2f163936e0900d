// Contact messages: triggers, collisions, who receives them, and safety when callbacks remove things.
#include <algorithm>
#include <functional>

#include "tests/physics/PhysicsFixture.h"

using namespace PhysicsTest;

namespace {

struct FixedHook : Component {
    std::function<void()> fn;
    void FixedUpdate() override {
        if (fn) fn();
    }
};

class ContactTest : public PhysicsFixture {
protected:
    size_t CountOf(const Lines& l, const std::string& line) {
        return static_cast<size_t>(std::count(l.begin(), l.end(), line));
    }
};

struct PassCase {
    const char* name;
    bool kinematicMover; // moved by MovePosition instead of by its velocity
    bool triggerOnMover; // the trigger rides on the moving body; the gate is solid scenery
};

// A ball crosses a gate at z = 5 at 5 m/s: one enter and one exit on each side, stays in between.
TEST_F(ContactTest, TriggerReportsEnterAndExitOnceEachAsABodyPassesThrough) {
    const PassCase cases[] = {
        {"dynamic ball through a trigger gate", false, false},
        {"kinematic ball moved through a trigger gate", true, false},
        {"trigger ball through a solid gate", true, true},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* gate = Box("Gate", {0, 0, 5}, {2, 2, 1});
        gate->isTrigger = !c.triggerOnMover;
        SphereCollider* ball = Sphere("Ball", {0, 0, 0});
        ball->isTrigger = c.triggerOnMover;
        Rigidbody* rb = Body(ball);
        rb->useGravity = false;
        rb->isKinematic = c.kinematicMover;
        if (c.kinematicMover) {
            auto* hook = ball->gameObject()->AddComponent<FixedHook>();
            hook->fn = [rb] { rb->MovePosition(rb->position() + Vector3{0, 0, 5 * float(kStep)}); };
        } else {
            rb->SetVelocity({0, 0, 5});
        }
        Log(gate);
        Log(ball);
        float zAtExit = 0;

        std::vector<std::string> all;
        for (int i = 0; i < 150; ++i) { // 3 s: from z = 0 to z = 15
            Step();
            for (auto& l : Take()) {
                if (l == "Ball.OnTriggerExit(Gate)") zAtExit = ball->transform().Position().z;
                all.push_back(l);
            }
        }
        EXPECT_EQ(CountOf(all, "Ball.OnTriggerEnter(Gate)"), 1u);
        EXPECT_EQ(CountOf(all, "Gate.OnTriggerEnter(Ball)"), 1u);
        EXPECT_EQ(CountOf(all, "Ball.OnTriggerExit(Gate)"), 1u);
        EXPECT_EQ(CountOf(all, "Gate.OnTriggerExit(Ball)"), 1u);
        EXPECT_GT(CountOf(all, "Ball.OnTriggerStay(Gate)"), 5u);
        EXPECT_EQ(CountOf(all, "Ball.OnCollisionEnter(Gate)"), 0u);
        // Out once the ball has fully left (its back at z 5.5) and no later than a step after.
        EXPECT_GE(zAtExit, 6.0f);
        EXPECT_LE(zAtExit, 6.0f + 2 * 5 * float(kStep));
        EXPECT_GT(ball->transform().Position().z, 14); // a trigger never stops anything
        world.DestroyImmediate(gate->gameObject());
        world.DestroyImmediate(ball->gameObject());
    }
}

TEST_F(ContactTest, ScenerySendsNoMessagesToScenery) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->isTrigger = true;
    Log(zone);
    Log(Box("Wall", {0, 0, 0}));                        // static inside a static trigger
    Rigidbody* lift = Body(Box("Lift", {10, 0.5f, 0})); // kinematic resting on static: no contact either
    lift->isKinematic = true;
    Log(lift);
    Box("LiftFloor", {10, -0.5f, 0}, {4, 1, 4});
    Step(10);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(physics().ContactPairCount(), 0);
}

TEST_F(ContactTest, CollisionEnterReportsRelativeVelocityFromBothSides) {
    BoxCollider* floor = Floor();
    SphereCollider* ball = Sphere("Ball", {0, 1.75f, 0}); // bottom 1.25 m above the floor
    Rigidbody* rb = Body(ball);
    ContactLog* ballLog = Log(ball);
    ContactLog* floorLog = Log(floor);
    Step(40);
    ASSERT_EQ(ballLog->enters.size(), 1u);
    ASSERT_EQ(floorLog->enters.size(), 1u);
    const float impact = std::sqrt(2 * 9.81f * 1.25f); // about 4.95 m/s
    const Collision& onBall = ballLog->enters[0];
    // Other minus this: to the ball the floor comes up at it.
    EXPECT_NEAR(onBall.relativeVelocity.y, impact, 0.25f);
    EXPECT_NEAR(onBall.relativeVelocity.x, 0, 1e-4f);
    EXPECT_EQ(onBall.collider.Get(), floor);
    EXPECT_FALSE(onBall.rigidbody);
    EXPECT_EQ(onBall.gameObject.Get(), floor->gameObject());
    ASSERT_GE(onBall.contactCount(), 1);
    EXPECT_NEAR(onBall.contacts[0].normal.y, 1, 1e-3f); // from the floor towards the ball
    EXPECT_NEAR(onBall.contacts[0].point.y, 0, 0.06f);
    EXPECT_EQ(onBall.contacts[0].thisCollider.Get(), ball);

    const Collision& onFloor = floorLog->enters[0];
    EXPECT_NEAR(onFloor.relativeVelocity.y, -impact, 0.25f);
    EXPECT_EQ(onFloor.rigidbody.Get(), rb);
    EXPECT_NEAR(onFloor.contacts[0].normal.y, -1, 1e-3f);

    // Lifted off: one exit, and no more stays.
    Take();
    rb->isKinematic = true;
    rb->transform().localPosition = {0, 5, 0};
    Step(3);
    EXPECT_EQ(TakeChanges(), (Lines{"Ball.OnCollisionExit(Floor)", "Floor.OnCollisionExit(Ball)"}));
    Step(3);
    EXPECT_EQ(Take(), Lines{});
}

// A resting body sits a hair above or below the surface from step to step; that must not read as
// leaving and landing again.
TEST_F(ContactTest, RestingBodiesStayInContactWithoutFlicker) {
    BoxCollider* floor = Floor();
    Log(floor);
    Body(Box("Crate", {-3, 0.6f, 0}));
    Body(Sphere("Ball", {0, 0.6f, 0}));
    auto* capsule = Object("Capsule", {3, 0.6f, 0})->AddComponent<CapsuleCollider>();
    capsule->height = 1;
    capsule->direction = 0; // lying down
    Body(capsule);
    Step(250); // 5 s, long enough to settle and fall asleep
    Lines changes = TakeChanges();
    std::sort(changes.begin(), changes.end());
    EXPECT_EQ(changes, (Lines{"Floor.OnCollisionEnter(Ball)", "Floor.OnCollisionEnter(Capsule)",
                              "Floor.OnCollisionEnter(Crate)"}));
}

TEST_F(ContactTest, HeadOnBallsSeeTheirClosingSpeed) {
    Rigidbody* left = Body(Sphere("Left", {-2, 0, 0}));
    Rigidbody* right = Body(Sphere("Right", {2, 0, 0}));
    for (Rigidbody* rb : {left, right})
        rb->useGravity = false;
    left->SetVelocity({3, 0, 0});
    right->SetVelocity({-3, 0, 0});
    ContactLog* log = Log(left);
    Step(60);
    ASSERT_EQ(log->enters.size(), 1u);
    EXPECT_NEAR(log->enters[0].relativeVelocity.x, -6, 1e-3f);
    EXPECT_GT(log->enters[0].impulse.Magnitude(), 0.1f);
    EXPECT_LT(log->enters[0].impulse.x, 0); // pushed back towards -x
}

TEST_F(ContactTest, MessagesReachTheBodysObjectAndTheChildColliderObject) {
    BoxCollider* floor = Floor();
    GameObject* crate = Object("Crate", {0, 2, 0});
    Rigidbody* rb = crate->AddComponent<Rigidbody>();
    GameObject* part = world.CreateGameObject("Part", &crate->transform());
    auto* partCollider = part->AddComponent<BoxCollider>();
    Log(rb);
    Log(partCollider);
    ContactLog* floorLog = Log(floor);
    Step(60);
    const Lines changes = TakeChanges();
    EXPECT_EQ(CountOf(changes, "Crate.OnCollisionEnter(Floor)"), 1u);
    EXPECT_EQ(CountOf(changes, "Part.OnCollisionEnter(Floor)"), 1u);
    EXPECT_EQ(CountOf(changes, "Floor.OnCollisionEnter(Part)"), 1u);
    ASSERT_EQ(floorLog->enters.size(), 1u);
    EXPECT_EQ(floorLog->enters[0].collider.Get(), partCollider);
    EXPECT_EQ(floorLog->enters[0].gameObject.Get(), crate); // the body's object
    EXPECT_EQ(floorLog->enters[0].transform(), &crate->transform());
    EXPECT_EQ(partCollider->attachedRigidbody(), rb);
}

TEST_F(ContactTest, DisabledComponentsStillHearContactsSoTheyCanSwitchOn) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    ContactLog* log = Log(zone);
    log->SetEnabled(false);
    log->onTriggerEnter = [](ContactLog& self, Collider*) { self.SetEnabled(true); };
    Rigidbody* rb = Body(Sphere("Ball", {0, 0, 0}));
    rb->useGravity = false;
    Step();
    EXPECT_EQ(TakeChanges(), Lines{"Zone.OnTriggerEnter(Ball)"});
    EXPECT_TRUE(log->Enabled());
}

enum class Removal { DestroyAtEndOfFrame, DestroyImmediately, DisableCollider, DeactivateObject };

struct RemovalCase {
    const char* name;
    Removal how;
    bool removeSelf; // the ball removes itself; otherwise it removes the floor it landed on
};

// The callback runs after the step, so it may remove anything; nothing stale fires afterwards and no
// exit is sent for pairs ended this way. Run under the address sanitizer too.
TEST_F(ContactTest, RemovingObjectsInsideAContactCallbackIsSafe) {
    const RemovalCase cases[] = {
        {"destroy self at end of frame", Removal::DestroyAtEndOfFrame, true},
        {"destroy self now", Removal::DestroyImmediately, true},
        {"destroy the floor now", Removal::DestroyImmediately, false},
        {"disable own collider", Removal::DisableCollider, true},
        {"deactivate own object", Removal::DeactivateObject, true},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture cap;
        BoxCollider* floor = Floor();
        Log(floor);
        SphereCollider* ball = Sphere("Ball", {0, 1, 0});
        Body(ball);
        ContactLog* ballLog = Log(ball);
        // A second listener on the ball: once the object is gone it must not be called.
        ContactLog* second = ball->gameObject()->AddComponent<ContactLog>();
        second->lines = &lines;
        Ref<GameObject> ballObject = ball->gameObject();
        Ref<GameObject> floorObject = floor->gameObject();
        ballLog->onCollisionEnter = [&, c](ContactLog& self, const Collision& hit) {
            GameObject* target = c.removeSelf ? self.gameObject() : hit.gameObject.Get();
            switch (c.how) {
            case Removal::DestroyAtEndOfFrame:
                self.world().Destroy(target);
                break;
            case Removal::DestroyImmediately:
                self.world().DestroyImmediate(target);
                break;
            case Removal::DisableCollider:
                target->GetComponent<Collider>()->SetEnabled(false);
                break;
            case Removal::DeactivateObject:
                target->SetActive(false);
                break;
            }
        };
        Step(60);
        const Lines changes = TakeChanges();
        EXPECT_EQ(CountOf(changes, "Ball.OnCollisionEnter(Floor)"),
                  2u - (c.how != Removal::DestroyAtEndOfFrame))
            << "the second listener hears the enter only while its object is still there";
        EXPECT_EQ(CountOf(changes, "Ball.OnCollisionExit(Floor)"), 0u);
        EXPECT_EQ(CountOf(changes, "Floor.OnCollisionExit(Ball)"), 0u);
        EXPECT_LE(CountOf(changes, "Floor.OnCollisionEnter(Ball)"), 1u);
        EXPECT_EQ(physics().ContactPairCount(), 0);
        EXPECT_EQ(ErrorLines(*cap), Lines{});
        if (ballObject) world.DestroyImmediate(ballObject.Get());
        if (floorObject) world.DestroyImmediate(floorObject.Get());
        Step();
        Take();
    }
}

TEST_F(ContactTest, RemovingInsideATriggerEnterIsSafeToo) {
    BoxCollider* gem = Box("Gem", {0, 0, 2});
    gem->isTrigger = true;
    ContactLog* gemLog = Log(gem);
    gemLog->onTriggerEnter = [](ContactLog& self, Collider* other) {
        self.world().DestroyImmediate(other->gameObject()); // the scoring ball vanishes
        self.world().DestroyImmediate(self.gameObject());   // and the gem with it
    };
    Rigidbody* rb = Body(Sphere("Ball", {0, 0, 0}));
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 5});
    Log(rb);
    ScopedLogCapture cap;
    Step(40);
    const Lines changes = TakeChanges();
    EXPECT_EQ(CountOf(changes, "Gem.OnTriggerEnter(Ball)"), 1u);
    EXPECT_LE(changes.size(), 2u); // the ball hears it only if its side came first
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(ErrorLines(*cap), Lines{});
}

// A runner shape hidden while it stands on a tile must not tell the tile it left; the shape shown in
// its place is a new arrival.
TEST_F(ContactTest, HidingAShapeEndsItsTriggerPairsWithoutAnExit) {
    BoxCollider* tile = Box("Tile", {0, 0, 0}, {3, 1, 3});
    tile->isTrigger = true;
    Log(tile);
    auto makeShape = [&](const char* name) {
        SphereCollider* s = Sphere(name, {0, 0.5f, 0});
        Body(s)->useGravity = false;
        return s;
    };
    SphereCollider* ball = makeShape("BallShape");
    SphereCollider* cube = makeShape("CubeShape");
    cube->gameObject()->SetActive(false);
    Step(3);
    EXPECT_EQ(TakeChanges(), Lines{"Tile.OnTriggerEnter(BallShape)"});

    ball->gameObject()->SetActive(false);
    cube->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(TakeChanges(), Lines{"Tile.OnTriggerEnter(CubeShape)"});

    // Disabling just the collider works the same way, and coming back is a fresh enter.
    cube->SetEnabled(false);
    Step(2);
    EXPECT_EQ(TakeChanges(), Lines{});
    cube->SetEnabled(true);
    Step(2);
    EXPECT_EQ(TakeChanges(), Lines{"Tile.OnTriggerEnter(CubeShape)"});
}

TEST_F(ContactTest, AThrowingCallbackIsLoggedWithItsMessageAndTheStepGoesOn) {
    BoxCollider* floor = Floor();
    ContactLog* log = Log(Sphere("Ball", {0, 0.6f, 0}));
    Body(log->GetComponent<Collider>());
    log->onCollisionEnter = [](ContactLog&, const Collision& c) {
        Ref<Rigidbody> none = c.rigidbody; // the floor has no body
        none->WakeUp();
    };
    Log(floor);
    ScopedLogCapture cap;
    Step(20);
    EXPECT_EQ(cap->Count("during OnCollisionEnter"), 1u);
    EXPECT_TRUE(cap->Contains("on 'Ball'"));
    EXPECT_GT(std::count(lines.begin(), lines.end(), "Floor.OnCollisionStay(Ball)"), 5);
}

} // namespace
