// The baked surface and the queries on it: what is walkable, islands, nearest points, paths around
// walls, straight-line walkability, and bakes with nothing to walk on.
#include <cmath>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/MeshRenderer.h"
#include "tests/navigation/NavFixture.h"

using namespace NavTest;

namespace {

// Builds small scenes, bakes them into a walkable surface and compares the answers of its queries
// with positions worked out by hand from the boxes' sizes. Objects have to stand and be marked
// before the bake, because the queries read the baked result and not the scene. Some checks go to
// the surface data directly, through polygon indices and heights, others through the NavMesh
// queries, which write into a hit or path passed by the caller. The later tests cover bakes that
// fail, bakes started by a component and bakes asked for during a scene load. Expected values
// carry tolerances, since the surface is made of voxels and its edges fall only near the exact
// figures.
float PathLength(const NavMeshPath& p) {
    float d = 0;
    for (size_t i = 1; i < p.corners.size(); ++i)
        d += DistXZ(p.corners[i - 1], p.corners[i]);
    return d;
}

class SurfaceTest : public NavFixture {};

// The positions here follow from an agent radius of 0.5 m: the wall's face is at x = 0.2, so
// ground is lost out to x = 0.7 on both sides of it.
TEST_F(SurfaceTest, FloorIsWalkableUpToTheAgentRadiusFromItsEdgesAndWalls) {
    Floor();
    WallWithGap();
    ASSERT_TRUE(Bake());
    // The wall runs from z = -10 to 6. Widened, it takes floor from the border at about z = -9.33
    // to 6.5, which is the 15.8 m used below, and 0.4 + 2 x 0.5 = 1.4 m across. The expected area
    // is then about 348.6 - 22.1 = 326.4 square metres, and the tolerance of 8 takes up the voxel
    // steps along the edges.
    const NavMeshData& s = surface();
    EXPECT_EQ(s.IslandCount(), 1); // the gap joins the two halves
    // The floor less a border of the radius and one voxel (the drop at its edge is a ledge), less the
    // wall's footprint widened by the radius (1.4 m x 15.8 m).
    EXPECT_NEAR(s.TotalArea(), 18.67f * 18.67f - 1.4f * 15.8f, 8.0f);

    struct Case {
        Vector3 at;
        bool walkable;
    } cases[] = {
        {{-5, 0, 0}, true},    {{5, 0, 0}, true},      {{0, 0, 8}, true}, // in the gap
        {{0, 0, 0}, false},    {{0.6f, 0, 0}, false},  // on the wall, within the radius of it
        {{9.8f, 0, 0}, false}, {{0, 0, -9.8f}, false}, // within the radius of the floor's edge
        {{5, 3, 0}, true},                             // above the floor, within the agent's height
    };
    for (const Case& c : cases) {
        // Locate gives a negative index where it finds no polygon, so the index is tested before
        // HeightAt may use it.
        int poly = s.Locate(c.at);
        // The height has to be near 0 as well, so a polygon found at some other level, such as the
        // top of a box, does not pass for the floor.
        bool inside = poly >= 0 && std::fabs(s.HeightAt(poly, c.at.x, c.at.z)) < 0.15f;
        // The raised point asks only whether a polygon is found below it; the height test is
        // dropped for it.
        if (c.at.y > 1) inside = poly >= 0;
        EXPECT_EQ(inside, c.walkable) << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

TEST_F(SurfaceTest, AWallWithoutAGapSplitsTheFloorIntoTwoIslands) {
    Floor();
    // At 20 m the wall is as long as the floor is deep, from z = -10 to 10, so no way round is
    // left at either end.
    Box("Wall", {0, 1, 0}, {0.4f, 2, 20}, NavMeshArea::Obstacle);
    ASSERT_TRUE(Bake());
    const NavMeshData& s = surface();
    EXPECT_EQ(s.IslandCount(), 2);
    int left = s.Locate({-5, 0, 0}), right = s.Locate({5, 0, 0});
    // Both indices must be valid before PolyAt uses them, hence assertions that end the test
    // rather than expectations.
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    // The two island numbers are compared with each other and not with fixed values, so the test
    // does not depend on the order in which islands are numbered.
    EXPECT_NE(s.PolyAt(left).island, s.PolyAt(right).island);
}

TEST_F(SurfaceTest, NearestPointIsOnTheSurfaceAndWithinTheSearchDistance) {
    Floor();
    WallWithGap();
    ASSERT_TRUE(Bake());
    NavMeshHit hit;
    // Beyond the floor's edge at x = 10: the nearest point is at the eroded edge, x ≈ 9.4.
    ASSERT_TRUE(NavMesh::SamplePosition({12, 0, 1}, hit, 5));
    EXPECT_NEAR(hit.position.x, 9.4f, 0.2f);
    EXPECT_NEAR(hit.position.z, 1, 0.05f);
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.distance, 2.6f, 0.2f);
    // The surface is about 2.6 m away, so the same query that succeeded with a limit of 5 must
    // fail with a limit of 2.
    EXPECT_FALSE(NavMesh::SamplePosition({12, 0, 1}, hit, 2)) << "the search distance is a limit";
    // Above the floor: straight down.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1.2f, 4}, hit, 5));
    EXPECT_NEAR(hit.position.x, 3, 1e-3f);
    EXPECT_NEAR(hit.position.z, 4, 1e-3f);
    // The distance includes height: the point is straight above the surface, so all of the 1.2 m
    // is vertical.
    EXPECT_NEAR(hit.distance, 1.2f, 0.15f);
    // On the wall: off to one side of it, the radius away from the wall's face.
    ASSERT_TRUE(NavMesh::SamplePosition({0.1f, 0, -3}, hit, 5));
    // The absolute value accepts either side of the wall, since the point is only 0.1 m off its
    // middle. The figure is half the thickness plus the radius, 0.2 + 0.5.
    EXPECT_NEAR(std::fabs(hit.position.x), 0.7f, 0.2f);
}

TEST_F(SurfaceTest, PathGoesAroundTheWallThroughTheGapAndIsShort) {
    Floor();
    WallWithGap();
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    Vector3 from{-5, 0, 0}, to{5, 0, 0};
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The wall stands on the straight line between the ends, so two corners would mean a path
    // through it.
    ASSERT_GE(path.corners.size(), 3u);
    // The ends are compared without height, because the path's corners may take their y from the
    // surface.
    EXPECT_NEAR(DistXZ(path.corners.front(), from), 0, 1e-3f);
    EXPECT_NEAR(DistXZ(path.corners.back(), to), 0, 1e-3f);
    // It turns round the wall's end (x within a metre of the wall, z ≈ 6.5) and nowhere else.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        EXPECT_LT(std::fabs(path.corners[i].x), 1.0f) << "corner " << i;
        EXPECT_NEAR(path.corners[i].z, 6.5f, 0.4f) << "corner " << i;
    }
    // Every leg stays on the surface, and it is taut: cutting out any corner leaves the surface.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        NavMeshHit hit;
        // Raycast answers true when something stops the line. False therefore means a clear leg,
        // and true for the line that skips a corner means that the corner is needed.
        EXPECT_FALSE(NavMesh::Raycast(path.corners[i - 1], path.corners[i], hit)) << "leg " << i;
        // The last corner has no successor to cut across to, so it is left out of the shortcut
        // check.
        if (i + 1 < path.corners.size()) {
            EXPECT_TRUE(NavMesh::Raycast(path.corners[i - 1], path.corners[i + 1], hit)) << "corner " << i;
        }
    }
    // The lower bound is twice the straight line from an end to the wall's near corner, 2 x
    // hypot(4.3, 6.3) = about 15.3 m, without the stretch across the wall's end. The upper bound
    // is a detour by way of (0, 7), about 17.2 m.
    EXPECT_GT(PathLength(path), 2 * std::hypot(5.0f - 0.7f, 6.3f));
    EXPECT_LT(PathLength(path), 2 * std::hypot(5.0f, 7.0f));
}

