// The navigation agent: reaching a destination round a wall, stopping, stop / resume, destinations off
// the surface, disabling, turning, warping, and the surface height under it.
#include <cmath>
#include <vector>

#include "tests/navigation/NavFixture.h"

using namespace NavTest;

namespace {

// Each test starts on a floor split at x = 0 by a wall whose gap lies at the +z side, so an agent
// going from x = -5 to x = 5 has to take the detour.
class AgentTest : public NavFixture {
protected:
    void SetUp() override {
        Floor();
        WallWithGap();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // surface.
        ASSERT_TRUE(Bake());
    }
};

TEST_F(AgentTest, ReachesADestinationRoundAWallAndStopsWithinItsStoppingDistance) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->speed = 4;
    agent->stoppingDistance = 1;
    const Vector3 target{5, 0, 0};
    ASSERT_TRUE(agent->SetDestination(target));
    // SetDestination only takes the request. The way is planned in a later frame, and until then
    // the path counts as pending.
    EXPECT_TRUE(agent->pathPending());

    std::vector<float> remaining;
    bool crossedThroughWall = false;
    Vector3 last = agent->transform().Position();
    bool arrived = PlayUntil(15, [&] {
        Vector3 p = agent->transform().Position();
        // A change of sign in x between two frames is a crossing of the wall's line; below z = 6
        // there is no gap, so that would be a walk through the wall.
        if ((last.x < 0) != (p.x < 0) && p.z < 6) crossedThroughWall = true;
        EXPECT_NEAR(p.y, 0, 0.05f) << "kept on the floor";
        last = p;
        remaining.push_back(agent->remainingDistance());
        // Both halves are needed: the agent also has zero velocity before its first step, and it
        // passes into the stopping distance while still moving.
        return agent->velocity().SqrMagnitude() == 0 && agent->remainingDistance() <= agent->stoppingDistance;
    });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(crossedThroughWall);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    float d = DistXZ(agent->transform().Position(), target);
    EXPECT_LE(d, 1.0f + 1e-3f);
    EXPECT_GT(d, 0.9f) << "it stops at its stopping distance, not on the spot";
    // Remaining distance falls (never rises by more than rounding) from the whole way round to the stop.
    ASSERT_GT(remaining.size(), 10u);
    // The straight line is 10 long. By way of a point at z = 6 on the wall's line it is 2 × √(25 +
    // 36) ≈ 15.6, so more than 15 shows that the distance is measured along the path.
    EXPECT_GT(remaining.front(), 15.0f);
    for (size_t i = 1; i < remaining.size(); ++i)
        EXPECT_LE(remaining[i], remaining[i - 1] + 1e-4f) << "frame " << i;
    EXPECT_LE(remaining.back(), 1.0f);
    // And it stays there.
    Vector3 stood = agent->transform().Position();
    Play(1);
    EXPECT_EQ(agent->transform().Position(), stood);
}

TEST_F(AgentTest, SpeedsUpAtItsAccelerationAndNeverExceedsItsSpeed) {
    NavMeshAgent* agent = Agent({-8, 0, -8});
    agent->speed = 3;
    agent->acceleration = 6;
    agent->SetDestination({-8, 0, 8});
    world.Frame(kFrame); // plans and takes the first step
    float top = 0;
    // A frame may add 6 × 0.02 = 0.12, so speed 3 is reached after about 25 frames. In these two
    // seconds the agent covers less than 6 of its 16 units, so it isn't braking for the end yet.
    for (int i = 0; i < 100; ++i) {
        float before = agent->velocity().Magnitude();
        world.Frame(kFrame);
        float now = agent->velocity().Magnitude();
        EXPECT_LE(now - before, 6 * kFrame + 1e-4f);
        top = std::max(top, now);
    }
    EXPECT_NEAR(top, 3, 1e-4f);
}

TEST_F(AgentTest, StopHoldsItWithItsPathAndResumeGoesOnToTheEnd) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({5, 0, 0});
    Play(1);
    float left = agent->remainingDistance();
    Vector3 at = agent->transform().Position();
    // Makes sure the agent is still well on its way; stopping one that had arrived would prove
    // nothing.
    ASSERT_GT(left, 5);

    // Stop takes the velocity to zero at once, without braking and before another frame runs, but
    // leaves the path and its remaining distance alone.
    agent->Stop();
    EXPECT_TRUE(agent->isStopped());
    EXPECT_EQ(agent->velocity(), Vector3::Zero());
    Play(1);
    EXPECT_EQ(agent->transform().Position(), at);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), left);

    agent->Resume();
    // No stopping distance was set here, so it goes on to the point itself.
    EXPECT_TRUE(PlayUntil(15, [&] { return agent->remainingDistance() < 1e-3f; }));
    EXPECT_NEAR(DistXZ(agent->transform().Position(), {5, 0, 0}), 0, 1e-3f);
}

