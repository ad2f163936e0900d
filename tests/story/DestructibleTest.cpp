// Breakables: a vase thrown at a wall breaks only above 5.5 m/s, its pieces fly on with the throw,
// leave physics after 3 s where they lie and vanish with the broken version.
#include <gtest/gtest.h>

#include <memory>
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
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "story/Destructible.h"
#include "story/Pickupable.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Breaks a vase in a world without gravity and follows what is left of it. The fixture sets up a
// wall, a vase with a Destructible and a template for its broken version; Throw gives the vase a
// speed and steps the world until the broken version appears. Other tests hand a contact to
// OnCollisionEnter or call Fracture themselves, which leaves the solver out of the result. The
// broken version is found by its name, so the template and the lookup must agree on it. Lifetimes
// are measured in world time from the moment the break was seen.
constexpr double kStep = 0.02; // one physics step per frame

std::shared_ptr<const Engine::CollisionMesh> CubeMesh(float half) {
    auto mesh = std::make_shared<Engine::CollisionMesh>();
    // The bits of i choose the signs of x, y and z: corner 5 is binary 101, so it sits at (half,
    // -half, half).
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    // Two triangles for each of the six faces, indexing the corners above. The order of the
    // corners makes every cross product point out of the cube, so keep it when changing an entry.
    mesh->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// Three small pieces behind the vase's middle (away from the wall it is thrown at).
Engine::Template BrokenVase() {
    // The function runs when the vase breaks, not here, and builds a new set of pieces in the
    // world it is given.
    return {"Vase (broken)", [](Engine::World& w) {
                GameObject* root = w.CreateGameObject("Vase (broken)");
                // Each piece reaches 0.04 from its offset, so in x they span -0.19 to -0.11,
                // inside the vase's half width of 0.2 and clear of the wall. They don't overlap
                // each other either, since overlapping bodies would be pushed apart and disturb
                // the measured velocities.
                const Vector3 offsets[] = {{-0.15f, 0, -0.1f}, {-0.15f, 0, 0.1f}, {-0.15f, 0.12f, 0}};
                int i = 0;
                for (const Vector3& at : offsets) {
                    GameObject* piece =
                        w.CreateGameObject("Piece " + std::to_string(i++), &root->transform());
                    piece->transform().localPosition = at;
                    piece->AddComponent<Engine::MeshFilter>();
                    auto* collider = piece->AddComponent<Engine::MeshCollider>();
                    collider->sharedMesh = CubeMesh(0.04f);
                    collider->convex = true;
                    auto* body = piece->AddComponent<Engine::Rigidbody>();
                    body->useGravity = false;
                }
                return root;
            }};
}

class DestructibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        Engine::Random::Seed(7);
        Engine::Physics::SetGravity({0, 0, 0}); // the throw alone decides the impact
        Engine::World::Batch batch(world);
        GameObject* wall = world.CreateGameObject("Wall");
        // Half the wall's thickness is 0.05, so its near face lies at x = 1. The vase reaches 0.2
        // from its middle and therefore touches after travelling 0.8 m.
        wall->transform().SetPosition({1.05f, 0, 0});
        wall->AddComponent<Engine::BoxCollider>()->size = {0.1f, 3, 3};
        vase =
            Engine::MeshRenderer::CreatePrimitive(world, Engine::PrimitiveType::Cube, "Vase")->gameObject();
        vase->AddComponent<Engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        body = vase->AddComponent<Engine::Rigidbody>();
        body->useGravity = false;
        destructible = vase->AddComponent<Destructible>();
        destructible->fracturedPrefab = BrokenVase();
        destructible->breakSound = {Engine::AudioClip::Silent("crash", 0.5)};
        vaseRef = vase;
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Throws the vase at the wall and steps until it has met it (or 1 s has passed).
    void Throw(float speed) {
        world.Frame(kStep); // Start takes the body
        body->SetVelocity({speed, 0, 0});
        // Fifty steps of 0.02 s are the 1 s limit. The slowest throw, 3 m/s, covers the 0.8 m in
        // about 0.27 s, so a vase that survives has really met the wall and the loop just runs
        // out.
        for (int i = 0; i < 50 && vaseRef && !Broken(); ++i)
            world.Frame(kStep);
    }
    GameObject* Broken() const { return world.Find("Vase (broken)"); }
    // An empty list means either no broken version or one whose bodies have been removed. A test
    // that must tell these apart keeps its own Ref to the broken version.
    std::vector<Engine::Rigidbody*> Pieces() const {
        GameObject* broken = Broken();
        return broken ? broken->GetComponentsInChildren<Engine::Rigidbody>()
                      : std::vector<Engine::Rigidbody*>{};
    }

    Engine::World world;
    GameObject* vase = nullptr;
    // Turns empty when the vase is removed, while the raw pointer above keeps its old value and
    // must not be used after that.
    Engine::Ref<GameObject> vaseRef;
    Engine::Rigidbody* body = nullptr;
    Destructible* destructible = nullptr;
};

