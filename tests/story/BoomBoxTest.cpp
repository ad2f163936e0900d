// Explosions: each part on its own switch, the containers found or made once, the shrapnel draws and
// their bounds, pushes given as forces over one step, and the wreck's push.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "story/BoomBox.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

// Runs a BoomBox in a real world and checks what Explode leaves behind: spawned objects, their
// parents, scale, mass and velocity, and what is logged. Tests build the box with MakeBox, whose
// callback fills in the designer values, and run one frame before the first Explode. Where a
// velocity is read, another frame follows, because a push becomes velocity in a physics step.
// Content comes from the Piece and Marker templates, so the results are found again by name or as
// children of the shrapnel container.
constexpr double kStep = 0.02; // one physics step per frame

// A piece as content makes one: `mass` kg, drawn at `scale`, with a body unless told otherwise.
Engine::Template Piece(const std::string& name, float mass = 2, float scale = 0.3f, bool body = true) {
    // Captured by value: the template runs this later, when the explosion spawns the piece, and by
    // then the arguments of this call are gone.
    return {name, [=](Engine::World& w) {
                GameObject* go = w.CreateGameObject(name);
                go->transform().localScale = {scale, scale, scale};
                if (body) {
                    go->AddComponent<Engine::BoxCollider>();
                    auto* rb = go->AddComponent<Engine::Rigidbody>();
                    // Default mass 2 and scale 0.3 differ, which lets the scale test tell a piece
                    // left as spawned from one whose mass was set to its scale.
                    rb->mass = mass;
                    rb->useGravity = false;
                }
                return go;
            }};
}

// An empty object with a name, enough where a test looks at count, parent, place or rotation and
// not at physics.
Engine::Template Marker(const std::string& name) {
    return {name, [=](Engine::World& w) { return w.CreateGameObject(name); }};
}

// Goes through the whole world and not one container, so a second container made by mistake
// anywhere is counted; world.Find gives back a single object and could not show a duplicate.
int CountNamed(const Engine::World& world, const std::string& name) {
    int n = 0;
    for (GameObject* go : world.AllObjects(true))
        n += go->name == name;
    return n;
}

// GoogleTest makes a new fixture for each test, so the world starts empty. The random generator,
// gravity and BoomBox::instance are static and outlive it, hence the resets on both sides.
class BoomBoxTest : public ::testing::Test {
protected:
    // Seed and gravity come after the reset, so that it cannot undo them. Without gravity, a
    // velocity read later comes from the explosion alone.
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        Engine::Random::Seed(11);
        Engine::Physics::SetGravity({0, 0, 0});
    }
    // Runs while the world member still exists; GoogleTest destroys the fixture after TearDown.
    void TearDown() override { TestSupport::ResetProcess(); }

    // A box at (0, 1, 0) turned 90° about y, with `configure` setting its designer values.
    BoomBox* MakeBox(const std::function<void(BoomBox&)>& configure = {}) {
        // Holds back the box's set-up until this function returns, after `configure` has run.
        // Tests rely on it: containers and reports about missing content are checked straight
        // after MakeBox, and they depend on the configured values.
        Engine::World::Batch batch(world);
        GameObject* go = world.CreateGameObject("Toy box");
        go->transform().SetPosition({0, 1, 0});
        // A turned box faces along x instead of z, so a spawned object that copied its rotation
        // can be told from one left unturned.
        go->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        auto* box = go->AddComponent<BoomBox>();
        if (configure) configure(*box);
        return box;
    }
    // Takes the direct children of the shrapnel container, or gives an empty list when there is no
    // container. Call it again after each explosion or frame, since the list is a snapshot and its
    // pointers dangle once a piece is removed.
    std::vector<GameObject*> ShrapnelPieces() const {
        std::vector<GameObject*> out;
        if (GameObject* c = world.Find(BoomBox::kShrapnelContainerName))
            for (Engine::Transform* t : c->transform().Children())
                out.push_back(t->gameObject());
        return out;
    }

    // Owns the objects; the raw pointers from MakeBox and ShrapnelPieces point into it.
    Engine::World world;
};

