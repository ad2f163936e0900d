// Ray casts and overlap spheres.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/physics/PhysicsFixture.h"

using namespace PhysicsTest;

namespace {

// Checks ray casts and overlap spheres against small scenes whose answers can be worked out by
// hand. Each test places colliders with the base fixture's builders, then calls the Physics
// functions directly and compares the colliders, distances and normals they report. No test here
// steps the world, so the queries must answer from the objects' present positions, sizes and
// flags. The fixture is built anew for each test, with its own world and an engine reset, so
// scenes don't leak from one test into the next.
class QueryTest : public PhysicsFixture {
protected:
    // Two boxes on the +z axis: the near one's face is at z = 4.5, the far one's at z = 9.5.
    void TwoBoxesAhead() {
        nearBox = Box("Near", {0, 0, 5});
        farBox = Box("Far", {0, 0, 10});
    }
    // Sorting makes the comparison independent of the order in which an overlap query returns its
    // colliders. Each pointer is dereferenced, so the list must hold no null.
    std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->Name());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Both stay null until TwoBoxesAhead runs, so a test that compares against them must call it
    // first.
    BoxCollider* nearBox = nullptr;
    BoxCollider* farBox = nullptr;
};

TEST_F(QueryTest, RayHitsTheNearestColliderAndMissesWhenPointingAway) {
    TwoBoxesAhead();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_FALSE(hit.rigidbody);
    // With no body on the box, the hit's object is the collider's own.
    // RayOnABodysPartReportsThePartAndItsBody covers the other case.
    EXPECT_EQ(hit.gameObject(), nearBox->gameObject());

    // The same hit is passed in again while it still holds the near box, so the next check proves
    // that a miss clears the old result.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
    // Only the direction counts, not its length.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 40}, hit));
    // If the length 40 leaked into the result, the distance would come out as 4.5 / 40 = 0.1125.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(QueryTest, RayStopsAtItsMaximumDistance) {
    TwoBoxesAhead();
    RaycastHit hit;
    // The limits lie 0.1 either side of the near face at 4.5. Measuring to the box's centre at z =
    // 5 instead would make both casts miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, hit));
    // Zero is a real limit that reaches nothing; it must not be taken to mean "unlimited".
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0.0f, hit));
}

struct TriggerCase {
    QueryTriggerInteraction mode;
    // The rows with an explicit mode set this to the opposite of what they ask for, which shows
    // that the mode overrides the global setting. Only the UseGlobal rows follow it.
    bool globalHitsTriggers;
    const char* expected;
};

TEST_F(QueryTest, RayHitsOrIgnoresTriggersAsAsked) {
    TwoBoxesAhead();
    Box("Zone", {0, 0, 3})->isTrigger = true; // face at z = 2.5
    const TriggerCase cases[] = {
        {QueryTriggerInteraction::Collide, false, "Zone"},
        {QueryTriggerInteraction::Ignore, true, "Near"},
        {QueryTriggerInteraction::UseGlobal, true, "Zone"},
        {QueryTriggerInteraction::UseGlobal, false, "Near"},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.expected);
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Physics::kAllLayers, c.mode));
        // The zone's face at 2.5 comes before the near box's at 4.5, so "Zone" means triggers were
        // hit and "Near" means the ray went through the trigger.
        EXPECT_EQ(hit.collider->Name(), c.expected);
    }
}

TEST_F(QueryTest, RayLayerMaskSkipsOtherLayers) {
    TwoBoxesAhead();
    // The layer changes after the collider was added, so the queries must use the object's current
    // layer.
    nearBox->gameObject()->layer = 8;
    RaycastHit hit;
    // The mask holds one bit per layer. ~(1 << 8) clears only bit 8, so the near box is skipped
    // and the ray carries on to the far one.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, ~(1 << 8)));
    EXPECT_EQ(hit.collider.Get(), farBox);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1 << 8));
    EXPECT_EQ(hit.collider.Get(), nearBox);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1 << 3));
}

// The chaser's eye sits inside its own capsule; its sight ray must still reach the player.
TEST_F(QueryTest, RayStartingInsideAColliderPassesThroughIt) {
    TwoBoxesAhead();
    auto* body = Object("Chaser", {0, 0, 0})->AddComponent<CapsuleCollider>();
    // The origin is 0.2 from this centre and the radius is 0.4, so the ray starts inside this
    // sphere too. Its way out at z = 0.6 must not count as a hit.
    Sphere("Head", {0, 0, 0.2f}, 0.4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), nearBox);
    EXPECT_NE(hit.collider.Get(), body);
}

