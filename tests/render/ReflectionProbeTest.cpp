// The probe's capture, headless: which lights it sums, when it changes, and which probe covers a point.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "tests/support/engine/EngineReset.h"

using namespace Engine;

namespace {

// Checks how a reflection probe turns nearby lights into one ambient colour, and how the covering
// probe is chosen for a point. Tests place probes and lamps in a fresh world, render a probe by
// hand and read its ambient colour, which keeps its old value until the next render. The last test
// stands apart from this fixture and checks how a renderer depends on its object's mesh filter.
class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetEngine(&world); }
    World world;
    ReflectionProbe* Probe(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().localPosition = at;
        auto* p = go->AddComponent<ReflectionProbe>();
        p->size = size;
        p->baseAmbient = Color(0.1f, 0.1f, 0.1f);
        // With these values a capture is 0.1 plus half of the summed colour times intensity, per
        // channel.
        p->lightShare = 0.5f;
        return p;
    }
    Light* Lamp(Vector3 at, Color color, float intensity = 1) {
        GameObject* go = world.CreateGameObject("Lamp");
        go->transform().localPosition = at;
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->color = color;
        l->intensity = intensity;
        return l;
    }
};

TEST_F(ProbeTest, ACaptureSumsTheLitLampsInsideItsBoxOnly) {
    // The box is centred on the object and spans x -2..2, y 0..2 and z -2..2, so the red and blue
    // lamps are inside.
    ReflectionProbe* room = Probe("Room", {0, 1, 0}, {4, 2, 4});
    Light* red = Lamp({1, 1.5f, 1}, Color(1, 0, 0));
    Light* blue = Lamp({-1, 0.5f, -1}, Color(0, 0, 1), 0.4f);
    Lamp({3, 1, 0}, Color(0, 1, 0)); // next door: x beyond the box's 2 m half width
    // It stands at the very centre of the box, so only its type can keep it out.
    Lamp({0, 1, 0}, Color(0, 1, 0))->type = LightType::Directional; // the sun is nobody's room light
    room->RenderProbe();
    Color a = room->ambient();
    // Red gives 0.1 + 0.5 * 1 = 0.6, and blue gives 0.1 + 0.5 * 0.4 = 0.3. Green stays at the base
    // 0.1.
    EXPECT_NEAR(a.r, 0.6f, 1e-5f);
    EXPECT_NEAR(a.g, 0.1f, 1e-5f) << "neither the lamp next door nor the sun is in the capture";
    EXPECT_NEAR(a.b, 0.3f, 1e-5f);

    // Two ways for a lamp to go dark, a disabled component and an inactive object; both must drop
    // out of the next capture.
    red->SetEnabled(false);
    blue->gameObject()->SetActive(false);
    EXPECT_NEAR(room->ambient().r, 0.6f, 1e-5f) << "unchanged until it re-renders";
    EXPECT_EQ(room->RenderProbe(), 3) << "once when enabled, twice here";
    EXPECT_NEAR(room->ambient().r, 0.1f, 1e-5f);
    EXPECT_NEAR(room->ambient().b, 0.1f, 1e-5f);

    // A NaN added to the sum would turn the result into NaN, so this lamp has to be skipped as a
    // whole.
    red->intensity = std::nanf("");
    red->SetEnabled(true);
    room->RenderProbe();
    EXPECT_NEAR(room->ambient().r, 0.1f, 1e-5f) << "a lamp of unusable intensity adds nothing";
}

TEST_F(ProbeTest, ThePointIsCoveredByTheSmallestEnabledBoxAroundIt) {
    ReflectionProbe* house = Probe("House", {0, 0, 0}, {40, 10, 40});
    ReflectionProbe* kitchen = Probe("Kitchen", {5, 0, 5}, {4, 4, 4});
    kitchen->transform().localScale = {2, 1, 1}; // the box scales with its object: x 3..7 -> 1..9
    // The point is inside both boxes, and the kitchen wins as the smaller one.
    EXPECT_EQ(ReflectionProbe::Covering(world, {5, 0, 5}), kitchen);
    EXPECT_EQ(ReflectionProbe::Covering(world, {8.5f, 0, 5}), kitchen);
    // The kitchen's z range stays 5 - 2 to 5 + 2, that is 3..7, so 7.5 falls to the house.
    EXPECT_EQ(ReflectionProbe::Covering(world, {5, 0, 7.5f}), house) << "z is not scaled";
    // The house reaches only to x = 20. With no box around the point the answer is null, which
    // callers must expect.
    EXPECT_EQ(ReflectionProbe::Covering(world, {25, 0, 0}), nullptr);
    kitchen->SetEnabled(false);
    EXPECT_EQ(ReflectionProbe::Covering(world, {5, 0, 5}), house);
    house->gameObject()->SetActive(false);
    EXPECT_EQ(ReflectionProbe::Covering(world, {5, 0, 5}), nullptr);
}

TEST(MeshFilterTest, ARendererShowsAMeshOnlyWhileItsObjectHasAFilter) {
    World world;
    MeshRenderer* r = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cylinder, "Vase");
    ASSERT_TRUE(r->HasMesh());
    EXPECT_EQ(r->GetComponent<MeshFilter>()->mesh, PrimitiveType::Cylinder);
    // The filter is only marked here; the Frame call below carries out the removal, and until then
    // the renderer still has its mesh.
    world.Destroy(r->GetComponent<MeshFilter>());
    EXPECT_TRUE(r->HasMesh()) << "removal waits for the end of the frame";
    world.Frame(1.0 / 60);
    EXPECT_FALSE(r->HasMesh());
    // The object has no filter at this point, so SetMesh must add one. The counts below check that
    // a later call doesn't add a second.
    r->SetMesh(PrimitiveType::Cube);
    EXPECT_EQ(r->GetComponent<MeshFilter>()->mesh, PrimitiveType::Cube);
    EXPECT_EQ(r->gameObject()->GetComponents<MeshFilter>().size(), 1u);
    r->SetMesh(PrimitiveType::Sphere); // reuses the filter it has
    EXPECT_EQ(r->gameObject()->GetComponents<MeshFilter>().size(), 1u);
}

} // namespace
