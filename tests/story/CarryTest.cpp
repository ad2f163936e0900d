// Carrying house objects: the look ray's highlight and what it gives back, the pick-up onto the carry
// spot, the drop lock, spin and glide, the throw, the key object against the arrows (names equal for
// the guidance arrow, contained for the bin's), the chaser ending and the light switch press.
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/physics/Collision.h"
#include "platform/render/Light.h"
#include "platform/render/ReflectionProbe.h"
#include "story/GarabageBin.h"
#include "story/Lightswitch.h"
#include "tests/story/PlayFixture.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Notes the game time of the first contact its object has.
struct ContactProbe : Engine::Component {
    // Negative means no contact yet, as game time starts at 0.
    double at = -1;
    void OnCollisionEnter(const Engine::Collision&) override {
        // Later contacts, such as a bounce, leave the first time in place.
        if (at < 0) at = world().time().time;
    }
};

// Tests that go through several cases call Fresh() and then Level() for each one. Level() assigns
// a new `teddy`, so a pointer kept from an earlier case must not be used.
class CarryTest : public PlayFixture {
protected:
    // Level 9 (ends another way), with a teddy ahead of the player as the level's key object.
    void SetUp() override {
        // The base set-up has to come first, since Level() builds on what it prepares.
        PlayFixture::SetUp();
        Level();
    }
    void Level() {
        Build(9, 3);
        for (int i = 0; i < 3; ++i) // the cups stay out of the look ray's way
            Object(i)->transform().localPosition = {20.0f + 2 * static_cast<float>(i), 0.2f, 20};
        teddy = MakeCarryable("Teddy", {0, kEye, 1.6f});
        // The list starts at 0, so level 9 is entry 8. The guidance arrow and the bin compare
        // names with this object.
        manager->MyLevelSetting[8].Objects[0] = teddy;
        // Hidden at the start, so a test can see that recognising something is what shows it.
        rig.interactButton->gameObject()->SetActive(false);
        world.Frame(kFrame);
    }

    // Reads material(), which may give the renderer a copy of its own. Where sharing matters, ask
    // ColourOf instead.
    bool Highlighted(const GameObject* go) const {
        return go->GetComponent<Engine::MeshRenderer>()->material().color ==
               Halvorn::Interactions::kHighlight;
    }
    // What is drawn: the renderer's first material, without making it a copy of its own.
    static Engine::Color ColourOf(const GameObject* go) {
        return go->GetComponent<Engine::MeshRenderer>()->sharedMaterial()->color;
    }
    static bool IsIdentity(const Engine::Quaternion& q) {
        // For a unit quaternion, x, y and z near 0 leave w at 1 or -1, and both mean no rotation,
        // so w needs no check.
        return std::fabs(q.x) < 1e-5f && std::fabs(q.y) < 1e-5f && std::fabs(q.z) < 1e-5f;
    }
    // The look ray must reach the object with nothing in front of it. A failed ASSERT here leaves
    // just this helper, and the calling test goes on.
    void PickUp(GameObject* go) {
        LookAt(go->transform().Position());
        PressInteract();
        world.Frame(kFrame);
        ASSERT_EQ(interactions->carriedObject.Get(), go)
            << "looking at "
            << (interactions->lastRecognized ? interactions->lastRecognized->name : "nothing");
    }

    GameObject* teddy = nullptr;
};