// A ray crosses both the front and the back surface of each shape, yet each collider may appear
// only once, at its entry point.
TEST_F(QueryTest, RaycastAllReturnsEachColliderOnceNearestFirst) {
    TwoBoxesAhead();
    Sphere("Ball", {0, 0, 2}, 0.5f);
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "Ball");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider.Get(), nearBox);
    EXPECT_EQ(hits[2].collider.Get(), farBox);
    // The ball's front is at 2 - 0.5 = 1.5, beyond the limit of 1, so even the nearest collider is
    // left out.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 1.0f).empty());
}

TEST_F(QueryTest, RayOnABodysPartReportsThePartAndItsBody) {
    GameObject* crate = Object("Crate", {0, 0, 5});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* lid = world.CreateGameObject("Lid", &crate->transform());
    // Local to the crate, so the lid's centre is at (0, 1, 5) in the world. The ray at y = 1 runs
    // through that centre, and the later one at y = 0 through the crate's.
    lid->transform().localPosition = {0, 1, 0};
    auto* lidBox = lid->AddComponent<BoxCollider>();
    crate->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), lidBox);
    // The lid has no Rigidbody of its own; the one reported belongs to its parent.
    EXPECT_EQ(hit.rigidbody.Get(), rb);
    EXPECT_EQ(hit.gameObject(), crate); // the object that owns the body is what was hit
    EXPECT_EQ(hit.transform(), &crate->transform());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider.Get(), crate->GetComponent<BoxCollider>());
}