TEST_F(BoomBoxTest, DefaultsAreTheDesignersStartingValues) {
    BoomBox* box = MakeBox();
    EXPECT_FLOAT_EQ(box->explosiveForce.explosionRadius, 5);
    EXPECT_FLOAT_EQ(box->explosiveForce.explosionPower, 10);
    EXPECT_FLOAT_EQ(box->shrapnel.scaleVariation, 0.25f);
    EXPECT_EQ(box->shrapnelForce.minForce, (Vector3{-200, 200, -200}));
    EXPECT_EQ(box->shrapnelForce.maxForce, (Vector3{200, 400, 200}));
    EXPECT_EQ(BoomBox::instance.Get(), box);
    // The second box takes over the static instance, while the first one's origin still has to be
    // its own object.
    BoomBox* second = MakeBox();
    EXPECT_EQ(BoomBox::instance.Get(), second) << "the last one created";
    EXPECT_EQ(box->shrapnel.shrapnelOrigin.Get(), box->gameObject()) << "origin defaults to itself";
}

TEST_F(BoomBoxTest, WithEveryPartOffItOnlyLogs) {
    BoomBox* box = MakeBox();
    world.Frame(kStep);
    // Counted after the box has started, so objects made during set-up are not mistaken for
    // something Explode spawned.
    const size_t before = world.ObjectCount();
    Engine::ScopedLogCapture log;
    box->Explode();
    world.Frame(kStep);
    EXPECT_TRUE(log->Contains("explode"));
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(box->gameObject() && !box->IsDestroying());
}

TEST_F(BoomBoxTest, ContainersAreMadeOnceFoundAgainAndReusedByASecondExplosion) {
    // A scene that already has an effects container keeps using it.
    GameObject* existing = world.CreateGameObject(BoomBox::kEffectsContainerName);
    BoomBox* box = MakeBox([](BoomBox& b) {
        b.explosionParticles = {true, Marker("Burst")};
        b.lights = {true, Marker("Flash")};
        b.shrapnel.generateShrapnel = true;
        // The upper bound is excluded, so 2 and 3 give exactly two pieces an explosion, and the
        // two explosions below give four.
        b.shrapnel.shrapnelMin = 2;
        b.shrapnel.shrapnelMax = 3;
        b.shrapnel.shrapnelFragments = {Marker("Bit")};
    });
    // No frame has run yet: the containers are already found or made when MakeBox returns.
    EXPECT_EQ(box->effectsContainer.Get(), existing);
    ASSERT_TRUE(box->shrapnelContainer);
    EXPECT_EQ(box->shrapnelContainer->name, BoomBox::kShrapnelContainerName);
    BoomBox* other = MakeBox();
    EXPECT_EQ(other->shrapnelContainer.Get(), box->shrapnelContainer.Get()) << "a second box finds it";

    world.Frame(kStep);
    box->Explode();
    box->Explode(); // the box stays: everything is spawned again into the same containers
    world.Frame(kStep);
    EXPECT_EQ(CountNamed(world, BoomBox::kEffectsContainerName), 1);
    EXPECT_EQ(CountNamed(world, BoomBox::kShrapnelContainerName), 1);
    EXPECT_EQ(existing->transform().ChildCount(), 4) << "two bursts and two flashes";
    EXPECT_EQ(ShrapnelPieces().size(), 4u);
    for (Engine::Transform* t : existing->transform().Children()) {
        EXPECT_NEAR(t->Position().y, 1, 1e-5f) << "at the origin";
        // The box faces along x, so the dot product is 1 or -1 for a marker turned with it and 0
        // for an unturned one. The absolute value accepts either sense along x.
        EXPECT_NEAR(std::abs(Vector3::Dot(t->Forward(), {1, 0, 0})), 1, 1e-4f) << "turned as the box";
    }
}

TEST_F(BoomBoxTest, ShrapnelCountIsDrawnBelowTheUpperBound) {
    BoomBox* box = MakeBox([](BoomBox& b) {
        b.shrapnel.generateShrapnel = true;
        b.shrapnel.shrapnelMin = 3;
        b.shrapnel.shrapnelMax = 6;
        b.shrapnel.shrapnelFragments = {Piece("Bit", 1, 1, false)};
    });
    world.Frame(kStep);
    std::set<size_t> seen;
    // Each seed starts another sequence of draws, and fixed seeds make the run repeatable. 200
    // tries over three possible counts are enough to meet each of them.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Engine::Random::Seed(seed);
        const size_t before = ShrapnelPieces().size();
        box->Explode();
        // Earlier pieces stay in the container, since no frame runs inside the loop to remove
        // them. The difference is therefore this explosion's own count.
        const size_t n = ShrapnelPieces().size() - before;
        EXPECT_GE(n, 3u);
        EXPECT_LE(n, 5u) << "6 is never drawn";
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<size_t>{3, 4, 5}));
}

