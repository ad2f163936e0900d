// Colliders: shapes and scale, meshes, designer edits and bad values, bodies coming and going.
#include <algorithm>
#include <functional>

#include "tests/physics/PhysicsFixture.h"

using namespace PhysicsTest;

namespace {

// Builds small scenes from colliders and bodies, advances them with Step, and checks the outcome
// through ray distances, resting positions, logged warnings and recorded contact events. Static
// shape tests cast a ray straight after an edit, with no Step between, so queries must already see
// the new transform and size. Body tests run enough steps for the motion to finish before they
// measure. Tests that loop over cases reuse the same spot, so each pass destroys its objects
// before the next one begins.
class ColliderTest : public PhysicsFixture {
public:
    // Distance from `from` along `dir` to the first thing hit, or -1.
    float DistanceTo(const Vector3& from, const Vector3& dir) {
        RaycastHit hit;
        // A real hit distance cannot be negative, so -1 is unambiguous and tests can compare with
        // it exactly.
        return Physics::Raycast(from, dir, hit) ? hit.distance : -1.0f;
    }
    // A 2 × 2 square at z = 5 in the xy plane, its front face towards the origin (−z).
    MeshCollider* Square(std::vector<int> triangles = {0, 3, 2, 0, 2, 1}) {
        // The winding decides the front: for triangle 0, 3, 2 the cross product of (0, 2, 0) and
        // (2, 2, 0) is (0, 0, -4), which points to −z. The first triangle covers the upper left
        // half and the second the lower right, which matters when a test spoils one of them.
        auto* m = Object("Square", {0, 0, 5})->AddComponent<MeshCollider>();
        m->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, std::move(triangles));
        return m;
    }
};

// One row of the scale table: make builds a collider around the world origin, then a ray from
// `from` along `dir` must hit it at `expected`.
struct ScaleCase {
    const char* name;
    std::function<Collider*(ColliderTest&)> make;
    Vector3 from, dir;
    float expected;
};

TEST_F(ColliderTest, ShapesTakeTheirSizeFromTheObjectsLossyScale) {
    // Each expected value is 10 minus the scaled extent facing the ray. The stretched box reaches
    // 4 / 2 = 2, giving 8; the sphere's 0.5 radius times its largest scale 3 is 1.5, giving 8.5.
    // For the offset box the centre moves to 1 × 2 = 2 and the half height becomes 1, so its top
    // is at 3 and the ray travels 7.
    const ScaleCase cases[] = {
        {"box stretched along x",
         [](ColliderTest& t) {
             Collider* c = t.Box("B", {0, 0, 0});
             c->transform().localScale = {4, 1, 1};
             return c;
         },
         {10, 0, 0},
         {-1, 0, 0},
         8},
        {"sphere takes its largest scale",
         [](ColliderTest& t) {
             Collider* c = t.Sphere("S", {0, 0, 0});
             c->transform().localScale = {1, 3, 1};
             return c;
         },
         {10, 0, 0},
         {-1, 0, 0},
         8.5f},
        {"capsule across its axis",
         [](ColliderTest& t) {
             auto* c = t.Object("C", {0, 0, 0})->AddComponent<CapsuleCollider>();
             c->transform().localScale = {1, 2, 1};
             return c;
         },
         {10, 0, 0},
         {-1, 0, 0},
         9.5f},
        {"capsule along its axis",
         [](ColliderTest& t) {
             auto* c = t.Object("C", {0, 0, 0})->AddComponent<CapsuleCollider>();
             c->transform().localScale = {1, 2, 1};
             return c;
         },
         {0, 10, 0},
         {0, -1, 0},
         8},
        {"capsule lying along z",
         [](ColliderTest& t) {
             auto* c = t.Object("C", {0, 0, 0})->AddComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 4;
             return c;
         },
         {0, 0, 10},
         {0, 0, -1},
         8},
        {"child of a scaled parent",
         [](ColliderTest& t) {
             GameObject* parent = t.Object("P", {0, 0, 0});
             parent->transform().localScale = {2, 2, 2};
             return t.world.CreateGameObject("S", &parent->transform())->AddComponent<SphereCollider>();
         },
         {10, 0, 0},
         {-1, 0, 0},
         9},
        {"centre is scaled with the shape",
         [](ColliderTest& t) {
             BoxCollider* c = t.Box("B", {0, 0, 0});
             c->center = {0, 1, 0};
             c->transform().localScale = {1, 2, 1};
             return c;
         },
         {0, 10, 0},
         {0, -1, 0},
         7},
        {"turned box",
         [](ColliderTest& t) {
             BoxCollider* c = t.Box("B", {0, 0, 0}, {4, 1, 1});
             c->transform().localRotation = Quaternion::Euler(0, 90, 0); // its long side now along z
             return c;
         },
         {0, 0, 10},
         {0, 0, -1},
         8},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* made = c.make(*this);
        // Bullet's ray against a round shape converges to within a few millimetres.
        EXPECT_NEAR(DistanceTo(c.from, c.dir), c.expected, 5e-3f);
        // Destroys from the root because one case returns a collider on a child, whose scaled
        // parent would otherwise stay behind. A collider left at the origin could also block the
        // next case's ray.
        world.DestroyImmediate(made->transform().Root()->gameObject());
    }
}