TEST_F(SurfaceTest, PathOnOneOpenFloorIsAStraightLine) {
    Floor();
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, -8}, {8, 0, 7}, path));
    // Just the two ends may remain: borders between polygons crossed on the way must not leave
    // corners in the path.
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(SurfaceTest, RaycastStopsAtTheWallAndPassesThroughTheGap) {
    Floor();
    WallWithGap();
    ASSERT_TRUE(Bake());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -0.7f, 0.2f);
    // The ray starts at x = -5 and stops at the widened wall, x = -0.7, which makes 4.3 m.
    EXPECT_NEAR(hit.distance, 4.3f, 0.2f);
    EXPECT_FALSE(NavMesh::Raycast({-5, 0, 8}, {5, 0, 8.5f}, hit));
    // A ray that nothing stops still fills in the hit, with its own end point as the position.
    EXPECT_NEAR(hit.position.x, 5, 1e-3f);
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {-5, 0, 15}, hit)) << "out over the floor's edge";
    EXPECT_NEAR(hit.position.z, 9.4f, 0.2f);
}

TEST_F(SurfaceTest, UnreachableEndGivesAPartialPathToTheNearestReachablePoint) {
    Floor();
    Box("Wall", {0, 1, 0}, {0.4f, 2, 20}, NavMeshArea::Obstacle);
    ASSERT_TRUE(Bake());
    NavMeshPath path;
    // A partial path still counts as found, so the return value alone does not tell whether the
    // end can be reached; the status does.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 3}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    // The path ends at the point of the start's island nearest the target: straight across the
    // wall at z = 3, not at the start's own z.
    EXPECT_NEAR(path.corners.back().x, -0.7f, 0.2f);
    EXPECT_NEAR(path.corners.back().z, 3, 0.1f);
}