TEST_F(CarryTest, LookingAtACarryableHighlightsItAndLookingAwayGivesItsOwnColourBack) {
    // The two share one material, as a designer's set of toys would.
    auto shared = Engine::Material::Make(teddyBrown);
    // If the highlight were written into the shared material, the twin would change colour too,
    // which is what the check on the twin looks for.
    teddy->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
    GameObject* twin = MakeCarryable("Twin", {1.2f, kEye, 1.6f}, true, true, shared);
    LookAt({0, kEye, -5});
    LookAt(teddy->transform().Position());
    EXPECT_TRUE(Highlighted(teddy));
    EXPECT_EQ(interactions->lastRecognized.Get(), teddy);
    EXPECT_EQ(ColourOf(twin), teddyBrown) << "the highlight is the teddy's alone";
    EXPECT_TRUE(rig.interactButton->gameObject()->ActiveSelf()) << "shown while something is recognised";

    // The look goes straight from one toy to the other, so the colour has to be given back on a
    // change of object, and not just when the ray meets nothing.
    LookAt(twin->transform().Position());
    EXPECT_EQ(ColourOf(teddy), teddyBrown) << "its own colour, not white";
    EXPECT_TRUE(Highlighted(twin));
    LookAt({0, kEye, -5}); // nothing there
    EXPECT_EQ(ColourOf(twin), teddyBrown);
    EXPECT_FALSE(interactions->lastRecognized);
    EXPECT_TRUE(rig.interactButton->gameObject()->ActiveSelf()) << "only a throw hides the button";
}

TEST_F(CarryTest, TheKeyOnThePickUpFrameDoesNotThrowAndOnlyAPressAfterTheLockDoes) {
    struct Case {
        double pressAfter; // seconds after the pick-up
        bool throws;
    };
    // The times bracket the drop lock: a press 0.26 s after the pick-up still does nothing, one at
    // 0.34 s throws. The 0 case stands for the key that is still acting from the pick-up itself.
    const Case cases[] = {{0, false}, {0.1, false}, {0.26, false}, {0.34, true}, {1.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressAfter);
        Fresh();
        Level();
        PickUp(teddy);
        GameObject* slot = interactions->FPS_parentSlot.Get();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(teddy->transform().Parent(), &slot->transform());
        // Kinematic while held, so gravity and collisions do not pull it off the carry spot. The
        // throw has to undo this, or the teddy would hang in the air.
        EXPECT_TRUE(teddy->GetComponent<Engine::Rigidbody>()->isKinematic);
        EXPECT_TRUE(interactions->moving);
        EXPECT_FALSE(interactions->droppable);
        Play(c.pressAfter);
        PressInteract();
        world.Frame(kFrame);
        EXPECT_EQ(!interactions->carriedObject, c.throws);
        // What follows describes a released object and does not apply while the lock holds.
        if (!c.throws) continue;
        EXPECT_EQ(teddy->transform().Parent(), nullptr) << "back to the scene root";
        EXPECT_FALSE(teddy->GetComponent<Engine::Rigidbody>()->isKinematic);
        EXPECT_FALSE(interactions->moving);
        EXPECT_FALSE(rig.interactButton->gameObject()->ActiveSelf()) << "a throw hides the button";
        // Measured after the throw has begun, so the distance below is flight and not the glide to
        // the hold point.
        const float z = teddy->transform().Position().z;
        Play(0.2);
        EXPECT_GT(teddy->transform().Position().z, z + 0.3f) << "thrown forward";
    }
}

TEST_F(CarryTest, ACarriedObjectGlidesToTheHoldPointAndSpinsOnceUnlocked) {
    PickUp(teddy);
    // The local position is the distance from the carry spot. It is not zero at first, because
    // attaching the teddy keeps its place in the world.
    const Vector3 start = teddy->transform().localPosition;
    ASSERT_GT(start.Magnitude(), 0.2f) << "picked up where it was";
    EXPECT_TRUE(IsIdentity(teddy->transform().Rotation()));
    // Just short of the lock's end, which the test above places between 0.26 and 0.34 s.
    Play(0.28);
    EXPECT_TRUE(IsIdentity(teddy->transform().Rotation())) << "no spin while locked";
    Play(0.5);
    // At most 5% of the starting distance is left, as a glide comes close to the spot without
    // having to land on it exactly.
    EXPECT_LT(teddy->transform().localPosition.Magnitude(), start.Magnitude() * 0.05f);
    const Vector3 before = teddy->transform().Forward();
    Play(0.5);
    const Vector3 after = teddy->transform().Forward();
    // The angle between the two forward vectors. Rounding can lift the dot product just above 1,
    // where acos would give NaN, so it is capped. Half a second at 90 degrees a second gives 45.
    const float degrees = std::acos(std::fmin(1.0f, Vector3::Dot(before, after))) * 180.0f / 3.14159265f;
    EXPECT_NEAR(degrees, 45, 2) << "90 degrees a second about its own up";
    EXPECT_NEAR(teddy->transform().Up().y, 1, 1e-4f);
    EXPECT_EQ(interactions->carriedObject.Get(), teddy);
}