TEST_F(ColliderTest, StaticMeshIsHitOnItsFrontFaceOnly) {
    Square();
    EXPECT_NEAR(DistanceTo({0.3f, 0.2f, 0}, {0, 0, 1}), 5, 1e-4f);
    // The ray crosses the square's area but meets its back, so a one-sided static mesh reports
    // nothing.
    EXPECT_EQ(DistanceTo({0.3f, 0.2f, 10}, {0, 0, -1}), -1); // from behind
    EXPECT_EQ(DistanceTo({1.5f, 0, 0}, {0, 0, 1}), -1);      // beside it
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The normal points back against the ray, out of the front face.
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

TEST_F(ColliderTest, MirroredMeshKeepsItsFrontFaceOutside) {
    MeshCollider* m = Square();
    // A negative scale on one axis reverses the winding of the transformed triangles. Unless that
    // is compensated for, the front would turn to +z and the two results below would swap. The
    // square is symmetric in x, so it still covers the same area.
    m->transform().localScale = {-1, 1, 1};
    EXPECT_NEAR(DistanceTo({0.3f, 0.2f, 0}, {0, 0, 1}), 5, 1e-4f);
    EXPECT_EQ(DistanceTo({0.3f, 0.2f, 10}, {0, 0, -1}), -1);
}

TEST_F(ColliderTest, ConvexMeshOnABodyFallsAndRestsLikeABox) {
    Floor();
    auto* m = Object("Crate", {0, 3, 0})->AddComponent<MeshCollider>();
    std::vector<Vector3> corners;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                corners.push_back({x, y, z});
    // The triangle list is empty on purpose: a convex shape needs just the corner points.
    m->SetMesh(corners, {});
    m->convex = true;
    Body(m);
    Step(150);
    // Half of the unit cube's height, so the hull rests on its face as a box collider would.
    EXPECT_NEAR(m->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, BadShapeValuesAreLoggedOnceAndMadeSafe) {
    ScopedLogCapture cap;
    SphereCollider* negative = Sphere("Negative", {0, 0, 5}, -1);
    // Placed beyond the negative sphere, which spans z = 4 to 6, so a ray starting at z = 10 tests
    // this box alone.
    BoxCollider* broken = Box("Broken", {0, 0, 20}, {NAN, 1, 1});
    auto* sideways = Object("Sideways", {0, 10, 5})->AddComponent<CapsuleCollider>();
    sideways->direction = 5;
    Object("Empty", {0, 30, 0})->AddComponent<MeshCollider>();
    // Seven indices hold one good triangle (0, 3, 2), one that refers to missing vertex 9, and a
    // leftover index. This one mesh therefore has to produce two separate warnings.
    MeshCollider* holey = Square({0, 3, 2, 0, 2, 9, 1});
    // Lifted well away from the sphere, which also sits at z = 5, so their rays do not interfere.
    holey->transform().localPosition = {0, 50, 5};
    // Several steps run so that a warning repeated on each step would push the counts below past
    // 1.
    Step(5);

    EXPECT_EQ(cap->Count("on 'Negative': its radius is negative"), 1u);
    EXPECT_NEAR(DistanceTo({0, 0, 0}, {0, 0, 1}), 4, 1e-3f); // radius 1 is used
    EXPECT_EQ(cap->Count("on 'Broken': its size is not a number"), 1u);
    EXPECT_EQ(DistanceTo({0, 0, 10}, {0, 0, 1}), -1); // left out, so the ray misses it
    EXPECT_EQ(cap->Count("on 'Sideways': its direction 5"), 1u);
    // Upright, the capsule's top is at 10 + 1 = 11, so the ray travels 9. Lying on its side it
    // would reach just 10.5 and the distance would be 9.5.
    EXPECT_NEAR(DistanceTo({0, 20, 5}, {0, -1, 0}), 9, 1e-3f); // upright, as direction 1
    EXPECT_EQ(cap->Count("on 'Empty': it has no mesh"), 1u);
    EXPECT_EQ(cap->Count("on 'Square': some triangles index past its 4 vertices"), 1u);
    EXPECT_EQ(cap->Count("on 'Square': its triangle list holds 7 indices"), 1u);
    EXPECT_NEAR(DistanceTo({-0.5f, 50.5f, 0}, {0, 0, 1}), 5, 1e-3f); // the good triangle still counts
    // This point lies in the lower right half, whose triangle was dropped for its bad index.
    EXPECT_EQ(DistanceTo({0.5f, 49.5f, 0}, {0, 0, 1}), -1);

    // A fixed value is picked up without re-adding the collider.
    broken->size = {1, 1, 1};
    // The box's near face is at 20 - 0.5 = 19.5, which is 9.5 from the ray's start.
    EXPECT_NEAR(DistanceTo({0, 0, 10}, {0, 0, 1}), 9.5f, 1e-3f);
    (void)negative;
}

TEST_F(ColliderTest, ConcaveMeshOnABodyUsesItsHullAndSaysSo) {
    ScopedLogCapture cap;
    MeshCollider* m = Square();
    // Kinematic keeps the square at z = 5, so the ray distance below stays predictable.
    Body(m)->isKinematic = true;
    Step();
    EXPECT_EQ(cap->Count("its convex hull is used"), 1u);
    // The same ray misses the static square from behind; here it hits, which shows that the hull
    // has replaced the one-sided triangles.
    EXPECT_NEAR(DistanceTo({0.3f, 0.2f, 10}, {0, 0, -1}), 5, 0.01f); // a hull has no back face
}

TEST_F(ColliderTest, RemovingTheRigidbodyLeavesItsColliderStaticWhereItLies) {
    BoxCollider* floor = Floor();
    BoxCollider* piece = Box("Piece", {0, 2, 0});
    Rigidbody* rb = Body(piece);
    Log(piece);
    Step(100);
    const Vector3 restedAt = piece->transform().Position();
    ASSERT_NEAR(restedAt.y, 0.5f, 0.02f);
    // Discards the events of the landing, so the later check sees just what removing the body
    // causes.
    Take();

    world.DestroyImmediate(rb); // as a shard stops taking part in physics after a while
    Step();
    EXPECT_EQ(piece->attachedRigidbody(), nullptr);
    // The contact ends although neither box has moved, so the exit event must come from the loss
    // of the body and not from separation.
    EXPECT_EQ(TakeChanges(), Lines{"Piece.OnCollisionExit(Floor)"}); // scenery does not touch scenery
    Step(20);
    EXPECT_EQ(piece->transform().Position(), restedAt);
    EXPECT_NEAR(DistanceTo({0, 5, 0}, {0, -1, 0}), 5 - (restedAt.y + 0.5f), 1e-3f);

    // And something dropped on it lands on it.
    Rigidbody* ball = Body(Sphere("Ball", {0, 3, 0}));
    Step(100);
    // The box's top is 0.5 above its centre and the ball's centre another 0.5 above that, hence
    // 1.0.
    EXPECT_NEAR(ball->transform().Position().y, restedAt.y + 1.0f, 0.03f);
    (void)floor;
}

TEST_F(ColliderTest, AddingARigidbodyLaterTakesOverTheCollidersBelowIt) {
    Floor();
    GameObject* crate = Object("Crate", {0, 3, 0});
    crate->AddComponent<BoxCollider>();
    GameObject* handle = world.CreateGameObject("Handle", &crate->transform());
    // The handle is 0.5 tall, so it spans 0.5 to 1.0 above the crate's centre and sits on its top
    // face, clear of the floor.
    handle->transform().localPosition = {0, 0.75f, 0};
    auto* handleBox = handle->AddComponent<BoxCollider>();
    handleBox->size = {0.5f, 0.5f, 0.5f};
    Step(10);
    EXPECT_EQ(crate->transform().Position().y, 3); // scenery so far

    auto* rb = crate->AddComponent<Rigidbody>();
    // Checked before any step: the child collider must belong to the new body as soon as the
    // component is added.
    EXPECT_EQ(handleBox->attachedRigidbody(), rb);
    // Floor, crate and handle: changing owner must neither duplicate a collider nor lose one.
    EXPECT_EQ(physics().ColliderCount(), 3);
    Step(150);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
    // The handle is carried along with the crate, at 0.5 + 0.75 = 1.25.
    EXPECT_NEAR(handle->transform().Position().y, 1.25f, 0.02f);
}

TEST_F(ColliderTest, MovingSceneryByCodeWakesWhatRestsOnIt) {
    BoxCollider* tile = Box("Tile", {0, -0.5f, 0}, {3, 1, 3});
    Rigidbody* ball = Body(Sphere("Ball", {0, 0.5f, 0}));
    Step(20);
    // Sleep is forced and then confirmed after a step, so that moving the tile is what has to wake
    // the ball.
    ball->Sleep();
    Step();
    ASSERT_TRUE(ball->IsSleeping());
    tile->transform().localPosition = {0, -3, 0}; // the tile drops away
    Step(20);
    EXPECT_FALSE(ball->IsSleeping());
    // The tile's top is now at -2.5, so after 20 steps the ball is still falling and has had no
    // chance to doze off again.
    EXPECT_LT(ball->transform().Position().y, 0);
}

TEST_F(ColliderTest, SwitchingAFloorToATriggerLetsTheBodyFallThroughIt) {
    BoxCollider* floor = Floor();
    Rigidbody* ball = Body(Sphere("Ball", {0, 0.5f, 0}));
    Log(ball);
    Step(20);
    Take();
    floor->isTrigger = true;
    Step(60);
    // The order matters: the solid contact must end before the trigger overlap begins, and the
    // overlap ends once the ball has dropped out below.
    EXPECT_EQ(TakeChanges(), (Lines{"Ball.OnCollisionExit(Floor)", "Ball.OnTriggerEnter(Floor)",
                                    "Ball.OnTriggerExit(Floor)"}));
    EXPECT_LT(ball->transform().Position().y, -2);
}

TEST_F(ColliderTest, BouncinessMakesABallBounce) {
    for (float bounciness : {0.0f, 0.9f}) {
        SCOPED_TRACE(bounciness);
        BoxCollider* floor = Floor();
        SphereCollider* s = Sphere("Ball", {0, 3, 0});
        s->material.bounciness = bounciness;
        s->material.bounceCombine = PhysicMaterialCombine::Maximum; // the floor's 0 does not water it down
        Body(s);
        Step(40); // lands after about 0.7 s
        // Measuring starts after the landing, since the drop height of 3 would otherwise count as
        // the highest point. A bounce keeps about 0.9² = 0.81 of the 2.5 m fall, so the centre
        // peaks near 2.5; without bounce it stays near 0.5.
        float highest = 0;
        for (int i = 0; i < 60; ++i) {
            Step();
            highest = std::max(highest, s->transform().Position().y);
        }
        if (bounciness > 0)
            EXPECT_GT(highest, 1.8f);
        else
            EXPECT_LT(highest, 0.6f);
        world.DestroyImmediate(s->gameObject());
        world.DestroyImmediate(floor->gameObject());
    }
}

TEST_F(ColliderTest, FrictionDecidesHowFarASlidingBoxGoes) {
    for (float friction : {0.0f, 0.6f}) {
        SCOPED_TRACE(friction);
        BoxCollider* floor = Floor();
        BoxCollider* crate = Box("Crate", {0, 0.5f, 0});
        crate->material.dynamicFriction = friction;
        crate->material.frictionCombine = PhysicMaterialCombine::Minimum; // ice wins over the floor
        Rigidbody* rb = Body(crate);
        rb->SetVelocity({3, 0, 0});
        // A step lasts 0.02 s, so this is one second, about twice the time that friction 0.6 needs
        // to stop the crate.
        Step(50);
        if (friction == 0)
            EXPECT_NEAR(rb->velocity().x, 3, 0.05f);
        else
            EXPECT_LT(rb->velocity().x, 0.1f); // 0.6 × g slows 3 m/s to a stop in half a second
        world.DestroyImmediate(crate->gameObject());
        world.DestroyImmediate(floor->gameObject());
    }
}

TEST_F(ColliderTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
    for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
        SCOPED_TRACE(static_cast<int>(mode));
        BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 0.1f});
        // 1.2 m per step from z 0.5: the steps land at 4.1 and 5.3, never overlapping the wall.
        Rigidbody* ball = Body(Sphere("Ball", {0, 0, 0.5f}, 0.2f));
        // Without gravity the ball flies straight along z, so the step positions worked out above
        // hold.
        ball->useGravity = false;
        ball->collisionDetectionMode = mode;
        ball->SetVelocity({0, 0, 60});
        Step(10);
        // The wall's centre is at z = 5. A discrete ball is far beyond it after ten steps, while a
        // continuous one must still be on the near side.
        const bool passed = ball->transform().Position().z > 5;
        EXPECT_EQ(passed, mode == CollisionDetectionMode::Discrete);
        world.DestroyImmediate(ball->gameObject());
        world.DestroyImmediate(wall->gameObject());
    }
}

} // namespace