TEST_F(QueryTest, QueriesSeeObjectsWhereCodeJustPutThem) {
    BoxCollider* box = Box("Box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform().localPosition = {0, 0, 8}; // moved, no step in between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Centre 8 minus half the depth of 1 gives 7.5. The depth of 3 set below brings the face to 8
    // - 1.5 = 6.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    box->size = {1, 1, 3}; // a designer edit counts too
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Switched back on first, so that the next miss can only come from the inactive object.
    box->SetEnabled(true);
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// One row of the overlap table. Its make function builds the object and returns the collider the
// probe is judged by. It takes the test as an argument because the table's functions capture no
// fixture.
struct OverlapCase {
    const char* name;
    std::function<Collider*(QueryTest&, const Vector3& at)> make; // `at` is the centre of a radius-1 probe
    bool touches;
};

// Each row stands in its own patch of space, far from the others, with a probe of radius 1 at its
// centre. Rows come in pairs just inside and just outside, and some sit where their bounding boxes
// overlap the probe although their shapes do not.
TEST_F(QueryTest, OverlapSphereFindsExactlyTheCollidersItTouches) {
    auto box = [](float x, float y, Vector3 size = {1, 1, 1}, float yaw = 0) {
        // Captured by value: the returned function runs after this call has ended, when references
        // to the parameters would dangle.
        return [=](QueryTest& t, const Vector3& at) -> Collider* {
            BoxCollider* b = t.Box("Box", at + Vector3{x, y, 0}, size);
            b->transform().localRotation = Quaternion::Euler(0, yaw, 0);
            return b;
        };
    };
    auto sphere = [](float x, float r) {
        return [=](QueryTest& t, const Vector3& at) -> Collider* {
            return t.Sphere("Sphere", at + Vector3{x, 0, 0}, r);
        };
    };
    const float d = std::sqrt(0.5f); // a unit box turned 45 degrees reaches this far along x
    // Worked distances to a probe of radius 1: a unit box at x = 1.49 has its face at 0.99, at
    // 1.51 it is at 1.01. A box at (1.25, 1.25) has its corner at (0.75, 0.75), which is 1.06
    // away, although each coordinate alone is within reach. The turned boxes add d, so their
    // nearest edges lie at 0.99 and 1.02.
    const OverlapCase cases[] = {
        {"box face 0.01 inside", box(1.49f, 0), true},
        {"box face 0.01 outside", box(1.51f, 0), false},
        {"box corner just inside", box(1.2f, 1.2f), true},                // corner at distance 0.99
        {"box corner outside, bounds overlap", box(1.25f, 1.25f), false}, // corner at 1.06
        {"turned box edge inside", box(0.99f + d, 0, {1, 1, 1}, 45), true},
        {"turned box edge outside, bounds overlap", box(1.02f + d, 0, {1, 1, 1}, 45), false},
        {"sphere just inside", sphere(1.49f, 0.5f), true},
        {"sphere just outside", sphere(1.51f, 0.5f), false},
        {"probe inside a big box", box(0, 0, {10, 10, 10}), true},
        {"small sphere inside the probe", sphere(0.2f, 0.1f), true},
        {"trigger counts by default",
         [](QueryTest& t, const Vector3& at) -> Collider* {
             BoxCollider* b = t.Box("Trigger", at + Vector3{1.4f, 0, 0});
             b->isTrigger = true;
             return b;
         },
         true},
        {"a body's part",
         [](QueryTest& t, const Vector3& at) -> Collider* {
             GameObject* owner = t.Object("Owner", at + Vector3{0, 5, 0});
             owner->AddComponent<Rigidbody>()->isKinematic = true;
             GameObject* part = t.world.CreateGameObject("Part", &owner->transform());
             // The owner is 5 above the probe, so -5 brings the part back to its height, at x =
             // 1.45. The part must be found through its own world position, not its body's.
             part->transform().localPosition = {1.45f, -5, 0};
             owner->AddComponent<SphereCollider>(); // the body's own collider, far above the probe
             return part->AddComponent<BoxCollider>();
         },
         true},
    };
    // The case pointer refers into the table above, which must outlive the rows.
    struct Row {
        const OverlapCase* c;
        Vector3 at;
        Collider* collider;
    };
    std::vector<Row> rows;
    // All rows are built before the first probe, so each probe also shows that the other rows'
    // colliders stay out. The spacing of 100 is far more than the widest box, which is 10.
    for (size_t i = 0; i < std::size(cases); ++i) {
        Vector3 at{100.0f * float(i), 0, 0};
        rows.push_back({&cases[i], at, cases[i].make(*this, at)});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.c->name);
        std::vector<Collider*> found = Physics::OverlapSphere(r.at, 1);
        // Comparing whole lists also fails on an extra collider or on the same one reported twice.
        if (r.c->touches)
            EXPECT_EQ(found, std::vector<Collider*>{r.collider});
        else
            EXPECT_EQ(found, std::vector<Collider*>{});
    }
}

TEST_F(QueryTest, OverlapSphereFiltersTriggersAndLayers) {
    BoxCollider* wall = Box("Wall", {1, 0, 0});
    BoxCollider* zone = Box("Zone", {-1, 0, 0});
    zone->isTrigger = true;
    // The centre is 1 above the probe's, and the radius of 0.3 brings the surface down to 0.7,
    // inside the probe.
    Sphere("Player", {0, 1, 0}, 0.3f)->gameObject()->layer = 9;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (Lines{"Player", "Wall", "Zone"}));
    EXPECT_EQ(
        Names(Physics::OverlapSphere({0, 0, 0}, 1, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
        (Lines{"Player", "Wall"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, 1 << 9)), Lines{"Player"});
    (void)wall;
}

TEST_F(QueryTest, OverlapSphereNonAllocRefillsTheCallersBuffer) {
    Box("A", {0.5f, 0, 0});
    Box("B", {-0.5f, 0, 0});
    std::vector<Collider*> buffer;
    buffer.reserve(1000);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer), 2);
    // Nothing is near x = 50, so the two entries from the call before must be cleared, not left
    // behind the count of 0. The capacity must survive, so that a reused buffer needs no new
    // allocation.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 0, 0}, 1, buffer), 0);
    EXPECT_TRUE(buffer.empty());
    EXPECT_GE(buffer.capacity(), 1000u);
}

TEST_F(QueryTest, BadQueryInputIsLoggedOnceAndFindsNothing) {
    TwoBoxesAhead();
    ScopedLogCapture cap;
    RaycastHit hit;
    // Repeating the bad calls tells "logged once" from "logged on each call", which would count 3
    // or more.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f, hit));
        // The centre lies inside the near box, so an empty result comes from the bad radius and
        // not from a lack of targets.
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1).empty());
        EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, NAN).empty());
    }
    EXPECT_EQ(cap->Count("not a number; nothing is hit"), 1u);
    EXPECT_EQ(cap->Count("direction is zero"), 1u);
    EXPECT_EQ(cap->Count("maxDistance"), 1u);
    // A negative and a NaN radius share this one message, so six bad calls still count as 1.
    EXPECT_EQ(cap->Count("overlap sphere"), 1u);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)); // good input still works
}

} // namespace