TEST_F(AgentTest, DestinationOffTheSurfaceGoesToTheNearestReachablePointWithOneLogLine) {
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 expected; // where it ends up
    } cases[] = {
        {"beyond the floor's edge", {14, 0, 2}, {9.4f, 0, 2}},
        {"inside the wall", {0.1f, 0.5f, -4}, {0.75f, 0, -4}},
        {"far below the floor", {3, -6, 3}, {3, 0, 3}},
    };
    for (const Case& c : cases) {
        // A scene of its own for each case, so that neither the agent nor its log state carries
        // over.
        NavScene scene;
        scene.Floor();
        scene.WallWithGap();
        ASSERT_TRUE(scene.Bake());
        NavMeshAgent* agent = scene.Agent({5, 0, 0});
        agent->speed = 6;
        // Opened after the bake, so the total of one line below covers the agent's messages only.
        ScopedLogCapture cap;
        // Asked again every frame for a while (as a chaser does): still one line.
        for (int i = 0; i < 20; ++i) {
            agent->SetDestination(c.target);
            scene.world.Frame(kFrame);
        }
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial) << c.name;
        scene.Play(8);
        EXPECT_LT(DistXZ(agent->transform().Position(), c.expected), 0.25f) << c.name;
        // destination() gives the point the agent settled for, not the one it was asked for.
        EXPECT_NEAR(DistXZ(agent->destination(), c.expected), 0, 0.25f) << c.name;
        EXPECT_EQ(cap->Count("off the walkable surface"), 1u) << c.name;
        EXPECT_EQ(cap->Lines().size(), 1u) << c.name;
    }
}

TEST_F(AgentTest, DestinationOnAnIslandItCannotReachStopsAtTheNearestPointItCan) {
    // A platform 1 m up, out of the floor's reach (no ramp): the agent comes to the point below its edge.
    Box("Platform", {5, 0.5f, 6}, {3, 1, 5}); // x 3.5..6.5, z 3.5..8.5
    // The surface from SetUp knows nothing of the platform, so it is baked again. The platform's
    // top becomes a second island beside the floor.
    ASSERT_TRUE(Bake());
    ASSERT_EQ(surface().IslandCount(), 2);
    NavMeshAgent* agent = Agent({5, 0, -5});
    agent->speed = 6;
    ScopedLogCapture cap;
    // This point is on the surface, but on the other island. It is therefore logged as out of
    // reach, not as off the surface.
    agent->SetDestination({5, 1, 4.5f});
    Play(6);
    EXPECT_EQ(cap->Count("out of reach"), 1u);
    Vector3 p = agent->transform().Position();
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_NEAR(p.x, 5, 0.25f);
    EXPECT_NEAR(p.z, 3.5f - 0.5f, 0.35f) << "short of the platform's near side by the radius";
    // A destination on the floor again is quiet, and a later off-surface one is logged again.
    agent->SetDestination({-5, 0, -5});
    Play(0.1);
    agent->SetDestination({5, 1, 4.5f});
    Play(0.1);
    EXPECT_EQ(cap->Count("out of reach"), 2u);
}

TEST_F(AgentTest, DisabledAgentDoesNotMoveAndKeepsItsPlaceAndPath) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({5, 0, 0});
    Play(0.5);
    Vector3 at = agent->transform().Position();
    // Disabling drops the velocity but not the path, unlike Warp, which drops the path as well.
    agent->SetEnabled(false);
    Play(2);
    EXPECT_EQ(agent->transform().Position(), at);
    EXPECT_EQ(agent->velocity(), Vector3::Zero());
    EXPECT_TRUE(agent->hasPath());
    // Destinations given while disabled wait for it.
    agent->SetDestination({-5, 0, 5});
    Play(1);
    EXPECT_EQ(agent->transform().Position(), at);
    agent->SetEnabled(true);
    // The destination given while it was disabled replaces the old one, so it heads for this point
    // and not for x = 5.
    EXPECT_TRUE(PlayUntil(10, [&] { return DistXZ(agent->transform().Position(), {-5, 0, 5}) < 1e-3f; }));
}

TEST_F(AgentTest, FreezesAtTimeScaleZero) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({-5, 0, 8});
    Play(0.5);
    Vector3 at = agent->transform().Position();
    world.SetTimeScale(0);
    // Frames still run, but each lasts no time, so the agent takes no step though it has a path
    // and was moving.
    Play(1);
    EXPECT_EQ(agent->transform().Position(), at);
}