// The three Euler angles a rotation was built from, in the engine's order (z, then x, then y): any
// whole-degree triple comes back as whole degrees, whichever of its two equivalent forms is found.
Vector3 EulerOf(const Quaternion& q) {
    constexpr float toDeg = 180.0f / 3.14159265358979f;
    // The forward vector does not depend on z, as that turn is applied first, about this very
    // axis. It is (sin y cos x, -sin x, cos y cos x): angles (30, 90, 0) give (0.866, -0.5, 0),
    // from which asin reads x = 30 and atan2 reads y = 90.
    const Vector3 f = q * Vector3::Forward();
    // Rounding can push the component slightly past 1, where asin would give NaN. As asin stays
    // within -90 to 90, a piece built with x = 120 comes back as x = 60 with the other two angles
    // shifted by 180, still whole degrees.
    const float x = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    const float y = std::atan2(f.x, f.z);
    // Turning back by y leaves the right vector as (cos z, sin z cos x, sin z sin x). Dividing its
    // y by cos x gives sin z, so atan2 finds z in the correct quadrant.
    const Vector3 r = Quaternion::Euler(0, -y * toDeg, 0) * (q * Vector3::Right());
    const float z = std::atan2(r.y / std::cos(x), r.x);
    return {x * toDeg, y * toDeg, z * toDeg};
}

TEST_F(BoomBoxTest, ShrapnelIsTurnedByWholeDegreesAndItsPushStaysWithinBothEnds) {
    BoomBox* box = MakeBox([](BoomBox& b) {
        b.shrapnel.generateShrapnel = true;
        b.shrapnel.shrapnelMin = 5;
        b.shrapnel.shrapnelMax = 6;
        b.shrapnel.shrapnelFragments = {Piece("Bit", 1, 1, false), Piece("Chip", 1, 1, false)};
    });
    world.Frame(kStep);
    std::set<std::string> names;
    // Started beyond any possible draw, so the first sample replaces both ends.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 100; ++i) {
        box->Explode();
        // Explode leaves its latest draw in these fields, so the loop collects 100 samples for
        // each axis.
        const float f[3] = {box->randomForceX, box->randomForceY, box->randomForceZ};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], f[a]);
            hi[a] = std::max(hi[a], f[a]);
        }
    }
    // No frame has run since the first explosion, so this covers the pieces of all hundred: 5
    // each, 500 in total.
    for (GameObject* piece : ShrapnelPieces()) {
        names.insert(piece->name);
        const Vector3 e = EulerOf(piece->transform().Rotation());
        for (float angle : {e.x, e.y, e.z})
            EXPECT_NEAR(angle, std::round(angle), 0.05f) << "whole degrees";
    }
    EXPECT_EQ(names, (std::set<std::string>{"Bit", "Chip"})) << "both templates drawn";
    // Defaults (-200, 200, -200) to (200, 400, 200): draws fill the range and never leave it.
    const float min[3] = {-200, 200, -200}, max[3] = {200, 400, 200};
    // The draws must stay inside the range and also come within a tenth of both ends. For x that
    // means one below -160 and one above 160; for y, whose range is 200 wide, one below 220 and
    // one above 380.
    for (int a = 0; a < 3; ++a) {
        EXPECT_GE(lo[a], min[a]);
        EXPECT_LE(hi[a], max[a]);
        EXPECT_LT(lo[a], min[a] + 0.1f * (max[a] - min[a]));
        EXPECT_GT(hi[a], max[a] - 0.1f * (max[a] - min[a]));
    }
}

