// Animation controllers on the game clock: parameters, transitions, events and poses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

// Sixty frames make one second, so the frame counts in the tests read as times: 30 frames are half
// a second.
constexpr double kFrame = 1.0 / 60;

// Degrees about y of a rotation that turns only about y.
float Yaw(const Quaternion& q) {
    // A turn by an angle about y has y = sin(angle / 2) and w = cos(angle / 2), so atan2 gives
    // half the angle. For 90 degrees both are 0.707, atan2 gives 45 degrees, and doubling restores
    // 90.
    return 2 * std::atan2(q.y, q.w) * 180 / 3.14159265f;
}

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    GameObject* figure = nullptr;
    GameObject* arm = nullptr;
    // Shared with the animator and left open to change: tests add states, transitions and events
    // to it or its clips, some before Make() and some while it plays.
    std::shared_ptr<AnimatorController> controller = AnimatorController::Make("Figure");

    void SetUp() override {
        // Comes first, so the objects below are created in a world that has already been reset.
        TestSupport::ResetEngine(&world);
        figure = world.CreateGameObject("Figure");
        GameObject* body = world.CreateGameObject("Body", &figure->transform());
        arm = world.CreateGameObject("Arm", &body->transform());
        // Idle holds the arm down; Walk swings it about y once a second; Attack raises it in 0.5 s.
        auto idle = AnimationClip::Make("idle", true);
        // A full path from the figure, while the walk clip names just "Arm", which lies one level
        // deeper. Both ways of naming a node have to reach the same arm.
        idle->Rotation("Body/Arm", 0, {0, 0, 0});
        auto walk = AnimationClip::Make("walk", true);
        walk->Rotation("Arm", 0, {0, 0, 0}).Rotation("Arm", 0.5f, {0, 40, 0}).Rotation("Arm", 1, {0, 0, 0});
        auto attack = AnimationClip::Make("attack");
        // An empty path means the animated object itself, so this clip moves the figure along z,
        // from 0 to 1 in half a second.
        attack->Position("", 0, {0, 0, 0}).Position("", 0.5f, {0, 0, 1});
        controller->AddTrigger("walk").AddTrigger("run").AddTrigger("attack").AddBool("angry");
        controller->AddInt("lives", 3).AddFloat("speed");
        // Idle is added first and is the state the animator starts in. Run shares the walk clip at
        // speed 2, so an event added to that clip fires in both states.
        controller->AddState("Idle", idle).AddState("Walk", walk).AddState("Run", walk, 2);
        controller->AddState("Attack", attack);
        // An empty source state stands for any state, so "walk" and "run" work from everywhere,
        // while "attack" is taken from Run alone.
        controller->AddTransition("", "Walk").When("walk");
        controller->AddTransition("", "Run").When("run");
        controller->AddTransition("Run", "Attack").When("attack");
        // No condition is set: the transition is taken once the attack clip has played through
        // once, at normalized time 1.
        controller->AddTransition("Attack", "Idle").ExitTime(1);
    }
    // Runs one frame, in which the animator finds its controller. Names that match nothing are
    // reported during this call, so a test that counts log lines must start its capture before it.
    Animator* Make() {
        auto* a = figure->AddComponent<Animator>(); // switched on before it has a controller
        a->controller = controller;
        world.Frame(kFrame);
        EXPECT_EQ(a->CurrentStateName(), "Idle") << "it starts once it has one";
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
};

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsUsedUp) {
    Animator* a = Make();
    a->SetTrigger("run");
    world.Frame(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_FALSE(a->IsTriggerSet("run"));
    // Leaves Run by hand. Were "run" still set, the any-state transition would take the animator
    // straight back during the next three frames.
    a->Play("Idle");
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "the used trigger does not fire again";

    // A trigger no transition takes from here waits until one does.
    a->SetTrigger("attack");
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->IsTriggerSet("attack"));
    // Both triggers are now set. The first frame takes Idle to Run, and only from there can the
    // waiting "attack" be used, one frame later.
    a->SetTrigger("run");
    world.Frame(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Run") << "one transition per frame";
    world.Frame(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    EXPECT_FALSE(a->IsTriggerSet("attack"));

    // "Any state" does not restart the state it is in unless told to.
    a->Play("Walk", 0.25f);
    a->SetTrigger("walk");
    world.Frame(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    EXPECT_GT(a->NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, ADoorFollowsItsBoolAndHoldsIt) {
    auto open = AnimationClip::Make("open"), shut = AnimationClip::Make("close");
    open->Rotation("Hinge", 0, {0, 0, 0}).Rotation("Hinge", 1, {0, 90, 0});
    shut->Rotation("Hinge", 0, {0, 90, 0}).Rotation("Hinge", 1, {0, 0, 0});
    auto door = AnimatorController::Make("Door");
    door->AddBool("openDoor").AddState("Closed", shut).AddState("Open", open);
    // Without a mode the condition asks for the bool to be true, and IfNot asks for false. A bool
    // is not used up, so the door stays in the state its value calls for.
    door->AddTransition("Closed", "Open").When("openDoor");
    door->AddTransition("Open", "Closed").When("openDoor", ConditionMode::IfNot);
    GameObject* go = world.CreateGameObject("Door_Main");
    GameObject* hinge = world.CreateGameObject("Hinge", &go->transform());
    Animator* a = nullptr;
    {
        // The controller is assigned inside the batch that adds the component, unlike in Make(),
        // where the animator is switched on before it has one.
        World::Batch build(world);
        a = go->AddComponent<Animator>();
        a->controller = door;
    }
    // The door starts in Closed, whose clip swings from 90 to 0 degrees in one second. Seventy
    // frames are enough to play it out.
    Frames(70);
    EXPECT_NEAR(Yaw(hinge->transform().localRotation), 0, 0.01f);
    a->SetBool("openDoor", true);
    Frames(30); // half a second into the swing
    EXPECT_EQ(a->CurrentStateName(), "Open");
    // The swing covers 90 degrees in 60 frames, or 1.5 a frame, so a tolerance of 2 allows for a
    // difference of one frame.
    EXPECT_NEAR(Yaw(hinge->transform().localRotation), 45, 2);
    Frames(120);
    EXPECT_EQ(a->CurrentStateName(), "Open") << "the bool holds";
    EXPECT_TRUE(a->GetBool("openDoor"));
    EXPECT_NEAR(Yaw(hinge->transform().localRotation), 90, 0.01f) << "and the clip holds its last key";
    world.SetTimeScale(0);
    a->SetBool("openDoor", false);
    Frames(30);
    EXPECT_EQ(a->CurrentStateName(), "Closed");
    // The transition is taken even at time scale 0, but the clip does not advance. Closed begins
    // at 90 degrees, where Open ended, so the door does not jump.
    EXPECT_NEAR(Yaw(hinge->transform().localRotation), 90, 0.01f) << "frozen time: the swing waits";
    world.SetTimeScale(1);
    Frames(70);
    EXPECT_NEAR(Yaw(hinge->transform().localRotation), 0, 0.01f);
}

TEST_F(AnimatorTest, NumbersCompareWithTheirThresholds) {
    // Added before Make(), on top of the transitions from set-up. Both speed transitions use 0.1,
    // so at exactly 0.1 neither of them is taken.
    controller->AddTransition("Idle", "Walk").When("speed", ConditionMode::Greater, 0.1f);
    controller->AddTransition("Walk", "Idle").When("speed", ConditionMode::Less, 0.1f);
    controller->AddTransition("Idle", "Attack").When("lives", ConditionMode::Equals, 0);
    Animator* a = Make();
    struct Case {
        float speed;
        int lives;
        const char* state;
    };
    // The rows run in order on one animator, so each result depends on the state before it. In row
    // four lives is 0 but the state is Walk, and the lives transition leaves Idle only. Row five
    // goes back to Idle and uses up the one transition of that frame, so the same values reach
    // Attack in row six.
    const Case cases[] = {{0, 3, "Idle"},    {0.1f, 3, "Idle"}, {0.5f, 3, "Walk"},
                          {0.5f, 0, "Walk"}, {0, 0, "Idle"},    {0, 0, "Attack"}};
    for (const Case& c : cases) {
        a->SetFloat("speed", c.speed);
        a->SetInteger("lives", c.lives);
        world.Frame(kFrame);
        EXPECT_EQ(a->CurrentStateName(), c.state) << "speed " << c.speed << " lives " << c.lives;
    }
    EXPECT_EQ(a->GetInteger("lives"), 0);
}

TEST_F(AnimatorTest, AnExitTimeWaitsForTheClipsEnd) {
    Animator* a = Make();
    a->Play("Attack");
    // The clip lasts 30 frames, so 29 leave it one short of the end with z at 29/30. The tolerance
    // of 0.01 is less than the 1/30 that one frame adds.
    Frames(29);
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    EXPECT_NEAR(figure->transform().localPosition.z, 29 / 30.0f, 0.01f);
    // Two frames cross the end with one to spare, so the test does not hang on the summed time
    // being exactly 0.5.
    Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_NEAR(figure->transform().localPosition.z, 1, 1e-5f) << "idle does not move the root";
}

TEST_F(AnimatorTest, AnEventCallsItsOperationOncePerPass) {
    auto walk = controller->states[controller->StateIndex("Walk")].clip;
    // The clips are changed through the controller's states before Make(), so the events are there
    // when the animator first binds them.
    walk->Event(0, "Step").Event(0.5f, "Land");
    auto attack = controller->states[controller->StateIndex("Attack")].clip;
    attack->Event(0.5f, "Hit");
    Animator* a = Make();
    int steps = 0, lands = 0, hits = 0;
    a->BindEvent("Step", [&] { ++steps; });
    a->BindEvent("Land", [&] { ++lands; });
    a->BindEvent("Hit", [&] { ++hits; });
    a->Play("Walk");
    Frames(180); // three seconds: three passes
    // Step sits at the very start of the clip, so the start of the first pass counts too: 0, 1 and
    // 2 seconds make three.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(lands, 3);
    int before = lands;
    // The steps run from 3 to 5 seconds and stop on the event's own time at 3.5 and 4.5. Two calls
    // show that stopping there neither skips the event nor fires it twice.
    for (int i = 0; i < 4; ++i)
        a->Advance(0.5f);
    EXPECT_EQ(lands - before, 2) << "every pass once, whatever the step";
    before = lands;
    // From 5 to 8.5 seconds Land falls at 5.5, 6.5 and 7.5. The one at 8.5, where the step stops,
    // is left for the next step.
    a->Advance(3.5f); // one long frame over three and a half passes
    EXPECT_EQ(lands - before, 3);

    // A clip that plays once fires once, even when it ends by itself and holds its pose.
    a->Play("Attack");
    // Hit lies on the last moment of a 0.5 second clip, and this step runs far past it. The event
    // has to fire before the exit to Idle, and once only.
    a->Advance(2);
    EXPECT_EQ(hits, 1);
    a->Play("Run"); // Run plays the walk clip twice as fast
    a->SetTrigger("attack");
    // A short step to move from Run to Attack. The next one, 0.6 seconds, outlasts the clip, so
    // Hit fires a second time and the exit leads to Idle.
    a->Advance(0.1f);
    a->Advance(0.6f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(hits, 2);
}

TEST_F(AnimatorTest, AnEventThatChangesTheStateEndsTheOldPass) {
    auto walk = controller->states[controller->StateIndex("Walk")].clip;
    walk->Event(0.25f, "Stop").Event(0.75f, "Late");
    Animator* a = Make();
    int late = 0;
    a->BindEvent("Stop", [&] { a->Play("Idle"); });
    a->BindEvent("Late", [&] { ++late; });
    a->Play("Walk");
    // One step spans both events. Stop at 0.25 switches to Idle from inside its callback, so Late
    // at 0.75 must be dropped although the step had time for it.
    a->Advance(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(late, 0);
}

TEST_F(AnimatorTest, SwitchingTheAnimatorOnReplaysItsDefaultState) {
    controller->defaultState = "Walk";
    Animator* a = nullptr;
    {
        World::Batch build(world);
        a = figure->AddComponent<Animator>();
        a->controller = controller;
        // Disabled before the batch ends, so the animator has entered no state when the empty name
        // is checked below.
        a->SetEnabled(false); // as a switch or a kitchen door waits in the scene
    }
    EXPECT_EQ(a->CurrentStateName(), "");
    a->SetEnabled(true);
    // Checked without a frame in between: switching on enters the default state at once.
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    Frames(15);
    // Fifteen frames are 0.25 seconds, half of the way to 40 degrees. A frame is worth 1.33
    // degrees, so the tolerance of 1 does not forgive a frame too many or too few.
    EXPECT_NEAR(Yaw(arm->transform().localRotation), 20, 1);
    a->SetTrigger("run");
    a->SetBool("angry", true);
    Frames(2);
    // The rest relies on having left the default state, as a return to Walk would otherwise prove
    // nothing.
    ASSERT_EQ(a->CurrentStateName(), "Run");

    a->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(a->CurrentStateName(), "Run") << "a disabled animator stands still";
    a->SetEnabled(true);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0);
    EXPECT_NEAR(Yaw(arm->transform().localRotation), 0, 0.01f) << "posed at its start at once";
    EXPECT_TRUE(a->GetBool("angry")) << "parameters keep their values";

    figure->SetActive(false);
    // Called while the object is inactive, so that Idle would show if coming back kept the last
    // requested state instead of starting over.
    a->Play("Idle");
    figure->SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "Walk") << "the object coming back does the same";
}

TEST_F(AnimatorTest, NamesThatMatchNothingAreLoggedOnceAndIgnored) {
    // Neither name exists in the controller, and adding them comes before the capture. The
    // messages counted below therefore come from binding the controller in Make().
    controller->AddTransition("Idle", "Dance").When("walk");
    controller->AddTransition("Idle", "Run").When("jump");
    ScopedLogCapture log;
    Animator* a = Make();
    EXPECT_EQ(log->Count("\"Dance\""), 1u);
    EXPECT_EQ(log->Count("\"jump\""), 1u);
    struct Call {
        const char* what;
        std::function<void()> call;
        const char* logged;
    };
    const Call calls[] = {
        {"missing state", [&] { a->Play("Fly"); }, "no state \"Fly\""},
        {"missing trigger", [&] { a->SetTrigger("jump"); }, "no parameter \"jump\""},
        {"missing bool", [&] { a->SetBool("openDoor", true); }, "no parameter \"openDoor\""},
        {"wrong type", [&] { a->SetBool("walk", true); }, "\"walk\" is a trigger, not a bool"},
        {"not a number", [&] { a->SetFloat("speed", std::nanf("")); }, "not a number"},
        {"unbound event",
         [&] {
             // Index 1 is Walk, the second state added. The call plays past the event twice and is
             // itself made twice, so many unbound events must still give a single line.
             controller->states[1].clip->Event(0.1f, "Wave");
             a->Play("Walk");
             a->Advance(0.2f);
             a->Play("Walk");
             a->Advance(0.2f);
         },
         "\"Wave\", which nothing bound"},
    };
    for (const Call& c : calls) {
        c.call();
        // The repeat is the point: a name that is wrong in every frame must not fill the log.
        c.call();
        EXPECT_EQ(log->Count(c.logged), 1u) << c.what;
    }
    EXPECT_FALSE(a->GetBool("openDoor"));
    // The refused NaN was not stored. Kept as a parameter it would make every later comparison
    // with it false.
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0);
    a->Play("Idle");
    a->SetTrigger("walk"); // the transition to the missing state is skipped, the any-state one is taken
    a->Advance(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Walk");

    // A trigger, a Play and a frame all meet the missing controller and share one message. The
    // count covers the whole test, so it also shows that Make() logs none for its brief moment
    // without one.
    Animator* bare = world.CreateGameObject("Bare")->AddComponent<Animator>();
    bare->SetTrigger("run");
    bare->Play("Idle");
    world.Frame(kFrame);
    EXPECT_EQ(bare->CurrentStateName(), "");
    EXPECT_EQ(log->Count("no controller"), 1u);
}

TEST_F(AnimatorTest, ACurveOnANodeThatIsNotThereIsSkipped) {
    auto clip = AnimationClip::Make("wave", true);
    // One curve has no node to move and the other does. The missing one must not stop its
    // neighbour in the same clip.
    clip->Position("Tail", 0, {0, 1, 0}).Position("Arm", 0, {0, 2, 0});
    controller->AddState("Wave", clip);
    ScopedLogCapture log;
    Animator* a = Make();
    EXPECT_EQ(log->Count("\"Tail\""), 1u);
    // No frame follows, so the check below also relies on Play posing the nodes at once.
    a->Play("Wave");
    EXPECT_FLOAT_EQ(arm->transform().localPosition.y, 2) << "found deeper down by its name";
}

TEST_F(AnimatorTest, AControllerThatContentChangesWhilePlayingIsBoundAgain) {
    Animator* a = Make();
    auto nod = AnimationClip::Make("nod");
    nod->Position("Arm", 0, {0, 0, 0}).Position("Arm", 1, {0, 1, 0});
    controller->AddState("Nod", nod);
    // This transition and the any-state one from set-up both wait for "walk". The state's own
    // wins, although it was added later.
    controller->AddTransition("Nod", "Idle").When("walk"); // to Idle, not taking the any-state Walk
    a->Play("Nod");
    a->Advance(0.5f);
    EXPECT_NEAR(arm->transform().localPosition.y, 0.5f, 1e-5f);
    // Changes the clip in the middle of playing. The position must run on from 0.5 to 0.6, so
    // binding again may not reset the time.
    nod->Scale("Arm", 0, {2, 2, 2}); // a curve added to a clip that is bound already
    a->Advance(0.1f);
    EXPECT_NEAR(arm->transform().localPosition.y, 0.6f, 1e-5f);
    a->SetTrigger("walk");
    a->Advance(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST(AnimationClipTest, CurvesInterpolateAndHoldOutsideTheirKeys) {
    auto clip = AnimationClip::Make("c");
    // The scale keys are given latest first on purpose. Scale and rotation with the same path
    // share one track, which is why tracks[0] holds both.
    clip->Scale("", 1, {3, 3, 3}).Scale("", 0.5f, {1, 1, 1}).Rotation("", 0, {0, 170, 0});
    clip->Rotation("", 1, {0, -170, 0});
    const auto& track = clip->tracks[0];
    EXPECT_FLOAT_EQ(clip->Length(), 1);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track.scale, 0).x, 1) << "keys are kept in time order";
    // Halfway between the keys at 0.5 and 1, so the scale is halfway between 1 and 3. At 0 and at
    // 5, outside the keys, the nearest key's value holds.
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track.scale, 0.75f).x, 2);
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track.scale, 5).x, 3);
    float mid = Yaw(AnimationClip::Sample(track.rotation, 0.5f));
    // From 170 to -170 is 20 degrees by way of 180 and 340 by way of 0. The middle may come out as
    // 180 or -180, which are the same turn, hence fabs.
    EXPECT_NEAR(std::fabs(mid), 180, 0.5f) << "the short way round through 180, not through 0";
}

} // namespace