TEST_F(AgentTest, TurnsTowardsItsMotionAtItsAngularSpeed) {
    NavMeshAgent* agent = Agent({-8, 0, 0});
    agent->angularSpeed = 90;
    // High enough to have it moving from the first frame; the turn follows its motion, so a slow
    // start would blur the angle measured below.
    agent->acceleration = 100;
    agent->SetDestination({-8, 0, 8}); // straight along +z, which it already faces
    agent->transform().localRotation = Quaternion::Euler(0, 90, 0); // but it faces +x
    world.Frame(kFrame);
    world.Frame(kFrame);
    // The heading in degrees: 0 along +z and 90 along +x, hence x before z in atan2. The factor
    // turns radians into degrees.
    auto yaw = [&] {
        Vector3 f = agent->transform().Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    };
    // Two frames of 0.02 s at 90° a second turn it by 3.6°, from 90° to 86.4°. The rest takes 0.96
    // s, so 1.2 s is enough to face +z.
    EXPECT_NEAR(yaw(), 90 - 2 * 90 * kFrame, 0.5f) << "turns 1.8° a frame";
    Play(1.2);
    EXPECT_NEAR(yaw(), 0, 0.5f);
    EXPECT_NEAR(agent->transform().Up().y, 1, 1e-4f) << "stays upright";

    // The new destination lies straight behind it. With rotation updates off it goes there without
    // turning, so the heading stays 0.
    agent->updateRotation = false;
    agent->SetDestination({-8, 0, -8});
    Play(0.5);
    EXPECT_NEAR(yaw(), 0, 0.5f);
}

TEST_F(AgentTest, WarpPutsItOnTheSurfaceAndDropsThePath) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({5, 0, 0});
    Play(0.5);
    // Kept to show that a warp also counts as a change of destination, even though it sets no new
    // one.
    uint32_t version = agent->destinationVersion();
    // The point is 0.7 above the floor, and the agent is set down on the surface below it.
    EXPECT_TRUE(agent->Warp({6, 0.7f, -3}));
    EXPECT_NEAR(agent->transform().Position().y, 0, 0.05f);
    EXPECT_NEAR(DistXZ(agent->transform().Position(), {6, 0, -3}), 0, 1e-3f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_GT(agent->destinationVersion(), version);
    // With the old path dropped, it stays where it was put and does not set off for x = 5 again.
    Play(0.5);
    EXPECT_NEAR(DistXZ(agent->transform().Position(), {6, 0, -3}), 0, 1e-3f);

    ScopedLogCapture cap;
    // There is no surface near this point, so the warp is refused with false and a log line.
    EXPECT_FALSE(agent->Warp({40, 0, 40}));
    EXPECT_EQ(cap->Count("cannot warp"), 1u);
}

TEST_F(AgentTest, CarriesOnFromWhereCodePutsItAndKeepsItsOriginAboveTheSurface) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->baseOffset = 1;
    Play(0.1);
    EXPECT_NEAR(agent->transform().Position().y, 1, 0.05f) << "lifted to its base offset";
    // Moved through its transform and not through Warp: the agent must take this as its new place
    // and plan from here.
    agent->transform().localPosition = {-5, 1, 6};
    agent->SetDestination({-2, 0, 6});
    // Until the way is planned, the remaining distance says nothing about the new destination, so
    // a pending path must not pass for an arrival.
    EXPECT_TRUE(PlayUntil(5, [&] { return agent->remainingDistance() < 1e-3f && !agent->pathPending(); }));
    Vector3 p = agent->transform().Position();
    EXPECT_NEAR(p.x, -2, 1e-3f);
    EXPECT_NEAR(p.y, 1, 0.05f);
}

TEST_F(AgentTest, BadInputIsRefusedWithALogLine) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    ScopedLogCapture cap;
    // Comparisons with NaN are false, so it would slip through a plain range check. It is refused
    // before it becomes a pending request.
    EXPECT_FALSE(agent->SetDestination({NAN, 0, 0}));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(cap->Count("not a number"), 1u);
    // A step worked out from this speed would make the position NaN as well. The agent has to stay
    // where it is, with a usable position.
    agent->speed = NAN;
    agent->SetDestination({5, 0, 0});
    Play(0.5);
    EXPECT_NEAR(DistXZ(agent->transform().Position(), {-5, 0, 0}), 0, 1e-3f);
    // An agent far from any surface waits, saying so once.
    NavMeshAgent* lost = Agent({50, 0, 50}, "Lost");
    // Its destination is on the floor, but the agent itself has no surface to start from. It keeps
    // its place and doesn't jump to the nearest edge.
    lost->SetDestination({0, 0, 0});
    Play(0.5);
    EXPECT_EQ(cap->Count("not on or near the walkable surface"), 1u);
    EXPECT_EQ(lost->transform().Position(), (Vector3{50, 0, 50}));
}

TEST_F(AgentTest, ANewBakeIsPickedUpWithTheWayPlannedAgain) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    agent->SetDestination({5, 0, 0});
    Play(0.5);
    // The gap closes: the far side can no longer be reached.
    world.Find("Wall")->transform().localPosition = {0, 1, 0};
    // Centred and 20 long, the wall now reaches from z = -10 to z = 10 and covers the old gap. The
    // agent learns of it only through the bake below.
    world.Find("Wall")->GetComponent<BoxCollider>()->size = {0.4f, 2, 20};
    ScopedLogCapture cap;
    ASSERT_TRUE(Bake());
    Play(8);
    // Half a second was too short to get round the wall, so it is still on its own side and ends
    // at the nearest point it can reach there.
    EXPECT_LT(agent->transform().Position().x, 0);
    EXPECT_EQ(cap->Count("out of reach"), 1u);
}

} // namespace
