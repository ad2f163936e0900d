// The waypoint mover: points in order for each loop kind, the path taken from the provider each time
// it starts moving, sharing the agent with code that chases, and paths with nothing to follow.
#include <string>
#include <vector>

#include "platform/navigation/WaypointMover.h"
#include "platform/navigation/WaypointPath.h"
#include "tests/navigation/NavFixture.h"

using namespace NavTest;

namespace {

// Sets its agent's destination to `target` every frame while `chasing` (as the chaser does while it
// sees the player), and its speed once when the chase begins.
struct Chaser : Component {
    NavMeshAgent* agent = nullptr;
    Vector3 target;
    bool chasing = false;
    void Update() override {
        if (!chasing) return;
        agent->speed = 3;
        agent->SetDestination(target);
    }
};

class WaypointMoverTest : public NavFixture {
protected:
    void SetUp() override {
        Floor();
        ASSERT_TRUE(Bake());
    }
    WaypointPath* Path(const std::string& name, const std::vector<Vector3>& points) {
        GameObject* go = world.CreateGameObject(name);
        for (size_t i = 0; i < points.size(); ++i)
            world.CreateGameObject(name + "_" + std::to_string(i), &go->transform())
                ->transform()
                .localPosition = points[i];
        return go->AddComponent<WaypointPath>();
    }
    WaypointMover* Mover(const Vector3& at) {
        agent = Agent(at, "Teacher");
        agent->speed = 5;
        agent->acceleration = 50;
        WaypointMover* m = agent->gameObject()->AddComponent<WaypointMover>();
        m->speed = 4;
        m->onPointReached = [this](int i) { visited.push_back(i); };
        return m;
    }

    NavMeshAgent* agent = nullptr;
    std::vector<int> visited;
};

const std::vector<Vector3> kSquare = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}};

