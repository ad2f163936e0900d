// The headless 3D components the renderer draws: which camera is the main one, rays through the
// screen, particles on game time, materials shared or owned.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/ProcessReset.h"

namespace {

using namespace Engine;

// Builds worlds in memory, sets fields on cameras, particle systems, renderers and lights, and
// reads the results back without opening a window. MakeCamera sets the tag before it adds the
// component. The two fixtures reset process state in SetUp before creating their object, while the
// plain tests start from a world of their own. Particle tests call Frame or Frames between setting
// up and checking, because particles move, age and get emitted with game time. Where a log message
// is expected, the capture is opened before the values that provoke it are set.
Camera* MakeCamera(World& world, const std::string& name, const std::string& tag = "Untagged") {
    GameObject* go = world.CreateGameObject(name);
    go->tag = tag;
    return go->AddComponent<Camera>();
}

// The untagged camera comes first, so the tagged one has to displace a camera that is already
// serving as main.
TEST(CameraMain, TaggedCameraWinsThenAnyEnabledOneThenNone) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera(world, "Plain");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera(world, "Main", "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    // This switches off the whole object rather than the component, and the camera must drop out
    // just the same.
    plain->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

class CameraRays : public ::testing::Test {
protected:
    World world;
    Camera* camera = nullptr;
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        camera = MakeCamera(world, "Cam", "MainCamera");
        // Away from the origin and turned about two axes, so a mistake in either the position or
        // the rotation breaks the round trip.
        camera->transform().localPosition = {1, 2, -10};
        camera->transform().localRotation = Quaternion::Euler(10, 20, 0);
    }
};

TEST_F(CameraRays, AScreenPointAndItsRayMeetAgain) {
    // The centre, two opposite corners and an inner point at 1280x720. The same pixels are reused
    // at 720x1280, where x = 1279 lies beyond the right edge, so the mapping has to hold off
    // screen too.
    const Vector3 points[] = {{640, 360, 0}, {0, 0, 0}, {1279, 719, 0}, {100, 600, 0}};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        Screen::SetSize(world, w, h);
        for (Vector3 p : points) {
            Ray ray = camera->ScreenPointToRay(p);
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5);
            // Two depths along one ray must land on the same pixel, with only z telling them
            // apart.
            for (float d : {1.0f, 25.0f}) {
                Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(d));
                EXPECT_NEAR(back.x, p.x, 0.05) << w << "x" << h << " d=" << d;
                EXPECT_NEAR(back.y, p.y, 0.05) << w << "x" << h << " d=" << d;
                EXPECT_GT(back.z, 0);
            }
        }
    }
    // The centre of the view looks straight ahead; a point behind the camera reads negative depth.
    Ray centre = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(Vector3::Dot(centre.direction, camera->transform().Forward()), 1, 1e-5);
    EXPECT_LT(camera->WorldToScreenPoint(camera->transform().Position() - camera->transform().Forward()).z,
              0);
}

TEST_F(CameraRays, UnusableSettingsAreLoggedOnceAndDrawnSafely) {
    ScopedLogCapture cap;
    camera->fieldOfView = 0;
    camera->nearClipPlane = -1;
    camera->farClipPlane = std::nanf("");
    // Three queries return corrected values but leave a single message, so a bad setting does not
    // fill the log frame after frame.
    for (int i = 0; i < 3; ++i) {
        CameraFrustum f = camera->Frustum();
        EXPECT_GE(f.fieldOfView, 1);
        EXPECT_GT(f.nearClip, 0);
        // Comparisons with NaN are false, so this passes only if the far plane was replaced by a
        // real number.
        EXPECT_GT(f.farClip, f.nearClip);
    }
    EXPECT_EQ(cap->Count("are not usable"), 1u);
    Ray r = camera->ScreenPointToRay({std::nanf(""), 3, 0});
    EXPECT_TRUE(std::isfinite(r.direction.x)) << "a broken point reads as the centre";
    EXPECT_TRUE(cap->Contains("not a number"));
}

class Particles : public ::testing::Test {
protected:
    World world;
    ParticleSystem* spray = nullptr;
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        GameObject* go = world.CreateGameObject("Burst");
        // Raised off the origin, which makes the distance check below show that particle positions
        // are in world space.
        go->transform().localPosition = {0, 5, 0};
        spray = go->AddComponent<ParticleSystem>();
        spray->startLifetime = 1;
        spray->startSpeed = 2;
    }
};

TEST_F(Particles, ABurstFliesOutLivesItsLifetimeOnGameTimeAndEnds) {
    // A frame of zero length runs the world once without letting game time pass, so the burst
    // starts at age zero.
    world.Frame(0);
    spray->Emit(50);
    EXPECT_EQ(spray->particleCount(), 50);
    EXPECT_TRUE(spray->IsAlive());
    // Thirty frames make 0.5 s, half the lifetime, so at speed 2 a particle is 1 unit from the
    // emitter.
    world.Frames(30, 1.0 / 60);
    for (const Particle& p : spray->particles())
        EXPECT_NEAR((p.position - Vector3{0, 5, 0}).Magnitude(), 2 * 0.5, 0.05) << "speed times time";
    // Frozen game time freezes the burst where it is.
    world.SetTimeScale(0);
    // Taken by value, so the frames that follow cannot alter what is compared.
    Vector3 before = spray->particles().front().position;
    // Two seconds of frames is twice the lifetime. The burst survives because ageing follows
    // scaled time, not the frame length passed in.
    world.Frames(120, 1.0 / 60);
    EXPECT_EQ(spray->particles().front().position, before);
    EXPECT_EQ(spray->particleCount(), 50);
    world.SetTimeScale(1);
    // The burst has already aged 0.5 s. Thirty-one frames bring it to about 1.017 s, and the extra
    // frame avoids depending on rounding at exactly 1.
    world.Frames(31, 1.0 / 60);
    EXPECT_EQ(spray->particleCount(), 0);
    EXPECT_FALSE(spray->IsAlive());
}

