// Targets that go away, kills, stale handles, callbacks that misbehave and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/Ref.h"

using namespace Engine;
using TweenTesting::Gauge;

namespace {

class TweenLifetimeTest : public TweenTesting::TweenFixture {
protected:
    // The tween system belongs to a world, so counts read through this cover the fixture's world
    // and no other.
    TweenSystem& Tweens() { return TweenSystem::Of(world); }
};

TEST_F(TweenLifetimeTest, ATweenWhoseTargetIsRemovedIsDroppedSilently) {
    auto* gauge = box->AddComponent<Gauge>();
    GameObject* other = world.CreateGameObject("Other");
    int completed = 0;
    // Three tweens hang on the box in different ways: one on the object itself, one on its
    // component, and one on the component that is still in its delay when the box goes.
    TweenHandle scale = Tween::Scale(box, {2, 2, 2}, 1.0f).OnComplete([&] { ++completed; });
    // Writes through a raw pointer: if this ran after the removal, the sanitizer build would catch it.
    TweenHandle fill = Tween::Value(gauge, 0, 1, 1.0f, [gauge](float v) {
                           gauge->fillAmount = v;
                       }).OnComplete([&] { ++completed; });
    TweenHandle delayed = Tween::To(
                              gauge, [gauge] { return gauge->fillAmount; },
                              [gauge](float v) { gauge->fillAmount = v; }, 1, 1.0f)
                              .SetDelay(0.5f)
                              .OnComplete([&] { ++completed; });
    TweenHandle survivor = Tween::Scale(other, {2, 2, 2}, 1.0f);
    Step(1);

    ScopedLogCapture cap;
    world.Destroy(box); // at the end of the next frame
    Step(1);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    // Two more seconds is past the latest end any of the tweens could have had (0.5 s delay plus 1
    // s), so a completion that was merely late would show up here.
    Step(8);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(cap->Lines().empty());
    EXPECT_EQ(other->transform().localScale.x, 2.0f);
    EXPECT_FALSE(survivor.IsActive());
    // The survivor ran out normally and the other three were dropped, so nothing may be left in
    // the list.
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// The object table reuses slots (and the allocator addresses): a new object in the old one's place must
// not be picked up by the old one's tween.
TEST_F(TweenLifetimeTest, AnObjectInARemovedTargetsPlaceIsNotAnimated) {
    Tween::Scale(box, {5, 5, 5}, 1.0f);
    // No frame runs between the removal and the new object, so the old tween is still listed when
    // the newcomer appears and has to notice by itself that its target is gone.
    world.DestroyImmediate(box);
    GameObject* newcomer = world.CreateGameObject("Newcomer");
    // A full second, the whole length of the old tween: had it latched on to the newcomer, the
    // scale would now be 5.
    Step(4);
    EXPECT_EQ(newcomer->transform().localScale, Vector3(1, 1, 1));
    EXPECT_FALSE(Tween::IsTweening(newcomer));
}

TEST_F(TweenLifetimeTest, KillFreezesWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    GameObject* b = world.CreateGameObject("B");
    GameObject* c = world.CreateGameObject("C");
    GameObject* d = world.CreateGameObject("D");
    std::vector<std::string> completed;
    TweenHandle plain = Tween::Scale(box, {2, 2, 2}, 1.0f).OnComplete([&] { completed.push_back("plain"); });
    TweenHandle toEnd = Tween::Scale(b, {2, 2, 2}, 1.0f).OnComplete([&] { completed.push_back("toEnd"); });
    TweenHandle delayed =
        Tween::Scale(c, {2, 2, 2}, 1.0f).SetDelay(5).OnComplete([&] { completed.push_back("delayed"); });
    TweenHandle yoyo = Tween::Scale(d, {2, 2, 2}, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        completed.push_back("yoyo");
    });
    Step(1);
    // A quarter of the way from 1 to 2, so the scale stays at 1.25.
    plain.Kill();
    toEnd.Kill(true);
    // Still waiting out its 5 s delay; completing it skips the wait and writes the end value even
    // though it never started moving.
    delayed.Kill(true);
    yoyo.Kill(true);
    EXPECT_EQ(ScaleX(), 1.25f);
    EXPECT_EQ(b->transform().localScale.x, 2.0f);
    EXPECT_EQ(c->transform().localScale.x, 2.0f);
    EXPECT_EQ(d->transform().localScale.x, 1.0f); // an even back-and-forth ends at its start
    // No frame has run since the kills, so the callbacks must have fired inside Kill(true) itself,
    // in the order of the calls. The plain kill adds no entry.
    EXPECT_EQ(completed, (std::vector<std::string>{"toEnd", "delayed", "yoyo"}));
    for (const TweenHandle& h : {plain, toEnd, delayed, yoyo}) {
        EXPECT_FALSE(h.IsActive());
        h.Kill(true); // again: nothing
    }
    // Two seconds on, a killed tween that was still being updated would have moved the box or
    // completed again.
    Step(8);
    EXPECT_EQ(ScaleX(), 1.25f);
    EXPECT_EQ(completed.size(), 3u);
}

TEST_F(TweenLifetimeTest, KillByTargetStopsOnlyThatTargetsTweens) {
    auto* gauge = box->AddComponent<Gauge>();
    GameObject* other = world.CreateGameObject("Other");
    int completed = 0;
    Tween::Scale(box, {2, 2, 2}, 1.0f).OnComplete([&] { ++completed; });
    Tween::MoveLocal(box, {2, 2, 2}, 1.0f).OnComplete([&] { ++completed; });
    Tween::Value(gauge, 0, 1, 1.0f, [gauge](float v) { gauge->fillAmount = v; }); // its owner is the gauge
    // Adding 100 instead of 1 lets one counter tell whose callback ran: exactly 100 means this
    // tween completed once and the box's two did not.
    TweenHandle otherTween = Tween::Scale(other, {2, 2, 2}, 1.0f).OnComplete([&] { completed += 100; });
    Step(1);
    // Two, not three: the gauge sits on the box, but its tween is registered under the component,
    // and killing by object does not reach it.
    EXPECT_EQ(Tween::Kill(box), 2);
    EXPECT_FALSE(Tween::IsTweening(box));
    EXPECT_TRUE(Tween::IsTweening(gauge));
    EXPECT_TRUE(Tween::IsTweening(other));
    Step(3);
    EXPECT_EQ(completed, 100);
    EXPECT_EQ(gauge->fillAmount, 1.0f);

    Tween::Scale(other, {3, 3, 3}, 1.0f).OnComplete([&] { ++completed; });
    Tween::Scale(box, {3, 3, 3}, 1.0f).OnComplete([&] { ++completed; });
    // The earlier tweens have finished or been killed, so the count covers just the two started
    // above. Their callbacks must not run, which is why the total is still 100 after another
    // second.
    EXPECT_EQ(Tween::KillAll(), 2);
    Step(4);
    EXPECT_EQ(completed, 100);
    EXPECT_FALSE(otherTween.IsActive());
    EXPECT_EQ(Tween::Kill(nullptr), 0);
    EXPECT_FALSE(Tween::IsTweening(nullptr));
}

// A handle kept past its tween must never reach the newer tween that took over its slot.
TEST_F(TweenLifetimeTest, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    // With no duration this finishes in the next frame, which leaves the box at scale 2 and frees
    // the slot for the tween started below.
    TweenHandle old = Tween::Scale(box, {2, 2, 2}, 0);
    Step(1);
    ASSERT_FALSE(old.IsActive());
    bool newDone = false, oldCallback = false;
    TweenHandle fresh = Tween::Scale(box, {3, 3, 3}, 0.5f).OnComplete([&] { newDone = true; });
    old.Kill();
    // Each setting would leave a trace if it reached the new tween. Half way, InQuad would give
    // 2.25 instead of 2.5, the delay would hold the scale at 2, a start of 0 would give 1.5, and
    // the endless loop would keep newDone false.
    old.OnComplete([&] { oldCallback = true; }).SetEase(Ease::InQuad).SetDelay(9).SetLoops(-1).SetFrom(0);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_NE(old, fresh);
    Step(1);
    EXPECT_EQ(ScaleX(), 2.5f); // still linear, undelayed, from 2
    Step(1);
    EXPECT_TRUE(newDone);
    EXPECT_FALSE(oldCallback);
}

TEST_F(TweenLifetimeTest, AHandleOutlivingItsWorldReadsInactive) {
    TweenHandle h;
    {
        // While this inner world lives it is the current one; closing it takes its tweens along,
        // and the handle outside has to find that out without touching the freed system.
        World other;
        h = Tween::Scale(other.CreateGameObject("Elsewhere"), {2, 2, 2}, 1.0f);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    // Settings and kills on such a handle are ignored, and the chain can still be written in full
    // because each call hands back a handle.
    h.SetEase(Ease::OutBack).OnComplete([] {}).Kill(true);
    // The fixture's world is current again and unaffected.
    EXPECT_TRUE(Tween::Scale(box, {2, 2, 2}, 0.5f).IsActive());
}

TEST_F(TweenLifetimeTest, OnCompleteCanChainTheNextTweenFromWhereThisOneEnded) {
    std::vector<float> ends;
    Tween::Scale(box, {2, 2, 2}, 0.5f).OnComplete([&] {
        // The end value is written before the callback runs, so this reads exactly 2 and the
        // chained tween takes 2 as its start.
        ends.push_back(ScaleX());
        Tween::Scale(box, {1, 1, 1}, 0.5f).OnComplete([&] { ends.push_back(ScaleX()); });
    });
    Step(2);
    EXPECT_EQ(ends, (std::vector<float>{2}));
    EXPECT_TRUE(Tween::IsTweening(box));
    // The tween started inside the callback did not advance in that same frame. Its first step is
    // this one, 0.25 of 0.5 s, half way from 2 to 1.
    Step(1);
    EXPECT_EQ(ScaleX(), 1.5f); // started from 2, where the first one ended
    Step(1);
    EXPECT_EQ(ends, (std::vector<float>{2, 1}));
    EXPECT_FALSE(Tween::IsTweening(box));
}

// A chain of instant tweens advances one link per frame instead of spinning inside one frame.
TEST_F(TweenLifetimeTest, AChainOfInstantTweensTakesOneLinkPerFrame) {
    int links = 0;
    // The function refers to itself and to the counter by reference, so both must outlive every
    // tween that may still call it.
    std::function<void()> next = [&] {
        ++links;
        Tween::MoveLocal(box, {static_cast<float>(links), 0, 0}, 0).OnComplete(next);
    };
    Tween::MoveLocal(box, {0, 0, 0}, 0).OnComplete(next);
    Step(3);
    // Frame 1 finishes the move to 0 and starts the move to 1, frame 2 finishes that and starts 2,
    // frame 3 finishes 2 and starts 3. That makes three callbacks, with the box at 2 and the move
    // to 3 still pending.
    EXPECT_EQ(links, 3);
    EXPECT_EQ(box->transform().localPosition.x, 2.0f);
    // Ends the pending link, whose callback points at locals of this test.
    Tween::Kill(box);
}

TEST_F(TweenLifetimeTest, CallbacksMayKillTweensIncludingTheirOwnDuringTheUpdate) {
    GameObject* b = world.CreateGameObject("B");
    GameObject* c = world.CreateGameObject("C");
    std::vector<std::string> completed;
    // Declared ahead of the first tween so that its callback can capture the handle by reference;
    // it is filled in below, before any frame runs.
    TweenHandle second;
    TweenHandle first = Tween::Scale(box, {2, 2, 2}, 0.5f).OnComplete([&] {
        completed.push_back("first");
        first.Kill(true); // itself, already complete: nothing
        second.Kill();    // due to complete in this same pass
        Tween::Kill(box);
    });
    second = Tween::Scale(b, {2, 2, 2}, 0.5f).OnComplete([&] { completed.push_back("second"); });

    // A setter that kills its own tween: the callable must outlive its own call (sanitizer build).
    auto label = std::make_shared<std::string>("still here");
    std::string seen;
    TweenHandle self;
    self = Tween::Value(c, 0, 1, 1.0f, [&, label](float) {
               // The kill comes first and the captured pointer is read after it, so freeing the
               // callable inside Kill would make the next line read released memory.
               self.Kill();
               seen = *label;
           }).OnComplete([&] { completed.push_back("self"); });
    // Leaves the copy inside the callable as the string's sole owner; otherwise this local would
    // keep it alive and hide a callable freed too early.
    label.reset();

    Step(4);
    EXPECT_EQ(completed, (std::vector<std::string>{"first"}));
    // Half way, from the first frame. In the second frame the first tween is updated earlier and
    // kills this one, which must then neither write its end value of 2 nor call back.
    EXPECT_EQ(b->transform().localScale.x, 1.5f);
    EXPECT_EQ(seen, "still here");
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenLifetimeTest, AFaultyCallbackIsOneLogLineAndTheOtherTweensGoOn) {
    auto* gauge = box->AddComponent<Gauge>();
    GameObject* b = world.CreateGameObject("B");
    bool laterDone = false;
    ScopedLogCapture cap;
    Tween::Value(gauge, 0, 1, 0.5f, [](float) {}).OnComplete([] {
        throw std::runtime_error("no sound loaded");
    });
    Tween::Scale(b, {2, 2, 2}, 0.5f).OnComplete([] { throw std::runtime_error("bad scene name"); });
    // Created last and due in the same frame as the two that throw, so it completes only if
    // neither exception breaks off the pass.
    Tween::Scale(box, {2, 2, 2}, 0.5f).OnComplete([&] { laterDone = true; });
    // Twice the duration, so the count of two lines below also shows that a throwing completion is
    // not tried again in later frames.
    Step(4);
    EXPECT_TRUE(laterDone);
    ASSERT_EQ(cap->Lines().size(), 2u);
    // The component's line names it as any callback of it would; the object's names the tween.
    EXPECT_TRUE(
        cap->Contains("no sound loaded (in TweenTesting::Gauge on 'Box' during OnComplete of a tween)"));
    EXPECT_TRUE(cap->Contains("bad scene name (in Tween::Scale on 'B' during OnComplete of a tween)"));
}

// A setter through a reference whose object is gone fails the same way every frame: one line, then
// the tween stops.
TEST_F(TweenLifetimeTest, ASetterThatThrowsStopsItsTweenAfterOneLine) {
    GameObject* hud = world.CreateGameObject("Hud");
    Ref<Gauge> gauge = hud->AddComponent<Gauge>();
    world.DestroyImmediate(hud);
    bool completed = false;
    ScopedLogCapture cap;
    // The owner is the box, which is still alive, so the tween is not dropped for a missing
    // target. The setter does run, and the dead reference inside it throws.
    TweenHandle h = Tween::To(
                        box, [] { return 0.0f; }, [gauge](float v) { gauge->fillAmount = v; }, 1, 1.0f)
                        .OnComplete([&] { completed = true; });
    // Six frames would give up to four or more lines if the tween were kept after its first
    // failure; being stopped this way also does not count as completing.
    Step(6);
    EXPECT_EQ(cap->Count("MissingReferenceException"), 1u);
    EXPECT_TRUE(cap->Contains("during the update of a tween"));
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenLifetimeTest, RequestsThatCannotAnimateAreLoggedAndGiveAnEmptyHandle) {
    // Static, so the lambdas below can use it without capturing it.
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    auto get = [] { return 0.0f; };
    auto set = [](float) {};
    struct Case {
        const char* name;
        std::function<TweenHandle()> start;
        // A fragment of the expected message, matched by Contains, so a case can name just the
        // part that tells it from the others.
        const char* line;
    };
    const Case cases[] = {
        {"scale of nothing",
         [] {
             return Tween::Scale(nullptr, {1, 1, 1}, 1);
         },
         "Tween::Scale: the target is missing"},
        {"move of nothing",
         [] {
             return Tween::Move(nullptr, {1, 1, 1}, 1);
         },
         "Tween::Move: the target is missing"},
        {"local move of nothing", [] { return Tween::MoveLocal(nullptr, {}, 1); },
         "Tween::MoveLocal: the target"},
        {"value without owner", [] { return Tween::Value(nullptr, 0, 1, 1, [](float) {}); },
         "Tween::Value: the"},
        {"value without callback", [this] { return Tween::Value(box, 0, 1, 1, nullptr); }, "no setter"},
        {"to without getter", [&] { return Tween::To(box, nullptr, set, 1, 1); },
         "Tween::To on 'Box': no getter"},
        {"to without setter", [&] { return Tween::To(box, get, nullptr, 1, 1); },
         "Tween::To on 'Box': no setter"},
        {"end not a number",
         [this] {
             return Tween::Scale(box, {1, nan, 1}, 1);
         },
         "a value is not a number"},
        {"vector without setter",
         [this] {
             return Tween::ToVector(
                 box, [] { return Vector3(); }, nullptr, {}, 1);
         },
         "no setter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, opened before the request, so the count of one below
        // belongs to this case alone.
        ScopedLogCapture cap;
        TweenHandle h = c.start();
        EXPECT_TRUE(h.IsNone());
        EXPECT_FALSE(h.IsActive());
        // The whole chain is called on the empty handle to show that it does nothing: one more
        // line from any of these calls would break the count that follows.
        h.SetEase(Ease::OutBack)
            .SetDelay(1)
            .SetLoops(2)
            .OnComplete([] {})
            .SetUpdate(true)
            .SetFrom(0)
            .Kill(true);
        ASSERT_EQ(cap->Lines().size(), 1u);
        EXPECT_EQ(cap->Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(cap->Contains(c.line)) << cap->Lines()[0].text;
    }
    // A request that was refused yet still queued would show here, as a tween in the list or a
    // changed scale.
    Step(1);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    EXPECT_EQ(box->transform().localScale, Vector3(1, 1, 1));
}

TEST_F(TweenLifetimeTest, OutOfRangeSettingsAreLoggedAndFallBackToSafeOnes) {
    ScopedLogCapture cap;
    int completed = 0;
    // Every setting in this chain is out of range, and each is replaced on its own: the tween
    // itself still starts. An infinite start value is turned down with the same message as NaN.
    Tween::Scale(box, {2, 2, 2}, 1.0f)
        .SetEase(static_cast<Ease>(77))
        .SetDelay(-3)
        .SetLoops(0)
        .SetFrom(std::numeric_limits<float>::infinity())
        .OnComplete([&] { ++completed; });
    GameObject* b = world.CreateGameObject("B");
    // A negative duration does not cancel the tween; it reaches its end value and completes as an
    // instant one would.
    Tween::Scale(b, {2, 2, 2}, -1.0f).OnComplete([&] { ++completed; });
    EXPECT_TRUE(cap->Contains("ease 77 is not a known curve"));
    EXPECT_TRUE(cap->Contains("the delay -3 is not valid"));
    EXPECT_TRUE(cap->Contains("a loop count of 0 is not valid"));
    EXPECT_TRUE(cap->Contains("the start value is not a number"));
    EXPECT_TRUE(cap->Contains("Tween::Scale on 'B': the duration -1 is not valid"));
    Step(2); // linear, from the current value, without delay, once
    EXPECT_EQ(ScaleX(), 1.5f);
    EXPECT_EQ(b->transform().localScale.x, 2.0f);
    Step(2);
    // One completion from each of the two tweens.
    EXPECT_EQ(completed, 2);
    // Another second without a further completion shows that a loop count of 0 became a single run
    // and not an endless one.
    Step(4);
    EXPECT_EQ(completed, 2);
}

// Teardown calls OnDestroy, where components commonly stop their own tweens.
struct StopsItsTweensOnDestroy : Component {
    // This runs while the world is being torn down, so killing by target has to work at that point
    // even with the object's tweens still listed.
    void OnDestroy() override { Tween::Kill(gameObject()); }
};

TEST(TweenTeardownTest, AWorldClosingWithTweensRunningIsClean) {
    // Shared ownership makes the callables countable: each one that is still stored somewhere
    // holds a copy and raises use_count.
    auto counter = std::make_shared<int>(0);
    {
        World world;
        GameObject* go = world.CreateGameObject("Spinner");
        go->AddComponent<StopsItsTweensOnDestroy>();
        Tween::Scale(go, {2, 2, 2}, 1.0f).SetLoops(-1).OnComplete([counter] { ++*counter; });
        Tween::Value(go, 0, 1, 1.0f, [counter](float) { ++*counter; });
        // One frame of 0.1 s calls the setter once and leaves both tweens unfinished, so they are
        // still running when the scope closes.
        world.Frame(0.1);
    }
    EXPECT_EQ(counter.use_count(), 1); // the callables went with their world
    EXPECT_EQ(*counter, 1);            // one update; no completion on the way out
}

} // namespace
