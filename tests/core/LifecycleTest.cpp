/*
 * Checks the order in which a World sends life-cycle messages, and what leans on it: removal,
 * references, look-ups, templates, transforms, delayed calls and events. A Recorder notes a line
 * for each message it gets, and g_log leads those lines to the log of the running LifecycleTest. A
 * test drives the world with Frame or Frames at a chosen frame length, then compares the whole
 * sequence returned by Take, so a missing, extra or misplaced message fails it. Tests that count
 * or look at state use small components of their own instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

std::vector<std::string>* g_log = nullptr;

void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Records every message it receives, tagged with its object's name.
class Recorder : public Component {
public:
    void Awake() override { Note(Name() + ".Awake"); }
    void OnEnable() override { Note(Name() + ".OnEnable"); }
    void Start() override { Note(Name() + ".Start"); }
    void FixedUpdate() override { Note(Name() + ".FixedUpdate"); }
    void Update() override {
        Note(Name() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note(Name() + ".LateUpdate"); }
    void OnDisable() override { Note(Name() + ".OnDisable"); }
    void OnDestroy() override { Note(Name() + ".OnDestroy"); }
    std::function<void(Recorder&)> onUpdate;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetEngine(&world);
        g_log = &log;
    }
    // log is declared after world and so is destroyed before it; with the pointer cleared, a
    // message sent while the world goes down cannot reach a dead vector.
    void TearDown() override { g_log = nullptr; }
    // Hands back the lines since the last call and empties the log, so each expectation covers one
    // stretch of the test; a bare call throws away the lines of the set-up.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    World world;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsStartOnceBeforeUpdateInFixedOrder) {
    world.time().fixedDeltaTime = 1.0 / 60; // one fixed step per frame keeps the expectation readable
    world.CreateGameObject("A")->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));

    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto* spawner = world.CreateGameObject("S")->AddComponent<Recorder>();
    world.Frame(1.0 / 60);
    Take();
    bool spawned = false;
    spawner->onUpdate = [&](Recorder& self) {
        if (spawned) return;
        spawned = true;
        self.world().CreateGameObject("B")->AddComponent<Recorder>();
        Note("after-create");
    };
    world.time().fixedDeltaTime = 10; // keep fixed steps out of this test
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"S.Update", "B.Awake", "B.OnEnable", "after-create", "S.LateUpdate"}));
    world.Frame(1.0 / 60);
    // Waiting Starts run ahead of the whole Update pass, so B starts even before S, the older
    // object, updates.
    EXPECT_EQ(Take(), (Lines{"B.Start", "S.Update", "B.Update", "S.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, BatchedBuildAwakensAfterDesignerFieldsAreSet) {
    struct Field : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Field* f;
    {
        World::Batch batch(world);
        f = world.CreateGameObject("F")->AddComponent<Field>();
        f->value = 7;
        // Awake is held back until the batch closes; had it run inside AddComponent it would have
        // stored 0 here, and the 7 would have come too late.
        EXPECT_EQ(f->seenInAwake, -1);
    }
    EXPECT_EQ(f->seenInAwake, 7);
}

TEST_F(LifecycleTest, RemovalDuringFrameTakesEffectAtItsEnd) {
    world.time().fixedDeltaTime = 10;
    auto* a = world.CreateGameObject("A")->AddComponent<Recorder>();
    world.CreateGameObject("B")->AddComponent<Recorder>();
    world.Frame(1.0 / 60);
    Take();
    Ref<Recorder> ref(a);
    a->onUpdate = [](Recorder& self) { self.world().Destroy(self.gameObject()); };
    world.Frame(1.0 / 60);
    // B still updates in the frame of the request; A goes at the end, OnDisable before OnDestroy.
    EXPECT_EQ(Take(),
              (Lines{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("A"), nullptr);
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndDisablesOnDeactivation) {
    world.time().fixedDeltaTime = 10;
    GameObject* parent = world.CreateGameObject("P");
    // The parent is switched off first, so the Recorder is added under an inactive hierarchy and
    // gets no Awake, though its own object was never switched off.
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("C", &parent->transform());
    child->AddComponent<Recorder>();
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"C.Awake", "C.OnEnable"}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"C.Start", "C.Update", "C.LateUpdate"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"C.OnDisable"}));
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"C.OnEnable", "C.Update", "C.LateUpdate"})); // Awake and Start only once
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesAndStartsWhenFirstEnabled) {
    world.time().fixedDeltaTime = 10;
    Recorder* r;
    {
        // The batch gives room to disable the component before it wakes. Awake depends on the
        // object being active and still comes, whereas OnEnable and Start wait for the component
        // to be enabled.
        World::Batch batch(world);
        r = world.CreateGameObject("A")->AddComponent<Recorder>();
        r->SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Lines{"A.Awake"}));
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (Lines{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsWithoutPerFrameWorkStayOutOfTheLists) {
    struct Quiet : Component {};
    struct Busy : Component {
        void Update() override {}
    };
    // The mask is a compile-time constant showing which per-frame methods a type overrides.
    // Recorder also overrides Awake, Start and others, yet these add no bit, as they are not
    // called every frame.
    static_assert(Component::CallbackMaskOf<Quiet>() == 0);
    static_assert(Component::CallbackMaskOf<Busy>() == kUpdateBit);
    static_assert(Component::CallbackMaskOf<Recorder>() == (kUpdateBit | kFixedUpdateBit | kLateUpdateBit));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = world.CreateGameObject("C")->AddComponent<Counter>();
    world.Frames(50, 0.02); // one second of 0.02 s frames
    EXPECT_EQ(c->fixed, 50);
    world.SetTimeScale(0);
    world.Frames(50, 0.02);
    EXPECT_EQ(c->fixed, 50);
    world.SetTimeScale(2);
    // Ten frames of 0.02 s at scale 2 make 0.4 s of game time, which is 20 steps of 0.02 s on top
    // of the 50.
    world.Frames(10, 0.02);
    EXPECT_EQ(c->fixed, 70);
}

TEST_F(LifecycleTest, LongStallIsClampedToTheMaximumDelta) {
    // The 5 s frame counts as a third of a second, and realtime grows by that same clamped amount,
    // not by the length passed in.
    world.Frame(5.0);
    EXPECT_NEAR(world.time().deltaTime, 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(world.time().realtime, 1.0 / 3.0, 1e-9);
}

TEST_F(LifecycleTest, EmptyReferenceLogsOneLineNamingComponentAndObjectAndFrameGoesOn) {
    struct Holder : Component {
        Ref<GameObject> target;
        int after = 0;
        void Update() override {
            // The empty reference throws here, which skips the increment below; the frame loop
            // catches the error, logs it and goes on to the other components.
            target->SetActive(false);
            ++after;
        }
    };
    struct Other : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    ScopedLogCapture cap;
    auto* h = world.CreateGameObject("Holder")->AddComponent<Holder>();
    GameObject* victim = world.CreateGameObject("Victim");
    h->target = victim;
    auto* other = world.CreateGameObject("Other")->AddComponent<Other>();
    world.DestroyImmediate(victim);
    world.Frame(1.0 / 60);

    auto lines = cap->Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("MissingReferenceException"), std::string::npos);
    EXPECT_NE(lines[0].text.find("Holder"), std::string::npos);
    EXPECT_NE(lines[0].text.find("'Holder'"), std::string::npos);
    EXPECT_EQ(h->after, 0);
    EXPECT_EQ(other->updates, 1);

    // A reference that was never set throws as well, and outside a frame the error reaches the
    // caller.
    Ref<Holder> never;
    EXPECT_THROW(never->target, MissingReferenceError);
}

TEST_F(LifecycleTest, ReferencesReadEmptyAfterRemovalEvenWhenSlotsAreReused) {
    GameObject* a = world.CreateGameObject("A");
    auto* comp = a->AddComponent<Recorder>();
    Ref<GameObject> ra(a);
    Ref<Recorder> rc(comp);
    world.Destroy(a);
    EXPECT_TRUE(ra);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // New objects of the same kind may take over the freed places; the old references must stay
    // empty and not come to mean a newcomer.
    for (int i = 0; i < 10; ++i)
        world.CreateGameObject("new")->AddComponent<Recorder>();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    EXPECT_TRUE(ra == nullptr);
}

// The world's queues (objects of a batch, pending Starts, removals) keep their storage from frame to
// frame while callbacks add to the one being worked through: an Awake that instantiates (a batch ended
// inside another's), a Start that creates an object, an OnDestroy that removes another. Each round must
// come out whole, also once the storage is reused.
TEST_F(LifecycleTest, QueuesFilledFromTheirOwnCallbacksLoseNothingRoundAfterRound) {
    struct Hooks : Component {
        std::function<void(Hooks&)> awake, start, destroyed;
        void Awake() override {
            Note(Name() + ".Awake");
            if (awake) awake(*this);
        }
        void Start() override {
            Note(Name() + ".Start");
            if (start) start(*this);
        }
        void OnDestroy() override {
            Note(Name() + ".OnDestroy");
            if (destroyed) destroyed(*this);
        }
    };
    const Template inner{"Inner", [](World& w) {
                             GameObject* go = w.CreateGameObject("Inner");
                             go->AddComponent<Hooks>();
                             return go;
                         }};
    const size_t objectsBefore = world.ObjectCount();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            // Without the batch Outer would wake inside AddComponent, before its awake hook is
            // set, and Inner would not be built.
            World::Batch batch(world);
            auto* outer = world.CreateGameObject("Outer")->AddComponent<Hooks>();
            world.CreateGameObject("Plain")->AddComponent<Hooks>();
            outer->awake = [&inner](Hooks& self) { self.world().Instantiate(inner); };
            outer->start = [](Hooks& self) { self.world().CreateGameObject("Late")->AddComponent<Hooks>(); };
            outer->destroyed = [](Hooks& self) { self.world().Destroy(self.world().Find("Inner")); };
        }
        EXPECT_EQ(Take(), (Lines{"Outer.Awake", "Inner.Awake", "Plain.Awake"}));
        world.Frame(1.0 / 60);
        // Inner starts ahead of Outer, in whose Awake it was built. Late is woken in the middle of
        // Outer's Start but takes its own Start behind Plain, which was already waiting, and still
        // within this frame.
        EXPECT_EQ(Take(), (Lines{"Inner.Start", "Outer.Start", "Late.Awake", "Plain.Start", "Late.Start"}));
        // Inner is left out here: Outer's OnDestroy asks for its removal while the removals are
        // being worked through, and it must still go in the same frame.
        for (const char* name : {"Outer", "Plain", "Late"})
            world.Destroy(world.Find(name));
        world.Frame(1.0 / 60);
        EXPECT_EQ(Take(), (Lines{"Outer.OnDestroy", "Plain.OnDestroy", "Late.OnDestroy", "Inner.OnDestroy"}));
        EXPECT_EQ(world.ObjectCount(), objectsBefore);
    }
}

TEST_F(LifecycleTest, TimedRemovalFollowsGameTime) {
    GameObject* a = world.CreateGameObject("A");
    Ref<GameObject> ra(a);
    world.Destroy(a, 0.5);
    // 29 frames are 0.483 s, just short of 0.5. The 100 frames at scale 0 add nothing, and two
    // more make 31/60, about 0.517 s. The thirtieth lands on the limit itself, where rounding
    // could decide, and is not checked.
    world.Frames(29, 1.0 / 60);
    EXPECT_TRUE(ra);
    world.SetTimeScale(0);
    world.Frames(100, 1.0 / 60);
    EXPECT_TRUE(ra);
    world.SetTimeScale(1);
    world.Frames(2, 1.0 / 60);
    EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, LookUpsSkipInactiveObjectsAndFollowPaths) {
    GameObject* root = world.CreateGameObject("Root");
    GameObject* panel = world.CreateGameObject("Panel", &root->transform());
    GameObject* button = world.CreateGameObject("Button", &panel->transform());
    button->tag = "Answer";
    EXPECT_EQ(world.Find("Button"), button);
    EXPECT_EQ(world.Find("Root/Panel/Button"), button);
    EXPECT_EQ(world.Find("Root/Nope"), nullptr);
    EXPECT_EQ(world.FindWithTag("Answer"), button);
    // Button's own switch is untouched; an inactive parent is enough to hide it from both
    // look-ups.
    panel->SetActive(false);
    EXPECT_EQ(world.Find("Button"), nullptr);
    EXPECT_EQ(world.FindWithTag("Answer"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, TemplatesInstantiateWholeHierarchies) {
    Template t{"Crate", [](World& w) {
                   GameObject* root = w.CreateGameObject("Crate");
                   w.CreateGameObject("Lid", &root->transform())->AddComponent<Recorder>();
                   return root;
               }};
    GameObject* parent = world.CreateGameObject("Shelf");
    GameObject* a = world.Instantiate(t, Vector3{1, 2, 3}, Quaternion::Identity(), &parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().Parent(), &parent->transform());
    EXPECT_EQ(a->transform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Take(), (Lines{"Lid.Awake", "Lid.OnEnable"}));

    ScopedLogCapture cap;
    // A template without a build function yields null and a log line with its name, not a crash.
    EXPECT_EQ(world.Instantiate(Template{"Empty", nullptr}), nullptr);
    EXPECT_TRUE(cap->Contains("Empty"));
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    GameObject* p = world.CreateGameObject("P");
    p->transform().localPosition = {10, 0, 0};
    p->transform().localScale = {2, 2, 2};
    p->transform().localRotation = Quaternion::Euler(0, 90, 0);
    GameObject* c = world.CreateGameObject("C", &p->transform());
    c->transform().localPosition = {0, 0, 1};
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0) and
    // moved by 10 to (12, 0, 0). The shift comes last, or the 10 would be scaled too.
    Vector3 w = c->transform().Position();
    EXPECT_NEAR(w.x, 12, 1e-5);
    EXPECT_NEAR(w.y, 0, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    // With true the world position is kept: the local position is rewritten to x = 12, where the
    // old (0, 0, 1) would have put the child at x = 0.
    c->transform().SetParent(nullptr, true);
    Vector3 after = c->transform().Position();
    EXPECT_NEAR(after.x, 12, 1e-5);
    EXPECT_EQ(c->transform().Parent(), nullptr);
}

TEST_F(LifecycleTest, DelayedCallsRunOnGameTimeAndCancelByName) {
    struct Caller : Component {};
    auto* c = world.CreateGameObject("C")->AddComponent<Caller>();
    int fired = 0, cancelled = 0;
    c->Invoke("Fire", 0.1, [&] { ++fired; });
    c->Invoke("Never", 0.1, [&] { ++cancelled; });
    EXPECT_TRUE(c->IsInvoking("Never"));
    c->CancelInvoke("Never");
    EXPECT_FALSE(c->IsInvoking("Never"));
    world.SetTimeScale(0);
    world.Frames(60, 1.0 / 60);
    EXPECT_EQ(fired, 0);
    world.SetTimeScale(1);
    // The delay of 0.1 s is six frames. Five make 0.083 s and seven 0.117 s, so the checks stay
    // clear of the exact limit; the 60 frames at scale 0 did not count.
    world.Frames(5, 1.0 / 60);
    EXPECT_EQ(fired, 0);
    world.Frames(2, 1.0 / 60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    c->Invoke("Zero", 0, [&] { ++fired; });
    EXPECT_EQ(fired, 1); // never in the same call
    world.Frame(1.0 / 60);
    EXPECT_EQ(fired, 2);
}

TEST_F(LifecycleTest, EventsCallListenersInOrderAndTolerateChangesDuringInvoke) {
    Event e;
    std::vector<int> order;
    int second = 0;
    e.AddListener([&] { order.push_back(1); }, "First");
    second = e.AddListener([&] { order.push_back(2); });
    // The third listener removes the second by the number AddListener returned, while the event is
    // being invoked. The first round has already called 2, so the list reads 1, 2, 3, then 1, 3;
    // the repeated removal in the second round changes nothing.
    e.AddListener([&] {
        order.push_back(3);
        e.RemoveListener(second);
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
    EXPECT_TRUE(e.HasListenerNamed("First"));
    EXPECT_EQ(e.ListenerNames(), (std::vector<std::string>{"First"}));
}

} // namespace

namespace {

// Uses no fixture, since the world held by LifecycleTest would outlive the test body and Current
// could not become null at the end. Ending a, the older one, leaves b current; ending b leaves c.
TEST(WorldCurrent, NewestLivingWorldIsCurrentWhateverOrderWorldsEnd) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::Current(), b.get());
    a.reset();
    EXPECT_EQ(World::Current(), b.get());
    auto c = std::make_unique<World>();
    b.reset();
    EXPECT_EQ(World::Current(), c.get());
    c.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

} // namespace