TEST_F(Particles, ColourAndSizeBlendOverALifeAndGravityPulls) {
    spray->startColor = Color(1, 0, 0, 1);
    spray->endColor = Color(0, 0, 1, 0);
    spray->startSize = 1;
    spray->endSize = 0;
    spray->gravityModifier = 1;
    // With no launch speed, gravity is the only thing that moves the particle.
    spray->startSpeed = 0;
    world.Frame(0);
    spray->Emit(1);
    // Half of a one-second life, so colour and size should sit midway between their start and end
    // values.
    world.Frames(30, 1.0 / 60);
    const Particle& p = spray->particles().front();
    Color c = spray->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5, 0.02);
    EXPECT_NEAR(c.a, 0.5, 0.02);
    EXPECT_NEAR(spray->SizeOf(p), 0.5, 0.02);
    // The fall is 0.5 * 9.81 * 0.25, about 1.23, which leaves y near 3.77. The tolerance leaves
    // room for stepwise integration.
    EXPECT_NEAR(p.position.y, 5 - 0.5 * 9.81 * 0.25, 0.1);
}

TEST_F(Particles, RateCapAndInactiveObjectsAreHandled) {
    ScopedLogCapture cap;
    spray->emissionRate = 30;
    spray->maxParticles = 20;
    // Longer than the 1.5 s played here, so no particle expires and the count depends on emission
    // and the cap alone.
    spray->startLifetime = 10;
    spray->Play();
    world.Frames(30, 1.0 / 60); // half a second at 30 a second: 15
    EXPECT_EQ(spray->particleCount(), 15);
    // Another second would bring the total to 45, so the cap of 20 is what stops it, and it
    // reports that once however many frames it holds.
    world.Frames(60, 1.0 / 60);
    EXPECT_EQ(spray->particleCount(), 20);
    EXPECT_EQ(cap->Count("holds at most 20"), 1u);
    spray->Stop();
    EXPECT_TRUE(spray->IsAlive()) << "stopped, but its particles are still in the air";
    spray->Clear();
    EXPECT_FALSE(spray->IsAlive());
    spray->Emit(0);
    spray->Emit(-3);
    EXPECT_EQ(spray->particleCount(), 0);
    spray->gameObject()->SetActive(false);
    spray->Emit(5);
    EXPECT_EQ(spray->particleCount(), 0);
    EXPECT_TRUE(cap->Contains("is not active"));
}

TEST_F(Particles, ARemovedSprayIsNoLongerStepped) {
    world.Frame(0);
    spray->Emit(3);
    // Three particles are still in the air at this point, so a leftover entry would have work to
    // do in the next frames.
    world.Destroy(spray->gameObject());
    world.Frames(3, 1.0 / 60); // would touch freed memory if it were still listed (sanitizer build)
    SUCCEED();
}

TEST(Materials, SharedUntilOneRendererAsksForItsOwn) {
    World world;
    auto tileMat = Material::Make(Color(0.5f, 0.5f, 0.5f), Color::Black(), "tile");
    MeshRenderer* a = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "A", nullptr, tileMat);
    MeshRenderer* b = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "B", nullptr, tileMat);
    tileMat->color = Color(0, 0, 0); // a day/night change reaches every tile
    EXPECT_EQ(a->sharedMaterial()->color, b->sharedMaterial()->color);
    // The first call to material() gives this renderer a copy, and sharedMaterial() returns that
    // copy from then on.
    a->material().color = Color(0, 1, 0); // a highlight reaches only the one looked at
    EXPECT_EQ(b->sharedMaterial()->color, Color(0, 0, 0));
    EXPECT_EQ(a->sharedMaterial()->color, Color(0, 1, 0));
    EXPECT_EQ(&a->material(), &a->material()) << "the copy is made once";
    MeshRenderer* none = MeshRenderer::CreatePrimitive(world, PrimitiveType::Sphere, "C");
    EXPECT_EQ(none->sharedMaterial(), nullptr);
    // A renderer created without a material gets one on the first request, filling a single slot.
    none->material().emissionColor = Color(1, 1, 0);
    EXPECT_EQ(none->sharedMaterials.size(), 1u);
}

TEST(Lights, UnusableValuesReadAsOff) {
    World world;
    auto* l = world.CreateGameObject("Lamp")->AddComponent<Light>();
    for (float bad : {-1.0f, std::nanf(""), -INFINITY}) {
        l->intensity = bad;
        l->range = bad;
        EXPECT_EQ(l->SafeIntensity(), 0);
        EXPECT_EQ(l->SafeRange(), 0);
    }
    l->transform().localRotation = Quaternion::Euler(90, 0, 0); // pointing down
    EXPECT_NEAR(l->Direction().y, -1, 1e-5);
    // The intensity is still negative infinity from the loop, yet the light is listed: being
    // active depends on the enabled state, not on brightness.
    EXPECT_EQ(Light::ActiveLights(world).size(), 1u);
    l->SetEnabled(false);
    EXPECT_TRUE(Light::ActiveLights(world).empty());
}

} // namespace
