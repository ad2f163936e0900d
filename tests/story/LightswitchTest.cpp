// Light switches: the lamp's light, its material pair and the room's probe, switched and switched back.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "story/Lightswitch.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::Material;

// The raw pointers belong to the world and are set again by each SetUp, while the two materials
// live as long as the fixture object.
class LightswitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        // The batch holds back creation until SetUp returns, so the switch starts with its fields
        // already assigned.
        Engine::World::Batch batch(world);
        probe = world.CreateGameObject("Kitchen probe")->AddComponent<Engine::ReflectionProbe>();
        Engine::GameObject* lamp = world.CreateGameObject("Lamp");
        lamp->transform().SetPosition({0, 2, 0});
        renderer = Engine::MeshRenderer::CreatePrimitive(world, Engine::PrimitiveType::Sphere, "Bulb",
                                                         &lamp->transform(), plain);
        // The light sits two levels below the lamp. The switch is handed the lamp and has to find
        // the renderer and the light itself.
        Engine::GameObject* bulbLight = world.CreateGameObject("Bulb light", &renderer->transform());
        light = bulbLight->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Point;
        light->SetEnabled(false); // the room starts dark
        Engine::GameObject* wall = world.CreateGameObject("Switch");
        wall->transform().SetPosition({3, 1, 0});
        sw = wall->AddComponent<Halvorn::Lightswitch>();
        sw->lightOn = Engine::AudioClip::Silent("click on", 0.2);
        sw->lightOff = Engine::AudioClip::Silent("click off", 0.2);
        sw->probe = probe;
        sw->lamp = lamp;
        sw->lampsMat = plain;
        sw->lampsEmissionMat = glowing;
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // The clip and place of the one switch sound playing now.
    std::string SoundAt(Engine::Vector3& where) const {
        // Returns the first match, so callers must let an earlier click end before asking again.
        // With no sound playing the result is empty and `where` keeps its value.
        for (Engine::GameObject* go : world.AllObjects(true))
            if (auto* s = go->GetComponent<Engine::AudioSource>(); s && go->name == "One shot audio") {
                where = go->transform().Position();
                return s->clip->name();
            }
        return {};
    }

    Engine::World world;
    std::shared_ptr<Material> plain = Material::Make(Engine::Color::White(), Engine::Color::Black(), "plain");
    std::shared_ptr<Material> glowing =
        Material::Make(Engine::Color::White(), Engine::Color::White(), "glow");
    Engine::ReflectionProbe* probe = nullptr;
    Engine::MeshRenderer* renderer = nullptr;
    Engine::Light* light = nullptr;
    Halvorn::Lightswitch* sw = nullptr;
};

TEST_F(LightswitchTest, SwitchedTwiceTheRoomIsAsItWasAndTheProbeRenderedEachTime) {
    // The first frame is where the switch is expected to have its light and renderer; the rest of
    // the test depends on them, hence the asserts.
    world.Frame(0.02);
    ASSERT_EQ(sw->roomLight.Get(), light) << "the light beneath the lamp";
    ASSERT_EQ(sw->r.Get(), renderer);
    // Both baselines are taken after the first frame, so a render made while starting up does not
    // count towards the one expected per switch.
    const Engine::Color dark = probe->ambient();
    const int renders = probe->renderCount();
    using Pair = std::vector<std::shared_ptr<Material>>;

    sw->SwitchLight();
    EXPECT_TRUE(sw->itsOn);
    EXPECT_TRUE(light->Enabled());
    // Shared pointers compare by address, so this checks for the same material objects in the same
    // slots: slot 0 stays plain and slot 1 swaps.
    EXPECT_EQ(renderer->sharedMaterials, (Pair{plain, glowing}));
    EXPECT_EQ(probe->renderCount(), renders + 1);
    EXPECT_GT(probe->ambient().r, dark.r) << "the probe saw the lamp come on";
    Engine::Vector3 where;
    EXPECT_EQ(SoundAt(where), "click on");
    EXPECT_FLOAT_EQ(where.x, 3) << "played at the switch";

    // 20 frames of 0.02 s make 0.4 s, twice the 0.2 s clip.
    world.Frames(20, 0.02); // the click ends
    sw->SwitchLight();
    EXPECT_FALSE(sw->itsOn);
    EXPECT_FALSE(light->Enabled());
    EXPECT_EQ(renderer->sharedMaterials, (Pair{plain, plain}));
    EXPECT_EQ(probe->renderCount(), renders + 2);
    EXPECT_FLOAT_EQ(probe->ambient().r, dark.r);
    EXPECT_EQ(SoundAt(where), "click off");
}

TEST_F(LightswitchTest, AMissingAssignmentRemovesTheSwitchAndSaysWhich) {
    for (int field = 0; field < 6; ++field) {
        SCOPED_TRACE(field);
        // GoogleTest has already run SetUp once, and the previous pass left one field null.
        // Rebuilding gives each pass a new switch with all six fields assigned before one is
        // cleared.
        TearDown();
        SetUp();
        switch (field) {
        case 0:
            sw->lightOn = nullptr;
            break;
        case 1:
            sw->lightOff = nullptr;
            break;
        case 2:
            sw->probe = nullptr;
            break;
        case 3:
            sw->lamp = nullptr;
            break;
        case 4:
            sw->lampsMat = nullptr;
            break;
        case 5:
            sw->lampsEmissionMat = nullptr;
            break;
        }
        Engine::ScopedLogCapture log;
        Engine::Ref<Halvorn::Lightswitch> ref = sw;
        // The id is read beforehand because the switch is expected to be gone after the frame.
        const std::string id = std::to_string(sw->Id().index);
        world.Frame(0.02);
        EXPECT_TRUE(log->Contains(
            "Lightswitch has missing assignments in inspector. Ignoring this lightswitch: " + id));
        EXPECT_FALSE(ref) << "the switch removed itself";
        EXPECT_FALSE(light->Enabled());
    }
}

} // namespace