TEST_F(BoomBoxTest, APushIsAForceOverOneStepAlongTheDrawPlusTheDirectionPush) {
    GameObject* aim = world.CreateGameObject("Aim");
    aim->transform().SetRotation(Quaternion::Euler(0, 0, -90)); // its up axis points along +x
    BoomBox* box = MakeBox([&](BoomBox& b) {
        b.shrapnel.generateShrapnel = true;
        // Exactly one piece, so the fields read below and the velocity belong to the same draw.
        b.shrapnel.shrapnelMin = 1;
        b.shrapnel.shrapnelMax = 2;
        b.shrapnel.shrapnelFragments = {Piece("Bit", 2)};
        b.shrapnelForce = {{100, 200, -50}, {100, 200, -50}}; // equal ends: that value exactly
        // The direction push goes along the up axis of `aim`, not its forward: 30 N along +x here,
        // on top of the drawn force.
        b.forceDirection = {true, aim, 30};
    });
    world.Frame(kStep);
    box->Explode();
    // The fields keep the bare draw: x is 100 and not 130, as the direction push is added to the
    // force without being stored here.
    EXPECT_FLOAT_EQ(box->randomForceX, 100);
    EXPECT_FLOAT_EQ(box->randomForceY, 200);
    EXPECT_FLOAT_EQ(box->randomForceZ, -50);
    world.Frame(kStep);
    const std::vector<GameObject*> pieces = ShrapnelPieces();
    ASSERT_EQ(pieces.size(), 1u);
    // (100 + 30, 200, -50) N on 2 kg for 0.02 s; as an impulse it would be fifty times as fast.
    const Vector3 v = pieces[0]->GetComponent<Engine::Rigidbody>()->velocity();
    // 130 N × 0.02 s / 2 kg = 1.3 m/s. The other two axes give 2 and -0.5 m/s.
    EXPECT_NEAR(v.x, 130 * kStep / 2, 1e-3f);
    EXPECT_NEAR(v.y, 200 * kStep / 2, 1e-3f);
    EXPECT_NEAR(v.z, -50 * kStep / 2, 1e-3f);
}

struct ScaleCase {
    float variation;
    bool someKeepTheirSize; // a draw of 0 or less leaves the spawned scale and mass
};

class BoomBoxScaleTest : public BoomBoxTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(BoomBoxScaleTest, ScaledPiecesWeighTheirScale) {
    const ScaleCase c = GetParam();
    BoomBox* box = MakeBox([&](BoomBox& b) {
        b.shrapnel.generateShrapnel = true;
        b.shrapnel.shrapnelMin = 4;
        b.shrapnel.shrapnelMax = 5;
        b.shrapnel.randomizeScale = true;
        b.shrapnel.scaleVariation = c.variation;
        b.shrapnel.shrapnelFragments = {Piece("Bit", 2, 0.3f)};
    });
    world.Frame(kStep);
    // Four pieces an explosion, 200 in total, so the checks on the spread below have enough draws
    // to work with.
    for (int i = 0; i < 50; ++i)
        box->Explode();
    float lo = 1e9f, hi = -1e9f;
    int kept = 0;
    for (GameObject* piece : ShrapnelPieces()) {
        const Vector3 s = piece->transform().localScale;
        const float mass = piece->GetComponent<Engine::Rigidbody>()->mass;
        // An exact comparison works because an untouched piece still holds the same 0.3f literal.
        // For variations 0.25 and 0.5 the smallest possible draw is 0.75 and 0.5, so there 0.3
        // cannot be a drawn scale.
        if (s.x == 0.3f) { // as spawned
            EXPECT_FLOAT_EQ(mass, 2);
            ++kept;
            continue;
        }
        // One draw serves the three axes, so a piece keeps its proportions.
        EXPECT_EQ(s.y, s.x);
        EXPECT_EQ(s.z, s.x);
        EXPECT_GT(s.x, 0);
        EXPECT_FLOAT_EQ(mass, s.x) << "mass equals the scale";
        // With variation 1.5 this lower bound is -0.5, and the check above that the scale is
        // positive is the stricter one.
        EXPECT_GE(s.x, 1 - c.variation);
        EXPECT_LE(s.x, 1 + c.variation);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
    }
    EXPECT_EQ(kept > 0, c.someKeepTheirSize);
    // Variation 0.25 needs a scale below 0.8 and one above 1.2. Variation 1.5 is left out because
    // its lower mark would be -0.2, and a scale that low is discarded.
    if (!c.someKeepTheirSize) {
        EXPECT_LT(lo, 1 - 0.8f * c.variation) << "the draws reach towards both ends";
        EXPECT_GT(hi, 1 + 0.8f * c.variation);
    }
}

// The component's default, a wider range that still stays positive, and one that crosses zero.
INSTANTIATE_TEST_SUITE_P(Variations, BoomBoxScaleTest,
                         ::testing::Values(ScaleCase{0.25f, false}, ScaleCase{0.5f, false},
                                           ScaleCase{1.5f, true}));