struct ImpactCase {
    float speed; // m/s towards the wall
    bool breaks;
};

class DestructibleImpactTest : public DestructibleTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(DestructibleImpactTest, OnlyAnImpactFasterThanTheLimitBreaks) {
    const ImpactCase c = GetParam();
    Engine::ScopedLogCapture log;
    Throw(c.speed);
    // Extra steps after the contact, so that a late break or a second one would show up in the
    // counts below.
    world.Frames(5, kStep);
    EXPECT_EQ(!vaseRef, c.breaks) << "the unbroken vase is removed";
    EXPECT_EQ(Broken() != nullptr, c.breaks);
    EXPECT_EQ(log->Count(Destructible::kBreakLog), c.breaks ? 1u : 0u);
}

// 5.5 and 5.51 stand on either side of the limit, which itself does not break the vase. Without
// gravity the speed of the throw is also the speed of the impact.
INSTANTIATE_TEST_SUITE_P(Speeds, DestructibleImpactTest,
                         ::testing::Values(ImpactCase{3.0f, false}, ImpactCase{5.5f, false},
                                           ImpactCase{5.51f, true}, ImpactCase{9.0f, true}));

TEST_F(DestructibleTest, TheImpactSpeedItselfIsCompared) {
    // Exactly at the limit through the contact message itself, free of any solver rounding.
    world.Frame(kStep);
    // Only the relative velocity is filled in, as the speed is what these calls vary.
    Engine::Collision hit;
    hit.relativeVelocity = {0, -5.5f, 0};
    destructible->OnCollisionEnter(hit);
    EXPECT_FALSE(destructible->IsBroken()) << "5.5 is not more than 5.5";
    // 3.3 squared plus 4.4 squared is 10.89 + 19.36 = 30.25, the square of 5.5. Adding the
    // components instead would give 7.7 and break the vase.
    hit.relativeVelocity = {3.3f, -4.4f, 0}; // also 5.5 long, spread over two axes
    destructible->OnCollisionEnter(hit);
    EXPECT_FALSE(destructible->IsBroken());
    hit.relativeVelocity = {0, -5.51f, 0};
    destructible->OnCollisionEnter(hit);
    EXPECT_TRUE(destructible->IsBroken());
    EXPECT_FLOAT_EQ(destructible->dir.y, -5.51f) << "the breaking impact is kept";
}

