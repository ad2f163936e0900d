/*
 * Exercises sequences, which are coroutines started on a component and resumed by World::Frame.
 * Starting one runs its body up to the first wait at once, and after that the tests advance it by
 * counting frames of 1/60 s. They then compare what the body wrote with the number of sequences
 * still running. The stopping tests also use LiveToken, because a sequence that no longer resumes
 * could still be holding its locals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

struct Owner : Component {};

// Counts how many sequence frames are alive, so a test can see that stopping really frees them.
struct LiveToken {
    // The counter must outlive the token. It is a local of the test while the world belongs to the
    // fixture, so a test has to end its guarded sequences before it returns.
    explicit LiveToken(int& n) : count(n) { ++count; }
    ~LiveToken() { --count; }
    int& count;
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetEngine(&world); }
    World world;
    // Declared after world because its initializer uses it. Members are initialized before SetUp,
    // so the engine reset runs with this object already in place.
    Owner* owner = world.CreateGameObject("Owner")->AddComponent<Owner>();
    static constexpr double kFrame = 1.0 / 60;
};

// Waits after each number, the last one included, so n numbers take n resumes to finish.
Coroutine Steps(std::vector<int>& out, int n) {
    for (int i = 0; i < n; ++i) {
        out.push_back(i);
        co_await NextFrame();
    }
}

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    std::vector<int> out;
    owner->StartCoroutine(Steps(out, 3));
    EXPECT_EQ(out, (std::vector<int>{0}));
    world.Frame(kFrame);
    EXPECT_EQ(out, (std::vector<int>{0, 1}));
    // The first of these frames adds 2, the second lets the loop end, and the third shows that
    // nothing more happens.
    world.Frames(3, kFrame);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

Coroutine WaitThenMark(double seconds, bool realtime, bool& done) {
    if (realtime)
        co_await WaitRealtime(seconds);
    else
        co_await Wait(seconds);
    done = true;
}

TEST_F(SequenceTest, WaitOfZeroEndsOnTheNextFrameNeverTheSame) {
    for (bool realtime : {false, true}) {
        bool done = false;
        owner->StartCoroutine(WaitThenMark(0, realtime, done));
        EXPECT_FALSE(done) << "realtime=" << realtime;
        world.Frame(kFrame);
        EXPECT_TRUE(done) << "realtime=" << realtime;
    }
}

TEST_F(SequenceTest, ScaledWaitsFreezeAtScaleZeroRealtimeWaitsGoOn) {
    bool scaled = false, real = false;
    owner->StartCoroutine(WaitThenMark(0.5, false, scaled));
    owner->StartCoroutine(WaitThenMark(0.5, true, real));
    world.SetTimeScale(0);
    world.Frames(60, kFrame);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    world.SetTimeScale(1);
    // Half a second is 30 frames. Checking after 29 and again after 31 straddles that point, so
    // rounding in the summed time cannot decide the result.
    world.Frames(29, kFrame);
    EXPECT_FALSE(scaled);
    world.Frames(2, kFrame);
    EXPECT_TRUE(scaled);
}

TEST_F(SequenceTest, TimerTicksOncePerFrameAtSixtyFrames) {
    // A 0.01 s wait is shorter than a frame, so it ends on every frame.
    int ticks = 0;
    // State comes in as a parameter, not a capture: parameters are kept in the coroutine's frame,
    // while captures stay in the lambda object, which may be gone by the next resume.
    auto timer = [](int& n) -> Coroutine {
        for (;;) {
            ++n;
            co_await Wait(0.01);
        }
    };
    owner->StartCoroutine(timer(ticks));
    world.Frames(10, kFrame);
    // One tick from the start itself plus one for each of the ten frames.
    EXPECT_EQ(ticks, 11);
}

// The loop has no exit, so the token dies only when the coroutine's frame is destroyed from
// outside. The first run up to the wait is not counted in resumed.
Coroutine Guarded(int& live, int& resumed) {
    LiveToken token(live);
    for (;;) {
        co_await NextFrame();
        ++resumed;
    }
}

TEST_F(SequenceTest, StopsWhenObjectBecomesInactiveButNotWhenComponentIsDisabled) {
    int live = 0, resumed = 0;
    owner->StartCoroutine(Guarded(live, resumed));
    owner->SetEnabled(false);
    world.Frame(kFrame);
    EXPECT_EQ(resumed, 1);
    owner->gameObject()->SetActive(false);
    EXPECT_EQ(live, 0); // its frame (and locals) are gone at once
    // Activating the object again must not revive the stopped sequence, so resumed stays at 1.
    owner->gameObject()->SetActive(true);
    world.Frames(3, kFrame);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StopsWhenComponentIsRemovedAndNeverResumesIntoFreedMemory) {
    int live = 0, resumed = 0;
    struct Self : Component {
        int* resumed = nullptr;
        Coroutine Loop() {
            for (;;) {
                co_await NextFrame();
                ++*resumed; // touches the component: a resume after removal would be a use-after-free
            }
        }
    };
    auto* s = world.CreateGameObject("S")->AddComponent<Self>();
    s->resumed = &resumed;
    s->StartCoroutine(s->Loop());
    owner->StartCoroutine(Guarded(live, resumed));
    world.Frame(kFrame);
    // One resume from Self's loop and one from the guarded sequence, which share the counter.
    EXPECT_EQ(resumed, 2);
    // Immediate removal takes effect before the next frame, whereas Destroy is deferred. Only the
    // owner's sequence resumes once more, taking the count from 2 to 3.
    world.DestroyImmediate(s);
    world.Destroy(owner->gameObject());
    world.Frame(kFrame); // owner still alive for this frame; Self already gone
    EXPECT_EQ(resumed, 3);
    world.Frames(3, kFrame);
    EXPECT_EQ(resumed, 3);
    EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    int after = 0;
    auto body = [](Owner* o, int& n) -> Coroutine {
        o->gameObject()->SetActive(false);
        ++n; // still runs: the sequence is stopped at its next wait, not mid-step
        co_await NextFrame();
        ++n;
    };
    // The deactivation happens inside this call, since the body runs to its first wait before
    // StartCoroutine returns.
    owner->StartCoroutine(body(owner, after));
    world.Frames(2, kFrame);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StopByHandleAndStaleHandlesAreHarmless) {
    int live = 0, resumed = 0;
    SequenceHandle h = owner->StartCoroutine(Guarded(live, resumed));
    EXPECT_TRUE(world.IsSequenceRunning(h));
    owner->StopCoroutine(h);
    EXPECT_FALSE(world.IsSequenceRunning(h));
    EXPECT_EQ(live, 0);
    SequenceHandle other = owner->StartCoroutine(Guarded(live, resumed)); // may reuse the slot
    // The old handle must not stop the newer sequence, even if both refer to the same slot.
    owner->StopCoroutine(h);
    EXPECT_TRUE(world.IsSequenceRunning(other));
    owner->StopAllCoroutines();
    EXPECT_EQ(live, 0);
}

TEST_F(SequenceTest, StartingOnInactiveObjectWarnsAndRunsNothing) {
    ScopedLogCapture cap;
    std::vector<int> out;
    owner->gameObject()->SetActive(false);
    SequenceHandle h = owner->StartCoroutine(Steps(out, 3));
    EXPECT_TRUE(h.IsNone());
    // Steps would store 0 before its first wait, so an empty list shows that even the immediate
    // part was skipped.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(cap->Contains("inactive"));
}

TEST_F(SequenceTest, ChildSequenceIsAwaitedAndErrorsAreLoggedWithTheOwner) {
    std::vector<int> out;
    auto parent = [](std::vector<int>& o) -> Coroutine {
        o.push_back(100);
        // The child's first step runs without a frame in between, so 100 and 0 both appear at the
        // start. The qualifier is needed because plain Run would find the private member of
        // ::testing::Test.
        co_await Engine::Run(Steps(o, 2));
        o.push_back(200);
    };
    owner->StartCoroutine(parent(out));
    world.Frames(4, kFrame);
    EXPECT_EQ(out, (std::vector<int>{100, 0, 1, 200}));

    ScopedLogCapture cap;
    auto failing = []() -> Coroutine {
        co_await NextFrame();
        Ref<GameObject> nothing;
        // Using an empty Ref throws inside the resumed body. The error must be logged once with
        // the owner's name, and the sequence must end without the exception leaving Frame.
        nothing->SetActive(true);
    };
    owner->StartCoroutine(failing());
    world.Frame(kFrame);
    EXPECT_EQ(cap->Count("UnassignedReferenceException"), 1u);
    EXPECT_TRUE(cap->Contains("'Owner'"));
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, SequencesResumeInTheOrderTheyStarted) {
    std::vector<std::string> order;
    auto tag = [](std::vector<std::string>& o, std::string name) -> Coroutine {
        for (;;) {
            co_await NextFrame();
            o.push_back(name);
        }
    };
    SequenceHandle a = owner->StartCoroutine(tag(order, "a"));
    owner->StartCoroutine(tag(order, "b"));
    owner->StopCoroutine(a);
    owner->StartCoroutine(tag(order, "c")); // reuses a's slot but still runs after b
    // Resuming by slot position would give c before b.
    world.Frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c"}));
}

} // namespace