TEST_F(BoomBoxTest, ShrapnelWithALifeSpanGoesThenAndWithoutOneStays) {
    BoomBox* box = MakeBox([](BoomBox& b) {
        b.shrapnel.generateShrapnel = true;
        b.shrapnel.shrapnelMin = 3;
        b.shrapnel.shrapnelMax = 4;
        b.shrapnel.lifeSpan = 2;
        b.shrapnel.shrapnelFragments = {Piece("Bit")};
    });
    world.Frame(kStep);
    box->Explode();
    world.Frames(95, kStep); // 1.9 s
    EXPECT_EQ(ShrapnelPieces().size(), 3u);
    // 105 frames make 2.1 s, just past the life span of 2 s.
    world.Frames(10, kStep);
    EXPECT_TRUE(ShrapnelPieces().empty());
    // Read at the time of the explosion: 0 means no removal. The 500 frames below are 10 s, five
    // times the earlier life span.
    box->shrapnel.lifeSpan = 0;
    box->Explode();
    world.Frames(500, kStep);
    EXPECT_EQ(ShrapnelPieces().size(), 3u) << "kept";
}

TEST_F(BoomBoxTest, TheWreckIsPushedByTheDesignerValuesFirstAndTheLastShrapnelDrawAfter) {
    BoomBox* box = MakeBox([](BoomBox& b) {
        b.destroyObject = true;
        b.wreckage = {true, Piece("Wreck", 4)};
        // Shrapnel is off in this box, so no draw overwrites these values before the wreck is
        // pushed.
        b.randomForceX = 40; // the designer's push for a first explosion
        b.randomForceY = 80;
    });
    // A Ref turns false when its object is removed. The raw `box` pointer would dangle after the
    // next frame and must not be used there.
    Engine::Ref<GameObject> self = box->gameObject();
    world.Frame(kStep);
    box->Explode();
    world.Frame(kStep);
    EXPECT_FALSE(self) << "removed at the end of the frame";
    GameObject* wreck = world.Find("Wreck");
    ASSERT_NE(wreck, nullptr) << "the rest still ran";
    // The tolerance leaves room for the step already taken: at 0.4 m/s upwards the wreck has moved
    // about 0.008 m.
    EXPECT_NEAR(wreck->transform().Position().y, 1, 0.02f) << "where the box was";
    Vector3 v = wreck->GetComponent<Engine::Rigidbody>()->velocity();
    // 40 N × 0.02 s / 4 kg = 0.2 m/s, and 0.4 m/s upwards.
    EXPECT_NEAR(v.x, 40 * kStep / 4, 1e-4f);
    EXPECT_NEAR(v.y, 80 * kStep / 4, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);

    // Untouched fields push it by nothing; a second explosion with shrapnel pushes by the last draw.
    BoomBox* plain = MakeBox([](BoomBox& b) {
        b.wreckage = {true, Piece("Plain wreck", 1)};
        b.shrapnel.generateShrapnel = true;
        b.shrapnel.shrapnelMin = 2;
        b.shrapnel.shrapnelMax = 3;
        b.shrapnel.shrapnelFragments = {Piece("Bit", 1, 1, false)};
        b.shrapnelForce = {{-10, 20, 30}, {-10, 20, 30}};
    });
    world.Frame(kStep);
    plain->Explode();
    world.Frame(kStep);
    GameObject* first = world.Find("Plain wreck");
    ASSERT_NE(first, nullptr);
    // Shrapnel was drawn in this same explosion, yet the wreck stands still: it is pushed before
    // the draws, with the fields still at zero.
    EXPECT_EQ(first->GetComponent<Engine::Rigidbody>()->velocity(), Vector3::Zero());
    // Renamed so that the next search by name can find nothing but the second wreck.
    first->name = "First wreck";
    plain->Explode();
    world.Frame(kStep);
    GameObject* second = world.Find("Plain wreck");
    ASSERT_NE(second, nullptr);
    v = second->GetComponent<Engine::Rigidbody>()->velocity();
    // Equal ends in shrapnelForce make the earlier draw known: (-10, 20, 30) N on 1 kg for one
    // step gives (-0.2, 0.4, 0.6) m/s.
    EXPECT_NEAR(v.x, -10 * kStep, 1e-4f);
    EXPECT_NEAR(v.y, 20 * kStep, 1e-4f);
    EXPECT_NEAR(v.z, 30 * kStep, 1e-4f);
}

