// Values, timing and loops.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/core/Debug.h"

using namespace Engine;
using TweenTesting::Gauge;

namespace {

class TweenTest : public TweenTesting::TweenFixture {};

TEST_F(TweenTest, ScalePassesThroughTheEasedValueAndLandsExactlyOnItsEnd) {
    int completed = 0;
    TweenHandle h =
        Tween::Scale(box, {3, 3, 3}, 1.0f).SetEase(Ease::OutQuad).OnComplete([&] { ++completed; });
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(Tween::IsTweening(box));
    Step(2);
    EXPECT_EQ(box->transform().localScale, Vector3(2.5f, 2.5f, 2.5f)); // 1 + 2 * OutQuad(0.5)
    EXPECT_EQ(completed, 0);
    Step(2);
    EXPECT_EQ(box->transform().localScale, Vector3(3, 3, 3));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(Tween::IsTweening(box));
}

// 30 frames of 1/60 s add up to a hair under 0.5 s; a half-second tween must still end on frame 30.
TEST_F(TweenTest, RoundDurationsEndOnTheirFrameAtSixtyFps) {
    bool done = false;
    Tween::MoveLocal(box, {6, 0, 0}, 0.5f).OnComplete([&] { done = true; });
    world.Frames(29, 1.0 / 60);
    EXPECT_FALSE(done);
    EXPECT_LT(box->transform().localPosition.x, 6.0f);
    world.Frame(1.0 / 60);
    EXPECT_TRUE(done);
    EXPECT_EQ(box->transform().localPosition.x, 6.0f);
}

TEST_F(TweenTest, MoveWorksInWorldSpaceAndMoveLocalInTheParentsSpace) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 2};
    GameObject* a = world.CreateGameObject("A", &parent->transform());
    GameObject* b = world.CreateGameObject("B", &parent->transform());
    Tween::Move(a, {4, 2, 0}, 0.5f);
    Tween::MoveLocal(b, {4, 2, 0}, 0.5f);
    Step(1);
    EXPECT_EQ(a->transform().Position(), Vector3(7, 1, 0)); // halfway from the parent's origin at (10,0,0)
    Step(1);
    EXPECT_EQ(a->transform().Position(), Vector3(4, 2, 0));
    EXPECT_EQ(a->transform().localPosition, Vector3(-3, 1, 0));
    EXPECT_EQ(b->transform().localPosition, Vector3(4, 2, 0));
    EXPECT_EQ(b->transform().Position(), Vector3(18, 4, 0));
}

// A designer delays a fill behind another animation that changes it: the fill must start from the value
// the gauge has when the delay ends.
TEST_F(TweenTest, DelayHoldsTheTargetAndTheStartValueIsReadWhenItEnds) {
    auto* gauge = box->AddComponent<Gauge>();
    gauge->fillAmount = 0.1f;
    Tween::To(
        gauge, [gauge] { return gauge->fillAmount; }, [gauge](float v) { gauge->fillAmount = v; }, 1.0f, 1.0f)
        .SetDelay(0.5f);
    Tween::MoveLocal(box, {10, 0, 0}, 1.0f).SetDelay(0.5f);
    Step(1);
    EXPECT_EQ(gauge->fillAmount, 0.1f);
    EXPECT_EQ(box->transform().localPosition.x, 0.0f);
    gauge->fillAmount = 0.5f; // changed by something else during the delay
    box->transform().localPosition.x = 6;
    Step(1); // delay over: each starts from where its target is now
    EXPECT_EQ(gauge->fillAmount, 0.5f);
    EXPECT_EQ(box->transform().localPosition.x, 6.0f);
    Step(2);
    EXPECT_EQ(gauge->fillAmount, 0.75f);
    EXPECT_EQ(box->transform().localPosition.x, 8.0f);
    Step(2);
    EXPECT_EQ(gauge->fillAmount, 1.0f);
    EXPECT_EQ(box->transform().localPosition.x, 10.0f);
}

TEST_F(TweenTest, TimeLeftOverWhenTheDelayEndsIsNotLost) {
    Tween::MoveLocal(box, {8, 0, 0}, 1.0f).SetDelay(0.125f);
    Step(1); // 0.125 s of delay, then 0.125 s of motion
    EXPECT_EQ(box->transform().localPosition.x, 1.0f);
    Step(3);
    EXPECT_EQ(box->transform().localPosition.x, 7.0f);
}

TEST_F(TweenTest, SetFromStartsThereInsteadOfTheCurrentValue) {
    box->transform().localScale = {5, 5, 5};
    Tween::Scale(box, {1, 1, 1}, 1.0f).SetFrom(0); // a pop from nothing
    Step(2);
    EXPECT_EQ(box->transform().localScale, Vector3(0.5f, 0.5f, 0.5f));

    float seen = -1;
    Tween::Value(box, 10, 20, 1.0f, [&](float v) { seen = v; }).SetFrom(Vector3(4, 99, 99)); // x only
    Step(2);
    EXPECT_EQ(seen, 12.0f);
}