TEST_F(SurfaceTest, RampAndRaisedFloorGiveHeightsOnTheSurface) {
    Floor();
    // A 20 cm platform (below the climb) and a ramp rising 1 m over about 5.7 m.
    Box("Step", {-5, 0.1f, 0}, {4, 0.2f, 4});
    // The ramp is centred at floor level, so its lower half lies under the floor and its upper end
    // rises to about 3 x sin(10°) = 0.52 m.
    GameObject* ramp = Box("Ramp", {5, 0, 0}, {6, 0.2f, 3});
    ramp->transform().localRotation = Quaternion::Euler(0, 0, 10);
    ASSERT_TRUE(Bake());
    const NavMeshData& s = surface();
    int step = s.Locate({-5, 0.2f, 0});
    ASSERT_GE(step, 0);
    EXPECT_NEAR(s.HeightAt(step, -5, 0), 0.2f, 0.12f);
    // Along the middle of the ramp's top face, wherever it stands clear of the floor.
    int checked = 0;
    for (float lx = -2.0f; lx <= 2.01f; lx += 0.5f) {
        // A local y of 0.1 is the upper face of the 0.2 m thick box. At lx = 2 it is about 2 x
        // 0.174 + 0.098 = 0.45 m high, while at lx = 0 it is under 0.15 and is skipped.
        Vector3 top = ramp->transform().TransformPoint({lx, 0.1f, 0});
        if (top.y < 0.15f) continue;
        int poly = s.Locate(top);
        ASSERT_GE(poly, 0) << lx;
        EXPECT_NEAR(s.HeightAt(poly, top.x, top.z), top.y, 0.12f) << lx;
        ++checked;
    }
    // Four samples, lx = 0.5 to 2, stand clear of the floor. Without this count the loop could
    // skip them all and still pass.
    EXPECT_GE(checked, 3);
}

TEST_F(SurfaceTest, BuiltInMeshesWithoutCollidersCountWhenMarked) {
    auto* plane = MeshRenderer::CreatePrimitive(world, PrimitiveType::Plane, "Ground");
    plane->gameObject()->AddComponent<NavMeshModifier>();
    auto* crate = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Crate");
    crate->transform().localScale = {2, 2, 2};
    // Scaled to 2 m and raised by 1 m, the crate stands on the ground and its top is at y = 2, the
    // two heights asked about below.
    crate->transform().localPosition = {0, 1, 0};
    crate->gameObject()->AddComponent<NavMeshModifier>()->area = NavMeshArea::Obstacle;
    ASSERT_TRUE(Bake());
    EXPECT_GE(surface().Locate({3, 0, 3}), 0);
    EXPECT_LT(surface().Locate({0, 0, 0}), 0) << "under the crate";
    EXPECT_LT(surface().Locate({0, 2, 0}), 0) << "the crate's top is an obstacle, not a floor";
}

TEST_F(SurfaceTest, UnmarkedMovingAndIgnoredThingsAreLeftOut) {
    Floor();
    GameObject* unmarked = world.CreateGameObject("Unmarked");
    unmarked->transform().localPosition = {3, 1, 0};
    unmarked->AddComponent<BoxCollider>()->size = {2, 2, 2};
    GameObject* trigger = Box("Trigger", {-3, 1, 0}, {2, 2, 2}, NavMeshArea::Obstacle);
    // The box is marked as an obstacle and covers the floor at x = -3, so being a trigger is all
    // that keeps it out of the bake.
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* ignored = Box("Door", {0, 1, 4}, {2, 2, 0.2f}, NavMeshArea::Ignore);
    Box("Leaf", {0, 1, 4}, {2, 2, 0.2f}, NavMeshArea::Obstacle)->transform().SetParent(&ignored->transform());
    // With the leaf's own obstacle marking switched off, the Ignore on its parent is the one still
    // enabled, and the leaf must not cut the floor either.
    ignored->transform().GetChild(0)->gameObject()->GetComponent<NavMeshModifier>()->SetEnabled(false);
    ASSERT_TRUE(Bake());
    for (Vector3 at : {Vector3{3, 0, 0}, Vector3{-3, 0, 0}, Vector3{0, 0, 4}})
        EXPECT_GE(surface().Locate(at), 0) << at.x << ", " << at.z;
}