TEST_F(CarryTest, OneObjectAtATime) {
    GameObject* twin = MakeCarryable("Twin", {1.2f, kEye, 1.6f});
    PickUp(teddy);
    // Keeps the second press inside the drop lock. Later, the same press would throw the teddy and
    // the test would show something else.
    Play(0.1);
    LookAt(twin->transform().Position());
    PressInteract();
    world.Frame(kFrame);
    EXPECT_EQ(interactions->carriedObject.Get(), teddy);
    EXPECT_EQ(twin->transform().Parent(), nullptr);
}

TEST_F(CarryTest, TheCarrySpotIsMadeUnderTheCameraWhenNoneIsSetOrTheSetOneIsOff) {
    GameObject* slot = interactions->FPS_parentSlot.Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->name, "carrySpot");
    EXPECT_EQ(slot->transform().Parent(), &rig.camera->transform());
    const Vector3 at = slot->transform().localPosition;
    // Straight ahead of the camera and a little below the middle of the view.
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, -0.196f);
    EXPECT_FLOAT_EQ(at.z, 1.091f);
    EXPECT_EQ(interactions->cam.Get(), rig.camera->GetComponent<Engine::Camera>());

    struct Case {
        bool active;
        bool used;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.active);
        Fresh();
        GameObject* own = nullptr;
        {
            // The hold point is assigned inside the batch, so it is in place before Interactions
            // starts and decides whether to make a spot of its own.
            Engine::World::Batch batch(world);
            Build(9, 1);
            own = world.CreateGameObject("Hold point", &rig.camera->transform());
            own->SetActive(c.active);
            interactions->FPS_parentSlot = own;
        }
        world.Frame(kFrame);
        // One comparison covers both cases: an active hold point is kept, an inactive one is
        // replaced.
        EXPECT_EQ(interactions->FPS_parentSlot.Get() == own, c.used);
        if (!c.used) {
            EXPECT_EQ(interactions->FPS_parentSlot->name, "carrySpot");
        }
    }
}

TEST_F(CarryTest, NothingIsLookedWithUntilThePlayerIsOn) {
    Fresh();
    Build(9, 1);
    rig.player->SetActive(false); // as a level keeps it until the objective is confirmed
    // Half a second of frames with the player off must not set up the camera or the carry spot.
    // The first frame after it is switched on does both.
    Play(0.5);
    EXPECT_FALSE(interactions->cam);
    EXPECT_FALSE(interactions->FPS_parentSlot);
    rig.player->SetActive(true);
    world.Frame(kFrame);
    EXPECT_EQ(interactions->cam.Get(), rig.camera->GetComponent<Engine::Camera>());
    EXPECT_EQ(interactions->FPS_parentSlot->name, "carrySpot");
}