TEST_F(BoomBoxTest, TheBlastPushesBodiesInItsRadiusOutwardsAndUpwards) {
    // Makes a small ball with its own body at a given place. The mass stays at the default, which
    // the expected speed below takes as 1 kg.
    auto body = [&](const std::string& name, Vector3 at) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<Engine::SphereCollider>()->radius = 0.2f;
        auto* rb = go->AddComponent<Engine::Rigidbody>();
        rb->useGravity = false;
        return rb;
    };
    Engine::Rigidbody* near = body("Near", {2, 1, 0});
    // 6 m from the blast with a radius of 0.2 m, so even its nearest point, at 5.8 m, is outside
    // the 5 m.
    Engine::Rigidbody* far = body("Far", {6, 1, 0});
    GameObject* wall = world.CreateGameObject("Static");
    wall->transform().SetPosition({-2, 1, 0});
    // A collider without a body inside the radius: the blast finds it but has nothing to push, and
    // must carry on.
    wall->AddComponent<Engine::BoxCollider>();
    BoomBox* box = MakeBox([](BoomBox& b) { b.explosiveForce.addExplosiveForce = true; });
    world.Frame(kStep);
    box->Explode();
    world.Frame(kStep);
    const Vector3 v = near->velocity();
    EXPECT_GT(v.x, 0) << "away from the blast";
    EXPECT_GT(v.y, 0) << "lifted by the upward modifier";
    // 10 N at 2 of 5 m, from 3 m below the centre: (2, 3, 0) / |(2, 3, 0)| × 6 N for one step on 1 kg.
    EXPECT_NEAR(v.Magnitude(), 6 * kStep, 1e-3f);
    EXPECT_NEAR(v.y / v.x, 1.5f, 1e-3f);
    EXPECT_EQ(far->velocity(), Vector3::Zero()) << "outside the radius";
}

TEST_F(BoomBoxTest, SoundAndParticlesComeFromTheOriginSmokeFromTheBoxWithoutAParent) {
    GameObject* spout = world.CreateGameObject("Spout");
    spout->transform().SetPosition({0, 2.5f, 0.5f});
    BoomBox* box = MakeBox([&](BoomBox& b) {
        b.explosionAudio = {true, {Engine::AudioClip::Silent("pop", 0.4)}};
        b.explosionParticles = {true, Marker("Burst")};
        b.smokeParticles = {true, Marker("Smoke")};
        b.shrapnel.shrapnelOrigin = spout;
    });
    world.Frame(kStep);
    box->Explode();
    // Looked up before another frame runs, so these are the places where things were spawned.
    GameObject* burst = world.Find("Burst");
    GameObject* smoke = world.Find("Smoke");
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(burst->transform().Position(), (Vector3{0, 2.5f, 0.5f}));
    EXPECT_EQ(burst->transform().Parent(), &box->effectsContainer->transform());
    // The height of the box, 1, and not the spout's 2.5: smoke ignores shrapnelOrigin.
    EXPECT_NEAR(smoke->transform().Position().y, 1, 1e-5f);
    EXPECT_EQ(smoke->transform().Parent(), nullptr);
    bool played = false;
    // The test does not assume which object carries the sound. It goes through the audio sources
    // and picks the one holding the clip "pop".
    for (GameObject* go : world.AllObjects(true))
        if (auto* s = go->GetComponent<Engine::AudioSource>(); s && s->clip && s->clip->name() == "pop") {
            played = true;
            EXPECT_EQ(go->transform().Position(), (Vector3{0, 2.5f, 0.5f}));
        }
    EXPECT_TRUE(played);
}

TEST_F(BoomBoxTest, ASwitchedOnPartWithoutItsContentIsReportedOnceAndSkipped) {
    // Capture starts before the box is made, because the reports come during its set-up and not
    // from Explode.
    Engine::ScopedLogCapture log;
    BoomBox* box = MakeBox([](BoomBox& b) {
        b.shrapnel.generateShrapnel = true;
        // A valid count is set, so the missing templates are what keeps pieces from appearing.
        b.shrapnel.shrapnelMin = 3;
        b.shrapnel.shrapnelMax = 6;
        b.wreckage.generateWreckage = true;
    });
    EXPECT_TRUE(log->Contains("'shrapnelFragments' is not set"));
    EXPECT_TRUE(log->Contains("'wreckedObject' is not set"));
    world.Frame(kStep);
    box->Explode();
    world.Frame(kStep);
    EXPECT_TRUE(ShrapnelPieces().empty());
    for (const Engine::LogLine& line : log->Lines())
        EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

} // namespace