TEST_F(TweenTest, LoopsEndWhereTheyShouldAndCompleteOnce) {
    struct Case {
        const char* name;
        int count;
        LoopType type;
        int framesToEnd;      // of 0.25 s, with loops of 1 s
        float intoSecondLoop; // a quarter second into the second loop: tells the direction apart
        float end;
    };
    const Case cases[] = {
        {"restart x3", 3, LoopType::Restart, 12, 1.25f, 2},
        {"yoyo x2 comes back", 2, LoopType::Yoyo, 8, 1.75f, 1},
        {"yoyo x3 ends away", 3, LoopType::Yoyo, 12, 1.75f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->transform().localScale = {1, 1, 1};
        int completed = 0;
        TweenHandle h =
            Tween::Scale(box, {2, 2, 2}, 1.0f).SetLoops(c.count, c.type).OnComplete([&] { ++completed; });
        Step(1);
        EXPECT_EQ(ScaleX(), 1.25f);
        Step(4);
        EXPECT_EQ(ScaleX(), c.intoSecondLoop);
        Step(c.framesToEnd - 6);
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(h.IsActive());
        Step(1);
        EXPECT_EQ(ScaleX(), c.end);
        EXPECT_EQ(completed, 1);
        Step(8);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(ScaleX(), c.end);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndNeverComplete) {
    int completed = 0;
    TweenHandle h =
        Tween::Scale(box, {2, 2, 2}, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Step(401); // an odd number of quarter seconds: midway through some loop
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(ScaleX(), 1.5f);
    h.Kill();
    Step(4);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(ScaleX(), 1.5f);
}

// A frame far longer than a loop (a stall) skips whole loops instead of replaying them one by one.
TEST_F(TweenTest, AFrameLongerThanSeveralLoopsLandsInTheRightOne) {
    int completed = 0;
    Tween::Scale(box, {2, 2, 2}, 0.01f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completed; });
    world.Frame(0.025); // two and a half loops: midway through the third, forward again
    EXPECT_NEAR(ScaleX(), 1.5f, 1e-4);
    world.Frame(0.25);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ScaleX(), 2.0f);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroAndRealTimeOnesGoOn) {
    GameObject* menu = world.CreateGameObject("PauseMenu");
    bool menuDone = false;
    Tween::Scale(box, {2, 2, 2}, 1.0f);
    Tween::Scale(menu, {2, 2, 2}, 1.0f).SetUpdate(true).OnComplete([&] { menuDone = true; });
    Step(1);
    world.SetTimeScale(0);
    Step(3);
    EXPECT_EQ(ScaleX(), 1.25f);
    EXPECT_EQ(menu->transform().localScale.x, 2.0f);
    EXPECT_TRUE(menuDone);
    world.SetTimeScale(0.5);
    Step(2); // 0.25 s of game time
    EXPECT_EQ(ScaleX(), 1.5f);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndOnTheFirstUpdate) {
    int completed = 0;
    Tween::Scale(box, {4, 4, 4}, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(ScaleX(), 1.0f); // nothing happens before the tween phase
    Step(1);
    EXPECT_EQ(ScaleX(), 4.0f);
    EXPECT_EQ(completed, 1);

    // Back-and-forth of no length ends where it began; endless loops of no length can't be.
    ScopedLogCapture cap;
    Tween::Scale(box, {9, 9, 9}, 0).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Tween::MoveLocal(box, {1, 0, 0}, 0).SetLoops(-1).OnComplete([&] { ++completed; });
    Step(1);
    EXPECT_EQ(ScaleX(), 4.0f);
    EXPECT_EQ(box->transform().localPosition.x, 1.0f);
    EXPECT_EQ(completed, 3);
    EXPECT_TRUE(cap->Contains("can't loop forever"));
}

// Created during Update, a tween is set up before this frame is drawn (its From value shows at once) but
// its time counts from the next frame, like a tween created between frames.
struct PopsInOnFirstUpdate : Component {
    bool done = false;
    TweenHandle handle;
    void Update() override {
        if (handle.IsNone())
            handle =
                Tween::Scale(gameObject(), {1, 1, 1}, 0.5f).SetFrom(0).OnComplete([this] { done = true; });
    }
};

TEST_F(TweenTest, ATweenStartedInUpdateShowsItsStartThatFrameAndMovesFromTheNext) {
    auto* pop = box->AddComponent<PopsInOnFirstUpdate>();
    Step(1);
    EXPECT_EQ(ScaleX(), 0.0f);
    Step(1);
    EXPECT_EQ(ScaleX(), 0.5f);
    Step(1);
    EXPECT_EQ(ScaleX(), 1.0f);
    EXPECT_TRUE(pop->done);
}

} // namespace