TEST_F(DestructibleTest, TheBreakReplacesTheVaseWhereItWasAndPlaysItsSoundThere) {
    Engine::ScopedLogCapture log;
    Throw(8);
    ASSERT_NE(Broken(), nullptr);
    // The contact frame has ended: the vase is gone, the broken version stands where it hit.
    EXPECT_FALSE(vaseRef);
    const Vector3 at = Broken()->transform().Position();
    // Its middle half a vase from the wall's face (x = 1), or a step's travel into it.
    EXPECT_GT(at.x, 0.75f);
    // First contact is at 0.8, and a step at 8 m/s covers 0.16 m, so the middle can have reached
    // 0.96 at most.
    EXPECT_LT(at.x, 1.0f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
    bool played = false;
    // The vase has already been removed, so the source that plays the crash must sit on some other
    // object; hence the search through the whole world.
    for (GameObject* go : world.AllObjects(true))
        if (auto* s = go->GetComponent<Engine::AudioSource>(); s && s->clip && s->clip->name() == "crash") {
            played = true;
            EXPECT_NEAR(go->transform().Position().x, at.x, 1e-3f) << "played where the vase broke";
        }
    EXPECT_TRUE(played);
    EXPECT_EQ(log->Count(Destructible::kBreakLog), 1u);
}

TEST_F(DestructibleTest, ItsColliderAndMeshGoAtOnceSoASecondContactInTheFrameCannotBreakItAgain) {
    auto* carryable = vase->AddComponent<Halvorn::Pickupable>();
    world.Frame(kStep);
    // Fracture is called here without a contact, so the direction a contact would have stored is
    // set by hand.
    destructible->dir = {-8, 0, 0};
    destructible->Fracture();
    EXPECT_FALSE(vase->GetComponent<Engine::BoxCollider>()->Enabled()) << "collider off at once";
    EXPECT_FALSE(carryable->Enabled()) << "no longer carryable";
    EXPECT_NE(vase->GetComponent<Engine::MeshFilter>(), nullptr) << "its mesh goes at the end of the frame";
    Engine::Collision again;
    // 9 is well above the limit, so it can't be the speed check that turns this contact away; the
    // vase has to know it is already broken.
    again.relativeVelocity = {-9, 0, 0};
    destructible->OnCollisionEnter(again);
    destructible->Fracture();
    // Lets the frame end before counting, so that both the vase's removal and any second broken
    // version would have taken effect.
    world.Frame(kStep);
    int brokenVersions = 0;
    for (GameObject* go : world.AllObjects(true))
        brokenVersions += go->name == "Vase (broken)";
    EXPECT_EQ(brokenVersions, 1);
}

TEST_F(DestructibleTest, PiecesFlyOnAwayFromTheBlowThenLieStillAndVanishAfterRemoveShards) {
    EXPECT_FLOAT_EQ(destructible->removeShards, 30) << "default lifetime of the broken version";
    Throw(6);
    ASSERT_NE(Broken(), nullptr);
    // Read after the frame of the break, so it can trail the break by up to a step of 0.02 s. The
    // margins of 0.1 s below absorb that.
    const double brokeAt = world.time().time;
    Engine::Ref<GameObject> broken = Broken();
    world.Frame(kStep); // the step that applies the push
    const std::vector<Engine::Rigidbody*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    for (Engine::Rigidbody* piece : pieces) {
        // The relative velocity pointed back from the wall (-x); the pieces go the other way.
        const Vector3 v = piece->velocity();
        EXPECT_NEAR(v.x, 6, 0.3f) << "an impulse of 6 N s on 1 kg";
        EXPECT_NEAR(v.y, 0, 0.5f);
        EXPECT_NEAR(v.z, 0, 0.5f);
    }
    while (world.time().time < brokeAt + 2.9)
        world.Frame(kStep);
    EXPECT_EQ(Pieces().size(), 3u) << "still in physics before 3 s";
    while (world.time().time < brokeAt + 3.1)
        world.Frame(kStep);
    EXPECT_TRUE(Pieces().empty()) << "bodies removed after 3 s";
    // Positions are noted once the bodies are gone. Nothing should move the pieces from here on,
    // so they are later compared exactly.
    std::vector<Vector3> lying;
    for (Engine::Transform* piece : broken->transform().Children()) {
        EXPECT_EQ(piece->gameObject()->GetComponent<Engine::MeshCollider>(), nullptr);
        EXPECT_NE(piece->gameObject()->GetComponent<Engine::MeshFilter>(), nullptr) << "still drawn";
        lying.push_back(piece->Position());
    }
    // Coarser steps shorten the long wait. The last one starts before 29.9 s and so ends before 30
    // s, which keeps the next check ahead of the removal.
    while (world.time().time < brokeAt + 29.9)
        world.Frame(0.1);
    ASSERT_TRUE(broken) << "still there just before removeShards";
    for (size_t i = 0; i < lying.size(); ++i)
        EXPECT_EQ(broken->transform().GetChild(static_cast<int>(i))->Position(), lying[i])
            << "the piece stays where it lay";
    while (world.time().time < brokeAt + 30.1)
        world.Frame(0.1);
    EXPECT_FALSE(broken) << "removed after removeShards";
}

TEST_F(DestructibleTest, AShortRemoveShardsClearsTheBrokenVersionSooner) {
    destructible->removeShards = 1.5f;
    Throw(8);
    Engine::Ref<GameObject> broken = Broken();
    ASSERT_TRUE(broken);
    // 70 steps are 1.4 s, just short of the 1.5 s set above; the 10 steps after them bring it to
    // 1.6 s.
    world.Frames(70, kStep);
    EXPECT_TRUE(broken);
    world.Frames(10, kStep);
    EXPECT_FALSE(broken);
}

} // namespace