TEST_F(CarryTest, CarryingTheKeyObjectHidesTheGuidanceArrowOnlyWhenTheNamesAreEqual) {
    struct Case {
        const char* name;
        bool hides;
    };
    // A longer name and a shorter one both fail, so neither string may merely contain the other.
    for (const Case c : {Case{"Teddy", true}, Case{"Teddy (1)", false}, Case{"Ted", false}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        Level();
        GameObject* toy = teddy;
        // Compared as a std::string, since == on two const char* would compare addresses. The real
        // teddy is moved out of the look ray but remains the level's key object.
        if (std::string(c.name) != "Teddy") {
            teddy->transform().localPosition = {5, 0.2f, 5};
            toy = MakeCarryable(c.name, {0, kEye, 1.6f});
        }
        Engine::ScopedLogCapture log;
        PickUp(toy);
        EXPECT_TRUE(log->Contains(std::string("object name = ") + c.name));
        EXPECT_TRUE(log->Contains("object to grab = Teddy"));
        EXPECT_EQ(log->Contains("hide arrow"), c.hides);
        EXPECT_EQ(arrow->gameObject()->ActiveSelf(), !c.hides);
    }
}

TEST_F(CarryTest, TheBinHidesItsArrowForACarryableWhoseNameContainsTheKeyObjects) {
    struct Case {
        const char* name;
        const char* tag;
        bool hides;
    };
    // The name test is one-way and case-sensitive: "Old Teddy" contains "Teddy", "Ted" and "teddy"
    // do not. The tag is also matched in part, so "InteractableToy" counts, while "Untagged" fails
    // even with a fitting name.
    const Case cases[] = {
        {"Teddy", "Interactable", true},        {"Teddy (1)", "Interactable", true},
        {"Old Teddy", "InteractableToy", true}, {"Ted", "Interactable", false},
        {"Teddy (1)", "Untagged", false},       {"teddy", "Interactable", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.tag);
        Fresh();
        Level();
        GameObject* binArrow = world.CreateGameObject("Arrow");
        // This bin has no collider, so the entry is delivered through Enter and does not depend on
        // physics. The next test throws a toy into a real volume.
        auto* bin = world.CreateGameObject("Bin")->AddComponent<GarabageBin>();
        bin->Arrow = binArrow;
        Engine::Collider* thing = MakeBody(c.name, c.tag);
        Engine::ScopedLogCapture log;
        Enter(bin, thing);
        EXPECT_EQ(binArrow->ActiveSelf(), !c.hides);
        EXPECT_EQ(log->Contains("complete trigger"), c.hides);
        EXPECT_TRUE(completedAt.empty()) << "the bin does not end the level";
    }
}

TEST_F(CarryTest, ACopyOfTheKeyThrownIntoTheBinHidesTheBinsArrowButNeverTheGuidanceArrow) {
    // The key itself is out of the way. The copy's name contains "Teddy" without being equal to
    // it, which satisfies the bin but not the guidance arrow.
    teddy->transform().localPosition = {5, 0.2f, 5};
    GameObject* copy = MakeCarryable("Teddy (1)", {0, kEye, 1.6f});
    GameObject* binArrow = world.CreateGameObject("Arrow");
    {
        Engine::World::Batch batch(world);
        GameObject* volume = world.CreateGameObject("Bin");
        volume->transform().localPosition = {0, 0.5f, 3.2f};
        auto* box = volume->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        // Centred at (0, 0.5, 3.2), the volume reaches from the floor to 1 m high and from 2.45 to
        // 3.95 m ahead.
        box->size = {1.5f, 1, 1.5f};
        volume->AddComponent<GarabageBin>()->Arrow = binArrow;
    }
    Engine::ScopedLogCapture log;
    PickUp(copy);
    // Past the drop lock, so the next press throws.
    Play(0.4);
    LookAt({0, 0.5f, 3.2f}); // down at the bin
    PressInteract();
    Play(1.5);
    EXPECT_FALSE(interactions->carriedObject);
    EXPECT_FALSE(binArrow->ActiveSelf()) << "it landed in the bin";
    EXPECT_TRUE(log->Contains("complete trigger"));
    EXPECT_TRUE(arrow->gameObject()->ActiveSelf());
    EXPECT_FALSE(log->Contains("hide arrow"));
}

TEST_F(CarryTest, AThrownObjectThatHitsTheChaserEndsTheLevelAtOnceAndAWallDoesNothing) {
    struct Case {
        const char* tag;
        bool ends;
    };
    // "TeacherBody" counts as the chaser while "teacher" does not, so the tag is matched in part
    // and by case.
    for (const Case c :
         {Case{"Teacher", true}, Case{"TeacherBody", true}, Case{"Wall", false}, Case{"teacher", false}}) {
        SCOPED_TRACE(c.tag);
        Fresh();
        Level();
        Engine::GameObject* target = world.CreateGameObject("Target");
        target->tag = c.tag;
        target->transform().localPosition = {0, kEye, 5};
        // Three metres wide and high, so the throw cannot miss by a small drift.
        target->AddComponent<Engine::BoxCollider>()->size = {3, 3, 0.5f};
        auto* probe = target->AddComponent<ContactProbe>();
        interactions->throwForce = 8;
        PickUp(teddy);
        Play(0.4);
        PressInteract();
        Play(1.5);
        // Without this, the cases that expect no ending would also pass if the teddy never
        // arrived.
        ASSERT_GE(probe->at, 0) << "the teddy reached the target";
        ASSERT_EQ(completedAt.size(), c.ends ? 1u : 0u);
        if (c.ends) {
            // Exact equality is meant: both times come from the same world clock, so they agree
            // when the level ends in the very step of the contact.
            EXPECT_EQ(completedAt[0], probe->at) << "in the step of the contact: no delay";
        }
    }
}

TEST_F(CarryTest, TheChaserRunningIntoACarriedObjectEndsTheLevel) {
    PickUp(teddy);
    Engine::GameObject* chaser = world.CreateGameObject("Chaser");
    chaser->tag = "Teacher";
    chaser->transform().localPosition = {0, kEye, 4};
    chaser->AddComponent<Engine::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    // This chaser has a moving body of its own, so physics reports its contact with the kinematic
    // teddy. Chasers from MakeChaser bring no such contact.
    auto* body = chaser->AddComponent<Engine::Rigidbody>();
    // Keeps it at eye height, so it runs straight into the held teddy.
    body->useGravity = false;
    body->SetVelocity({0, 0, -4});
    Play(1);
    EXPECT_EQ(completedAt.size(), 1u);
}

// The chaser as the house has it: a collider its agent moves, no body of its own (or a kinematic one).
// Physics meets neither with a held (kinematic) or resting (asleep) object, so the object looks.
Engine::GameObject* MakeChaser(Engine::World& world, const char* tag, Vector3 at, bool kinematicBody) {
    Engine::GameObject* chaser = world.CreateGameObject("Chaser");
    chaser->tag = tag;
    chaser->transform().localPosition = at;
    auto* capsule = chaser->AddComponent<Engine::CapsuleCollider>();
    // The tests below use this radius: the chaser's front is 0.4 m ahead of its centre.
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    if (kinematicBody) chaser->AddComponent<Engine::Rigidbody>()->isKinematic = true;
    return chaser;
}

TEST_F(CarryTest, ACarriedObjectThatTouchesTheChaserEndsTheLevelOncePerTouch) {
    struct Case {
        const char* tag;
        bool kinematicBody;
        bool ends;
    };
    for (const Case c :
         {Case{"Teacher", false, true}, Case{"TeacherBody", true, true}, Case{"Wall", false, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.kinematicBody ? ", kinematic body" : ", no body"));
        Fresh();
        Level();
        PickUp(teddy);
        Play(1); // glided to the hold point, ahead of the eye
        const Vector3 held = teddy->transform().Position();
        ASSERT_TRUE(teddy->GetComponent<Engine::Rigidbody>()->isKinematic);
        // The chaser comes up from 3 m ahead until its front is in the teddy, and stays.
        GameObject* chaser = MakeChaser(world, c.tag, {held.x, 0.9f, held.z + 3}, c.kinematicBody);
        // The chaser's centre stops 0.45 m beyond the teddy's, which puts its front 0.05 m from
        // the teddy's centre and thus inside it.
        const Vector3 into{held.x, 0.9f, held.z + 0.45f};
        double touched = -1;
        for (int i = 0; i < 150 && completedAt.empty(); ++i) {
            Vector3 p = chaser->transform().localPosition;
            // Moves 2 m for each second of game time, and the maximum stops it at `into` so it
            // does not walk on through the teddy.
            p.z = std::max(into.z, p.z - 2.0f * static_cast<float>(kFrame));
            chaser->transform().localPosition = p;
            // Notes the time when the chaser's front passes the teddy's near face, 0.2 m from its
            // centre. It is taken before the frame runs, so the ending can follow one step later.
            if (touched < 0 && p.z - 0.4f < held.z + 0.2f) touched = world.time().time;
            world.Frame(kFrame);
        }
        ASSERT_GE(touched, 0) << "the chaser reached the teddy";
        if (!c.ends) {
            EXPECT_TRUE(completedAt.empty());
            continue;
        }
        ASSERT_EQ(completedAt.size(), 1u);
        EXPECT_LE(completedAt[0] - touched, 2 * kFrame) << "at once, in the first step of the touch";
        // Play on with the chaser still in the teddy: the same touch does not end the level again.
        world.SetTimeScale(1);
        Play(0.5);
        EXPECT_EQ(completedAt.size(), 1u);
        // Away and back in: a new touch.
        chaser->transform().localPosition = {held.x, 0.9f, held.z + 3};
        // Time apart, so the object sees that the touch has ended. Without the gap, the return
        // would count as the same touch.
        Play(0.2);
        chaser->transform().localPosition = into;
        Play(0.2);
        EXPECT_EQ(completedAt.size(), 2u);
        EXPECT_TRUE(interactions->carriedObject) << "still held";
    }
}

TEST_F(CarryTest, TheChaserWalkingIntoALooseObjectAtRestEndsTheLevel) {
    struct Case {
        const char* tag;
        bool ends;
    };
    for (const Case c : {Case{"Teacher", true}, Case{"Wall", false}}) {
        SCOPED_TRACE(c.tag);
        Fresh();
        Level();
        teddy->transform().localPosition = {0, 0.2f, 3};
        // Long enough for the teddy to fall to the floor and go to sleep, which is the state the
        // test is about.
        Play(4);
        ASSERT_TRUE(teddy->GetComponent<Engine::Rigidbody>()->IsSleeping()) << "the teddy came to rest";
        GameObject* chaser = MakeChaser(world, c.tag, {0, 0.9f, 6}, false);
        for (int i = 0; i < 150 && completedAt.empty(); ++i) {
            Vector3 p = chaser->transform().localPosition;
            // Stops with the centre at 3.3 and so the front at 2.9, past the teddy's near face at
            // 3.2. The check after the loop confirms this overlap for the wall too, where no
            // ending cuts the walk short.
            p.z = std::max(3.3f, p.z - 2.0f * static_cast<float>(kFrame));
            chaser->transform().localPosition = p;
            world.Frame(kFrame);
        }
        EXPECT_LT(chaser->transform().localPosition.z - 0.4f, 3.2f) << "it walked into the teddy";
        EXPECT_EQ(completedAt.size(), c.ends ? 1u : 0u);
    }
}

TEST_F(CarryTest, ACarryableWithoutABodyOrARendererIsNotPickedUpAndSaysSoOnce) {
    struct Case {
        bool body;
        bool renderer;
        const char* missing;
    };
    for (const Case c : {Case{false, true, "rigid body"}, Case{true, false, "renderer"},
                         Case{false, false, "rigid body or renderer"}}) {
        SCOPED_TRACE(c.missing);
        Fresh();
        Level();
        // Leaves the broken toy alone in the look ray.
        teddy->transform().localPosition = {5, 0.2f, 5};
        GameObject* broken = MakeCarryable("Broken toy", {0, kEye, 1.6f}, c.body, c.renderer);
        Engine::ScopedLogCapture log;
        // Two attempts on the same toy, against a single message expected in the log.
        for (int i = 0; i < 2; ++i) {
            LookAt(broken->transform().Position());
            PressInteract();
            world.Frame(kFrame);
        }
        EXPECT_FALSE(interactions->carriedObject);
        EXPECT_FALSE(interactions->moving);
        EXPECT_EQ(broken->transform().Parent(), nullptr);
        // When both parts are missing, they are named together in one message and not in two.
        EXPECT_EQ(log->Count("Pickupable on 'Broken toy' has no " + std::string(c.missing) +
                             "; it cannot be carried"),
                  1u);
        EXPECT_FALSE(log->Contains("[Interactions]")) << "no fault at the callback boundary";
    }
}

TEST_F(CarryTest, APickupableSaysWhenItIsATriggerOrTheSceneHasNoHouse) {
    // Capture starts after the set-up's own frame, so notes about the teddy from that frame are
    // not counted here.
    Engine::ScopedLogCapture log;
    GameObject* toy = MakeCarryable("Ghost", {5, 0.2f, 5});
    toy->GetComponent<Engine::BoxCollider>()->isTrigger = true;
    world.Frame(kFrame);
    EXPECT_EQ(log->Count(Halvorn::Pickupable::kTriggerNote), 1u);
    EXPECT_EQ(log->Count(Halvorn::Pickupable::kNoHouse), 1u);

    // The house is added later, and the check counts over the whole log: the new ball adds no
    // note, and the ghost does not repeat its own.
    MakeHouse();
    MakeCarryable("Ball", {7, 0.2f, 5});
    world.Frame(kFrame);
    EXPECT_EQ(log->Count(Halvorn::Pickupable::kNoHouse), 1u) << "with the house there, nothing more";
}

TEST_F(CarryTest, TheKeyOnALookedAtSwitchSwitchesItAndThrowsWhatIsCarriedInTheSameFrame) {
    Halvorn::Lightswitch* sw = nullptr;
    GameObject* wall = nullptr;
    {
        Engine::World::Batch batch(world);
        auto plain = Engine::Material::Make(Engine::Color::White());
        Engine::GameObject* lamp = world.CreateGameObject("Lamp");
        lamp->transform().localPosition = {0, 2.5f, 0};
        auto* bulb = Engine::MeshRenderer::CreatePrimitive(world, Engine::PrimitiveType::Sphere, "Bulb",
                                                           &lamp->transform(), plain);
        world.CreateGameObject("Bulb light", &bulb->transform())
            ->AddComponent<Engine::Light>()
            ->SetEnabled(false);
        wall = Engine::MeshRenderer::CreatePrimitive(
                   world, Engine::PrimitiveType::Cube, "Switch", nullptr,
                   Engine::Material::Make(Engine::Color::Rgb255(240, 230, 200)))
                   ->gameObject();
        // To the player's left at eye height, away from the teddy straight ahead.
        wall->transform().localPosition = {-1.8f, kEye, 0};
        wall->transform().localScale = {0.1f, 0.2f, 0.2f};
        wall->AddComponent<Engine::BoxCollider>();
        sw = wall->AddComponent<Halvorn::Lightswitch>();
        sw->lightOn = Engine::AudioClip::Silent("click on", 0.1);
        sw->lightOff = Engine::AudioClip::Silent("click off", 0.1);
        sw->probe = world.CreateGameObject("Probe")->AddComponent<Engine::ReflectionProbe>();
        sw->lamp = lamp;
        sw->lampsMat = plain;
        sw->lampsEmissionMat = Engine::Material::Make(Engine::Color::White(), Engine::Color::White());
    }
    teddy->GetComponent<Engine::Rigidbody>()->useGravity = false; // it waits in the air meanwhile
    // Small enough to ride below the middle of the view: the look ray passes over it to the switch.
    teddy->transform().localScale = {0.3f, 0.3f, 0.3f};
    world.Frame(kFrame);
    // Read before the switch is looked at, because the highlight replaces the colour.
    const Engine::Color cream = ColourOf(wall);
    LookAt(wall->transform().Position());
    EXPECT_TRUE(Highlighted(wall));
    PressInteract();
    world.Frame(kFrame);
    EXPECT_TRUE(sw->itsOn);
    world.Frame(kFrame); // the key comes up
    // A second press needs the key to be released in between, hence the extra frame above.
    PressInteract();
    world.Frame(kFrame);
    EXPECT_FALSE(sw->itsOn) << "switched twice: off again";

    PickUp(teddy);
    // Waits out the drop lock. During it, the press would work the switch and leave the teddy in
    // hand.
    Play(0.4);
    LookAt(wall->transform().Position());
    PressInteract();
    world.Frame(kFrame);
    // Third press in total, so the light is on again. Carrying something does not keep the switch
    // from being used.
    EXPECT_TRUE(sw->itsOn);
    EXPECT_FALSE(interactions->carriedObject) << "the same press threw the teddy";
    LookAt({0, kEye, -5});
    EXPECT_EQ(ColourOf(wall), cream);
}

} // namespace