TEST_F(SurfaceTest, BakeWithNothingToWalkOnLogsOneLineAndLeavesNoSurface) {
    struct Case {
        const char* name;
        std::function<void(NavScene&)> build;
        NavMeshBuildSettings settings;
    };
    NavMeshBuildSettings steep;
    // The limit of 20 degrees lies below the 30 degree tilt of the slope in the third case.
    steep.agentSlope = 20;
    const Case cases[] = {
        {"an empty scene", [](NavScene&) {}, {}},
        {"obstacles only",
         [](NavScene& f) {
             f.Box("Wall", {0, 1, 0}, {4, 2, 0.4f}, NavMeshArea::Obstacle);
         },
         {}},
        {"floor too steep",
         [](NavScene& f) {
             f.Box("Slope", {}, {10, 0.2f, 10})->transform().localRotation = Quaternion::Euler(30, 0, 0);
         },
         steep},
        {"floor smaller than the agent",
         [](NavScene& f) {
             // A border of 0.5 m on both sides needs more than 1 m of width, so a 0.6 m top has
             // nothing left to stand on.
             f.Box("Stool", {}, {0.6f, 0.2f, 0.6f});
         },
         {}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each row keeps objects and any warning already given in one case from
        // affecting the next.
        NavScene f;
        c.build(f);
        ScopedLogCapture cap;
        EXPECT_FALSE(f.Bake(c.settings)) << c.name;
        EXPECT_EQ(f.nav().Surface(), nullptr) << c.name;
        EXPECT_EQ(WarningsContaining(*cap, "NavMesh bake"), 1u) << c.name;
        // All lines are counted here, information included, so the bake may say nothing besides
        // its one warning.
        EXPECT_EQ(cap->Lines().size(), 1u) << c.name;
        // Agents on no surface stand still, saying so once.
        NavMeshAgent* a = f.Agent({1, 0, 1});
        EXPECT_FALSE(a->SetDestination({2, 0, 2}));
        // A second, different destination is refused as well but must not log again, which the
        // count of one below checks.
        EXPECT_FALSE(a->SetDestination({3, 0, 2}));
        f.Play(0.5);
        EXPECT_EQ(a->transform().Position(), (Vector3{1, 0, 1})) << c.name;
        EXPECT_EQ(WarningsContaining(*cap, "bake one first"), 1u) << c.name;
        EXPECT_EQ(cap->Lines().size(), 2u) << c.name;
    }
}

TEST_F(SurfaceTest, ABakeThatFailsReplacesAnEarlierSurface) {
    GameObject* floor = Floor();
    ASSERT_TRUE(Bake());
    // The only floor becomes an obstacle, so the second bake finds nothing to walk on.
    floor->GetComponent<NavMeshModifier>()->area = NavMeshArea::Obstacle;
    ScopedLogCapture cap;
    EXPECT_FALSE(Bake());
    EXPECT_EQ(nav().Surface(), nullptr) << "a stale surface would let agents walk a floor that is gone";
}

} // namespace

namespace {

TEST_F(SurfaceTest, QueriesWithPointsThatAreNotNumbersOrFarAwayAnswerSafely) {
    Floor();
    ASSERT_TRUE(Bake());
    const Vector3 bad[] = {{NAN, 0, 0}, {0, INFINITY, 0}, {1e30f, 0, -1e30f}};
    for (const Vector3& p : bad) {
        NavMeshPath path;
        NavMeshHit hit;
        // True for the third point alone: it is a valid number, though far outside the floor.
        bool far = std::isfinite(p.x) && std::isfinite(p.y);
        EXPECT_FALSE(NavMesh::CalculatePath(p, {1, 0, 1}, path)) << p.x;
        // A far but finite end still gives a path, a partial one towards it; an end that is not
        // finite gives none. A bad start is refused in both cases.
        EXPECT_EQ(NavMesh::CalculatePath({1, 0, 1}, p, path), far) << p.x;
        EXPECT_EQ(NavMesh::SamplePosition(p, hit, 10), false) << p.x;
        EXPECT_TRUE(NavMesh::Raycast({1, 0, 1}, p, hit)) << p.x;
        NavMesh::CalculatePath({1, 0, 1}, p, path);
        EXPECT_EQ(path.status, far ? NavMeshPathStatus::Partial : NavMeshPathStatus::Invalid) << p.x;
    }
}

} // namespace