TEST_F(WaypointMoverTest, VisitsThePointsInOrderForEachLoopKind) {
    struct Case {
        WaypointLoop loop;
        std::vector<int> expected;
    } cases[] = {
        {WaypointLoop::Loop, {0, 1, 2, 0, 1, 2, 0}},
        {WaypointLoop::PingPong, {0, 1, 2, 1, 0, 1, 2}},
        {WaypointLoop::Once, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        visited.clear();
        WaypointMover* m = Mover({-6, 0, 0});
        m->path = Path("Patrol", kSquare);
        m->loopType = c.loop;
        PlayUntil(60, [&] { return visited.size() >= c.expected.size(); });
        if (c.loop == WaypointLoop::Once)
            Play(5); // and nothing after the last
        else
            visited.resize(c.expected.size());
        EXPECT_EQ(visited, c.expected) << static_cast<int>(c.loop);
        if (c.loop == WaypointLoop::Once) {
            EXPECT_TRUE(m->isFinished());
            EXPECT_LT(DistXZ(agent->transform().Position(), kSquare[2]), m->reachTolerance + 1e-3f);
        }
        world.DestroyImmediate(agent->gameObject());
        world.DestroyImmediate(world.Find("Patrol"));
    }
}

TEST_F(WaypointMoverTest, GivesTheAgentItsOwnSpeedAndPassesEachPointWithinTheTolerance) {
    WaypointMover* m = Mover({-6, 0, 0});
    m->path = Path("Patrol", kSquare);
    m->reachTolerance = 0.3f;
    float nearest[3] = {1e9f, 1e9f, 1e9f};
    PlayUntil(20, [&] {
        for (int i = 0; i < 3; ++i)
            nearest[i] =
                std::min(nearest[i], DistXZ(agent->transform().Position(), kSquare[static_cast<size_t>(i)]));
        return visited.size() >= 3;
    });
    EXPECT_FLOAT_EQ(agent->speed, 4);
    for (float d : nearest)
        EXPECT_LE(d, 0.3f + 1e-3f);
}

TEST_F(WaypointMoverTest, TakesItsPathFromTheProviderEachTimeItStartsMoving) {
    WaypointPath* designer = Path("Designer", {{-8, 0, 8}});
    WaypointPath* level1 = Path("Level1", {{5, 0, 5}, {5, 0, -5}});
    WaypointPath* level2 = Path("Level2", {{-5, 0, -5}});
    WaypointPath* current = level1;
    int asked = 0;
    WaypointMover* m = Mover({0, 0, 0});
    m->path = designer;
    m->pathProvider = [&] {
        ++asked;
        return current;
    };
    Play(0.1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m->activePath(), level1);
    PlayUntil(10, [&] { return !visited.empty(); });
    EXPECT_LT(DistXZ(agent->transform().Position(), {5, 0, 5}), m->reachTolerance + 1e-3f);
    Play(1);
    EXPECT_EQ(asked, 1) << "asked when it starts moving, not every frame";

    // The next level: switched off and on again, it asks afresh and starts that path from its start.
    current = level2;
    agent->gameObject()->SetActive(false);
    agent->gameObject()->SetActive(true);
    visited.clear();
    Play(0.1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m->activePath(), level2);
    EXPECT_EQ(m->currentIndex(), 0);
    ASSERT_TRUE(PlayUntil(10, [&] { return !visited.empty(); }));
    EXPECT_LT(DistXZ(agent->transform().Position(), {-5, 0, -5}), m->reachTolerance + 1e-3f);

    // A provider with nothing to give leaves the designer's path.
    current = nullptr;
    m->SetEnabled(false);
    m->SetEnabled(true);
    Play(0.1);
    EXPECT_EQ(m->activePath(), designer);
}

TEST_F(WaypointMoverTest, YieldsToADestinationSetByOtherCodeAndPatrolsOnWhenItIsDone) {
    WaypointMover* m = Mover({-6, 0, 0});
    m->path = Path("Patrol", kSquare);
    m->resumeDelay = 1;
    Chaser* chaser = agent->gameObject()->AddComponent<Chaser>();
    chaser->agent = agent;
    Play(0.5);
    ASSERT_TRUE(m->isPatrolling());

    // The chase: a destination every frame, far from any patrol point.
    chaser->target = {0, 0, 8};
    chaser->chasing = true;
    for (int i = 0; i < 150; ++i) {
        world.Frame(kFrame);
        if (i > 0) {
            ASSERT_TRUE(m->isYielding()) << "frame " << i;
            ASSERT_LT(DistXZ(agent->destination(), chaser->target), 1e-3f) << "frame " << i;
            ASSERT_FLOAT_EQ(agent->speed, 3) << "frame " << i;
        }
    }
    // Sight lost: the chaser leaves the destination alone and slows to a walk. The agent walks on to the
    // last destination; the mover leaves both alone until it is there, then patrols on towards the
    // point it was heading for, at its own speed.
    chaser->chasing = false;
    agent->speed = 2;
    bool resumed = PlayUntil(15, [&] {
        if (m->isYielding()) {
            EXPECT_FLOAT_EQ(agent->speed, 2);
        }
        return m->isPatrolling();
    });
    ASSERT_TRUE(resumed);
    EXPECT_LE(DistXZ(agent->transform().Position(), {0, 0, 8}), m->reachTolerance + 1e-3f);
    EXPECT_FLOAT_EQ(agent->speed, 4);
    world.Frame(kFrame);
    EXPECT_LT(DistXZ(agent->destination(), kSquare[static_cast<size_t>(m->currentIndex())]), 0.01f);
}

// An agent that stops short of the chase's last destination by its stopping distance comes to rest a
// rounding error beyond it: the patrol still goes on (a chaser that lost the player stood for good).
TEST_F(WaypointMoverTest, PatrolsOnAfterAChaseThatEndsAtTheAgentsStoppingDistance) {
    for (const Vector3 target : {Vector3{0, 0, 8}, Vector3{3.3f, 0, 7.1f}, Vector3{-2.7f, 0, 5.9f},
                                 Vector3{4.61f, 0, -3.37f}, Vector3{-5.13f, 0, 7.77f}}) {
        SCOPED_TRACE(std::to_string(target.x) + ", " + std::to_string(target.z));
        WaypointMover* m = Mover({-6, 0, 0});
        agent->stoppingDistance = 1.2f;
        m->path = Path("Patrol", kSquare);
        Chaser* chaser = agent->gameObject()->AddComponent<Chaser>();
        chaser->agent = agent;
        Play(0.5);
        chaser->target = target;
        chaser->chasing = true;
        Play(0.5);
        chaser->chasing = false;
        EXPECT_TRUE(PlayUntil(15, [&] { return m->isPatrolling(); }));
        agent->gameObject()->SetActive(false);
    }
}

TEST_F(WaypointMoverTest, NeverMovesAStoppedOrDisabledAgent) {
    WaypointMover* m = Mover({-6, 0, 0});
    m->path = Path("Patrol", kSquare);
    m->resumeDelay = 0;
    Play(0.5);
    // A catch: the chaser sets a destination, then stops the agent; the mover must not set it off again.
    agent->SetDestination(agent->transform().Position());
    agent->Stop();
    Vector3 at = agent->transform().Position();
    Play(3);
    EXPECT_EQ(agent->transform().Position(), at);
    EXPECT_TRUE(agent->isStopped());
    agent->SetEnabled(false);
    uint32_t version = agent->destinationVersion();
    Play(3);
    EXPECT_EQ(agent->destinationVersion(), version);
    EXPECT_EQ(agent->transform().Position(), at);
}

TEST_F(WaypointMoverTest, NoPathOrAnEmptyPathLogsOneLineAndLeavesTheAgentStill) {
    struct Case {
        const char* name;
        bool emptyPath;
        const char* line;
    } cases[] = {
        {"no path", false, "has no path to follow"},
        {"a path with no points", true, "which has no points"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture cap;
        WaypointMover* m = Mover({-6, 0, 0});
        if (c.emptyPath) m->path = Path("Empty", {});
        Play(2);
        EXPECT_EQ(cap->Count(c.line), 1u) << c.name;
        EXPECT_EQ(cap->Lines().size(), 1u) << c.name;
        EXPECT_FALSE(agent->hasPath()) << c.name;
        EXPECT_EQ(agent->transform().Position(), (Vector3{-6, 0, 0})) << c.name;
        // Points added later are picked up.
        if (c.emptyPath) {
            world.CreateGameObject("P0", &world.Find("Empty")->transform())->transform().localPosition = {
                -6, 0, 5};
            EXPECT_TRUE(PlayUntil(5, [&] { return !visited.empty(); })) << c.name;
        }
        world.DestroyImmediate(agent->gameObject());
        if (c.emptyPath) world.DestroyImmediate(world.Find("Empty"));
    }
}

TEST_F(WaypointMoverTest, WithoutAnAgentItSaysSoOnce) {
    GameObject* go = world.CreateGameObject("Lonely");
    go->AddComponent<WaypointMover>()->path = Path("Patrol", kSquare);
    ScopedLogCapture cap;
    Play(1);
    EXPECT_EQ(cap->Count("has no NavMeshAgent"), 1u);
}

} // namespace