namespace {

TEST_F(SurfaceTest, SurfaceComponentBakesItsChildrenOnlyWhenAsked) {
    GameObject* house = world.CreateGameObject("House");
    Floor()->transform().SetParent(&house->transform());
    GameObject* shed = Box("Shed", {30, -0.5f, 0}, {6, 1, 6}); // not under the house
    (void)shed;
    auto* surfaceOf = house->AddComponent<NavMeshSurface>();
    surfaceOf->settings.agentRadius = 0.25f;
    surfaceOf->childrenOnly = true;
    ASSERT_TRUE(surfaceOf->BuildNavMesh());
    EXPECT_EQ(nav().Settings().agentRadius, 0.25f);
    // With the default radius the surface ends near x = 9.4, so finding ground at 9.5 shows that
    // the component's own settings were used for the bake.
    EXPECT_GE(surface().Locate({9.5f, 0, 0}), 0) << "the smaller radius reaches nearer the edge";
    EXPECT_LT(surface().Locate({30, 0, 0}), 0);
    surfaceOf->childrenOnly = false;
    // The changed flag takes effect through a new build. The shed begins at x = 27, far from the
    // floor's edge at 10, so it adds a second island.
    ASSERT_TRUE(surfaceOf->BuildNavMesh());
    EXPECT_GE(surface().Locate({30, 0, 0}), 0);
    EXPECT_EQ(surface().IslandCount(), 2);
}

TEST_F(SurfaceTest, MeshColliderFloorIsWalkedOnItsUpperFace) {
    // Two triangles facing up (Cross(b - a, c - a) points to +y), 12 x 12 m, and a wall mesh on it.
    GameObject* go = world.CreateGameObject("MeshFloor");
    auto* mesh = go->AddComponent<MeshCollider>();
    // For the first triangle, b - a = (0, 0, 12) and c - a = (12, 0, 12), whose cross product is
    // (0, 144, 0). Reversing the order of the indices would turn the face downwards.
    mesh->SetMesh({{-6, 0, -6}, {-6, 0, 6}, {6, 0, 6}, {6, 0, -6}}, {0, 1, 2, 0, 2, 3});
    go->AddComponent<NavMeshModifier>();
    ASSERT_TRUE(Bake());
    EXPECT_NEAR(surface().TotalArea(), (12 - 2 * 0.67f) * (12 - 2 * 0.67f), 6.0f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -4}, {4, 0, 4}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The route runs along the diagonal shared by the two triangles, and that edge must not add a
    // corner.
    EXPECT_EQ(path.corners.size(), 2u);
}

} // namespace

namespace {

TEST(SurfaceLoadTest, ASceneLoadedInTheBackgroundGetsTheSurfaceItsBuilderAskedFor) {
    for (bool background : {false, true}) {
        NavScene scene;
        World& world = scene.world;
        world.RegisterScene("Menu", [](World& w) { w.CreateGameObject("Menu"); });
        NavMeshAgent* agent = nullptr;
        // The builder captures the scene and the agent by reference and runs while the scene
        // loads, so both are declared outside it.
        world.RegisterScene("House", [&](World& w) {
            GameObject* root = w.CreateGameObject("House");
            root->AddComponent<NavMeshSurface>();
            scene.Floor(); // a root of its own, after the surface's
            agent = scene.Agent({-5, 0, 0});
            // The destination is set before the bake is asked for, yet the test expects no log
            // line and an agent that walks: the request has to hold until the surface is there.
            agent->SetDestination({5, 0, 0});
            root->GetComponent<NavMeshSurface>()->BuildNavMesh();
        });
        world.LoadScene("Menu");
        world.Frame(kFrame);
        ScopedLogCapture cap;
        if (background) {
            auto op = world.LoadSceneAsync("House");
            // Loading in the background takes frames to finish, so the world is stepped until the
            // operation is done, for at most one second.
            scene.PlayUntil(1, [&] { return op->isDone; });
        } else {
            world.LoadScene("House");
        }
        scene.Play(0.5);
        ASSERT_NE(scene.nav().Surface(), nullptr) << background;
        EXPECT_GE(scene.surface().Locate({0, 0, 0}), 0) << background;
        EXPECT_TRUE(cap->Lines().empty()) << background;
        // The agent started at x = -5, so it must have covered more than half a metre within the
        // half second.
        EXPECT_GT(agent->transform().Position().x, -4.5f) << background;
    }
}

} // namespace
