// The GL renderer on an offscreen surface (SDL's offscreen driver on Mesa): pictures of small scenes,
// checked pixel by pixel where the scene puts things.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "UiFixture.h"
#include "WindowTestSupport.h"
#include "platform/backend/sdl/GlRenderer.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/ui/CanvasGroup.h"

namespace {

using namespace WindowTest;
using Engine::Sdl::GlRenderer;
using Engine::Sdl::Pixels;

// One offscreen renderer for the whole program: making one costs a tenth of a second.
class OffscreenGl : public ::testing::Environment {
public:
    // Creation is tried once, even if it fails: later callers get the same null and the same
    // reason at once, so their tests skip without paying for another attempt.
    static GlRenderer* Get(std::string& why) {
        static bool tried = false;
        if (!tried) {
            tried = true;
            renderer() = GlRenderer::CreateOffscreen(reason());
        }
        why = reason();
        return renderer().get();
    }
    // Runs after the last test but before main returns, so the renderer does not live on until
    // static objects are destroyed in an order that is hard to foresee.
    void TearDown() override { renderer().reset(); }

private:
    // A static inside a function is made on first use, so it does not depend on the order in which
    // the program's globals are initialised.
    static std::unique_ptr<GlRenderer>& renderer() {
        static std::unique_ptr<GlRenderer> r;
        return r;
    }
    static std::string& reason() {
        static std::string s;
        return s;
    }
};
// The initialiser registers the environment before main runs the tests. GoogleTest takes ownership
// of the object and deletes it, so nothing here may.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OffscreenGl);

class GlRender : public UiFixture {
protected:
    // Borrowed from OffscreenGl and shared by the tests, so a test must not delete it. It is set
    // before a test body runs, since SetUp skips when there is none.
    GlRenderer* gl = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        std::string why;
        gl = OffscreenGl::Get(why);
        if (!gl) GTEST_SKIP() << "no offscreen GL here: " << why;
    }
    // A failed capture is recorded without stopping the test, so the pixel checks after it still
    // run on whatever `p` holds.
    Pixels Shot() {
        Pixels p;
        std::string error;
        EXPECT_TRUE(gl->Capture(world, p, error)) << error;
        return p;
    }
    // The pixel under a bottom-left screen point, as the picture (top row first) has it.
    static Pixels::Rgba Under(const Pixels& p, int x, int y) { return p.At(x, p.height - 1 - y); }

    // Stands five units back on the z axis and looks along +z, so a mesh at the origin appears at
    // the middle of the picture, pixel (640, 360).
    Camera* MakeCamera(Color background) {
        GameObject* go = world.CreateGameObject("Camera");
        go->tag = "MainCamera";
        go->transform().localPosition = {0, 0, -5};
        auto* c = go->AddComponent<Camera>();
        c->backgroundColor = background;
        return c;
    }
    // The object is named after its primitive, which is how a test can find it with
    // world.Find("Cube"). Two meshes of one type share a name, so keep the returned pointer to
    // tell them apart.
    MeshRenderer* Mesh(PrimitiveType type, Vector3 at, Color color, Color emission = Color::Black()) {
        MeshRenderer* m = MeshRenderer::CreatePrimitive(world, type, PrimitiveName(type), nullptr,
                                                        Material::Make(color, emission));
        m->transform().localPosition = at;
        return m;
    }
    // With no rotation the light shines the way the camera looks.
    Light* Sun(float intensity, Vector3 euler = {0, 0, 0}) {
        GameObject* go = world.CreateGameObject("Sun");
        go->transform().localRotation = Quaternion::Euler(euler.x, euler.y, euler.z);
        auto* l = go->AddComponent<Light>();
        l->intensity = intensity;
        return l;
    }
};

TEST_F(GlRender, WithoutACameraTheUiIsDrawnOverANeutralGrey) {
    // Covers the left half of the 1280 pixels: x = 100 lies on it, and x = 1000 shows what is
    // behind.
    Box("Left", 0, 0, 640, 720, Color(1, 0, 0));
    Pixels p = Shot();
    ASSERT_EQ(p.width, 1280);
    EXPECT_TRUE(Near(Under(p, 100, 100), Color(1, 0, 0))) << Describe(Under(p, 100, 100));
    auto grey = Under(p, 1000, 100);
    EXPECT_TRUE(Near(grey, Color::Rgb255(60, 62, 70), 3)) << Describe(grey);
}

TEST_F(GlRender, MeshesTakeTheirColourFromTheLightAndTheirGlowFromEmission) {
    MakeCamera(Color(0, 0, 1));
    Mesh(PrimitiveType::Cube, {0, 0, 0}, Color(1, 0, 0));
    Light* sun = Sun(1); // shining along +z, straight onto the face the camera sees
    struct Case {
        float intensity;
        Color emission;
        Color expected;
    };
    // The last row traced: the red material keeps 0.3 of ambient light, and the green glow is
    // added to that, which gives (0.3, 1, 0).
    const Case cases[] = {
        {1, Color::Black(), Color(1, 0, 0)},    // full light: the material's colour
        {0, Color::Black(), Color(0.3f, 0, 0)}, // ambient only
        {0, Color(0, 1, 0), Color(0.3f, 1, 0)}, // a glow adds on top of the lighting
    };
    MeshRenderer* cube = world.Find("Cube")->GetComponent<MeshRenderer>();
    for (const Case& c : cases) {
        sun->intensity = c.intensity;
        cube->sharedMaterial()->emissionColor = c.emission;
        Pixels p = Shot();
        EXPECT_TRUE(Near(Under(p, 640, 360), c.expected))
            << "intensity " << c.intensity << ": " << Describe(Under(p, 640, 360));
        // The corner lies outside the cube, so it must keep the background whatever the light
        // does.
        EXPECT_TRUE(Near(Under(p, 5, 5), Color(0, 0, 1), 2)) << "background " << Describe(Under(p, 5, 5));
    }
    cube->gameObject()->SetActive(false);
    EXPECT_TRUE(Near(Under(Shot(), 640, 360), Color(0, 0, 1), 2)) << "a hidden mesh is not drawn";
}

TEST_F(GlRender, AMenuCoveringTheScreenSparesTheViewUnderIt) {
    MakeCamera(Color(0, 0, 1));
    Mesh(PrimitiveType::Cube, {0, 0, 0}, Color(1, 0, 0));
    Image* menu = Box("Menu", 0, 0, 1280, 720, Color(1, 1, 0));
    Pixels p = Shot();
    EXPECT_TRUE(Near(Under(p, 640, 360), Color(1, 1, 0)));
    // The right colour alone would not show that the view was spared, since the menu would hide a
    // drawn cube too; the count does.
    EXPECT_EQ(gl->LastStats().meshes, 0);
    menu->color.a = 0.5f; // a see-through menu shows the scene through it
    p = Shot();
    EXPECT_EQ(gl->LastStats().meshes, 1);
    Color unlitCube(0.3f, 0, 0); // no light: ambient only
    // Half of (0.3, 0, 0) and half of (1, 1, 0) make (0.65, 0.5, 0).
    EXPECT_TRUE(Near(Under(p, 640, 360), Color::Lerp(unlitCube, Color(1, 1, 0), 0.5f), 8))
        << Describe(Under(p, 640, 360));
}

TEST_F(GlRender, ARayThroughThePointerMeetsWhatIsDrawnUnderIt) {
    Camera* cam = MakeCamera(Color(0, 0, 0));
    cam->transform().localRotation = Quaternion::Euler(15, -30, 0);
    cam->fieldOfView = 50;
    const int points[][2] = {{640, 360}, {200, 150}, {1100, 600}, {80, 650}};
    // Black with a white glow, in a scene without lights, so its colour is the same wherever it is
    // put.
    MeshRenderer* ball = Mesh(PrimitiveType::Sphere, {}, Color::Black(), Color(1, 1, 1));
    ball->transform().localScale = {0.3f, 0.3f, 0.3f};
    for (auto [x, y] : points) {
        // The half aims at the middle of the pixel, not at its corner.
        Ray ray = cam->ScreenPointToRay({x + 0.5f, y + 0.5f, 0});
        // The ray comes from the camera's own calculation and the picture from the renderer's. The
        // ball lands on the pixel only if both agree on rotation, field of view and aspect.
        ball->transform().localPosition = ray.GetPoint(12);
        Pixels p = Shot();
        EXPECT_TRUE(Near(Under(p, x, y), Color(1, 1, 1), 20))
            << x << "," << y << ": " << Describe(Under(p, x, y));
        // Half a picture away in both directions, wrapping round: (200, 150) looks at (840, 510).
        // It catches a ball that fills the view.
        EXPECT_TRUE(Near(Under(p, (x + 640) % 1280, (y + 360) % 720), Color(0, 0, 0), 2)) << "only there";
    }
}

TEST_F(GlRender, PointLightsFadeToNothingAtTheirRange) {
    MakeCamera(Color(0, 0, 0));
    MeshRenderer* wall = Mesh(PrimitiveType::Quad, {0, 0, 0}, Color(1, 1, 1));
    // Large enough to fill the view, so both samples hit the wall. The view is about 5.1 units to
    // each side at this distance, and the wall reaches 10.
    wall->transform().localScale = {20, 20, 1};
    GameObject* lamp = world.CreateGameObject("Lamp");
    lamp->transform().localPosition = {0, 0, -0.5f};
    auto* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = 2;
    Pixels p = Shot();
    // The centre is half a unit from the lamp. Pixel 20 is about 5 units to the left on the wall,
    // well past the range of 2.
    auto centre = Under(p, 640, 360), edge = Under(p, 20, 360);
    EXPECT_GT(centre.r, 150) << "lit well above the ambient light: " << Describe(centre);
    EXPECT_TRUE(Near(edge, Color(0.3f, 0.3f, 0.3f), 4)) << "past its range only ambient: " << Describe(edge);
}

TEST_F(GlRender, EachMeshIsLitByTheNearestLampsThatReachItHoweverManyTheSceneHas) {
    MakeCamera(Color(0, 0, 0));
    // Ten lamps far off to the left come first in the scene; the lamp that lights the right-hand wall
    // comes last, and the left wall has more lamps in reach than the shader takes.
    for (int i = 0; i < 10; ++i) {
        GameObject* go = world.CreateGameObject("Far" + std::to_string(i));
        go->transform().localPosition = {-3, 0, -0.3f};
        auto* l = go->AddComponent<Light>();
        l->type = LightType::Point;
        l->range = 1;
        // Weak on purpose: one such lamp at full strength on top of the 0.3 ambient gives 0.5, or
        // about 128, so the check for more than 150 needs several of them added up.
        l->intensity = 0.2f;
    }
    MeshRenderer* left = Mesh(PrimitiveType::Quad, {-3, 0, 0}, Color(1, 1, 1));
    MeshRenderer* right = Mesh(PrimitiveType::Quad, {3, 0, 0}, Color(1, 1, 1));
    left->transform().localScale = right->transform().localScale = {2, 2, 1};
    GameObject* near = world.CreateGameObject("Near");
    near->transform().localPosition = {3, 0, -0.3f};
    auto* lamp = near->AddComponent<Light>();
    lamp->type = LightType::Point;
    // The walls are 6 units apart, so with this range neither group of lamps reaches the other's
    // wall.
    lamp->range = 1;
    lamp->color = Color(1, 0, 0);
    Pixels p = Shot();
    // Screen x of world x = +-3 at 5 m with a 60 degree view: 640 +- 3 / (5 tan 30) * 360.
    auto r = Under(p, 640 + 374, 360), l = Under(p, 640 - 374, 360);
    EXPECT_GT(r.r, 150) << "the last lamp of the scene still lights its wall: " << Describe(r);
    // The red lamp adds no green, so green stays near the ambient 0.3 * 255 = 77. White lamps
    // wrongly picked for this wall would raise it.
    EXPECT_LT(r.g, 100) << Describe(r);
    EXPECT_GT(l.r, 150) << "eight of the ten lamps add up on the left: " << Describe(l);
    EXPECT_GT(l.g, 150) << Describe(l);
}

TEST_F(GlRender, ARemovedMeshIsNotDrawnAndTheSecondMaterialSlotGlows) {
    MakeCamera(Color(0, 0, 1));
    MeshRenderer* lamp = Mesh(PrimitiveType::Cube, {0, 0, 0}, Color(0.5f, 0.5f, 0.5f));
    auto plain = lamp->sharedMaterial();
    auto glowing = Material::Make(Color(0.5f, 0.5f, 0.5f), Color(0.6f, 0.6f, 0), "Glow");
    // Both slots start with the same plain material, so the only thing that changes between the
    // two pictures is the second slot.
    lamp->sharedMaterials = {plain, plain};
    Pixels p = Shot();
    EXPECT_TRUE(Near(Under(p, 640, 360), Color(0.15f, 0.15f, 0.15f), 4))
        << "off: ambient only " << Describe(Under(p, 640, 360));
    lamp->sharedMaterials = {plain, glowing};
    p = Shot();
    // The lit base is 0.5 * 0.3 = 0.15 in each channel; the glow adds 0.6 to red and green, which
    // makes 0.75.
    EXPECT_TRUE(Near(Under(p, 640, 360), Color(0.75f, 0.75f, 0.15f), 4))
        << "on: the second slot glows " << Describe(Under(p, 640, 360));
    EXPECT_EQ(gl->LastStats().meshes, 1);

    world.Destroy(lamp->GetComponent<MeshFilter>());
    // No picture has been taken since, so these are still the numbers of the last Shot.
    EXPECT_EQ(gl->LastStats().meshes, 1);
    world.Frame(1.0 / 60); // the filter goes at the end of the frame
    EXPECT_FALSE(lamp->HasMesh());
    p = Shot();
    EXPECT_TRUE(Near(Under(p, 640, 360), Color(0, 0, 1), 2)) << Describe(Under(p, 640, 360));
    EXPECT_EQ(gl->LastStats().meshes, 0);
    lamp->SetMesh(PrimitiveType::Sphere); // a new filter draws again
    // Only the statistics are wanted, and they are refreshed by taking a picture.
    Shot();
    EXPECT_EQ(gl->LastStats().meshes, 1);
}

TEST_F(GlRender, AProbeReRenderChangesHowTheBoxesInItLook) {
    MakeCamera(Color(0, 0, 0));
    Mesh(PrimitiveType::Cube, {-1.5f, 0, 0}, Color(1, 1, 1));
    Mesh(PrimitiveType::Cube, {1.5f, 0, 0}, Color(1, 1, 1));
    ReflectionProbe* probe = nullptr;
    Light* lamp = nullptr;
    {
        // The batch ends with the braces, so the probe's capture has happened by the time its
        // count is checked. The two pointers are declared outside to outlive it.
        World::Batch build(world); // as content builds a scene: the probe captures once it is all there
        GameObject* room = world.CreateGameObject("Room");
        room->transform().localPosition = {-1.5f, 0, 0};
        probe = room->AddComponent<ReflectionProbe>();
        // Centred on x = -1.5, the box spans -2.5 to -0.5. The left cube (-2 to -1) is inside, the
        // right one (1 to 2) outside.
        probe->size = {2, 4, 4};
        probe->baseAmbient = Color(0.1f, 0.1f, 0.1f);
        probe->lightShare = 0.5f;
        // The room's lamp stands behind the box: it lights nothing the camera sees directly, only through
        // the probe's capture.
        GameObject* lampGo = world.CreateGameObject("Lamp");
        lampGo->transform().localPosition = {-1.5f, 0, 1.5f};
        lamp = lampGo->AddComponent<Light>();
        lamp->type = LightType::Point;
        // The lamp is at z = 1.5 and reaches forward to z = 0.3, while the face the camera sees is
        // at z = -0.5. Widening the range would light that face directly and spoil the test.
        lamp->range = 1.2f;
        lamp->SetEnabled(false);
    }
    ASSERT_EQ(probe->renderCount(), 1) << "captured when it came on";

    // World x = 1.5 at 5 units with a 60 degree view: 1.5 / (5 tan 30) * 360 = 187 pixels from the
    // middle. On the nearer front face this still falls well inside the cube.
    const int xIn = 640 - 187, xOut = 640 + 187, y = 360;
    Pixels p = Shot();
    EXPECT_TRUE(Near(Under(p, xIn, y), Color(0.1f, 0.1f, 0.1f), 4))
        << "dark room " << Describe(Under(p, xIn, y));
    EXPECT_TRUE(Near(Under(p, xOut, y), Color(0.3f, 0.3f, 0.3f), 4))
        << "outside " << Describe(Under(p, xOut, y));

    lamp->SetEnabled(true);
    // Switching the lamp on leaves the captured light as it was; only RenderProbe brings it up to
    // date.
    EXPECT_TRUE(Near(Under(Shot(), xIn, y), Color(0.1f, 0.1f, 0.1f), 4)) << "not until the probe re-renders";
    probe->RenderProbe();
    p = Shot();
    // The base 0.1 plus the lamp's share of 0.5 makes 0.6.
    EXPECT_TRUE(Near(Under(p, xIn, y), Color(0.6f, 0.6f, 0.6f), 4))
        << "lit room " << Describe(Under(p, xIn, y));
    EXPECT_TRUE(Near(Under(p, xOut, y), Color(0.3f, 0.3f, 0.3f), 4)) << "outside unchanged";
}

TEST_F(GlRender, ParticlesAreDrawnAsDotsWhereTheyAre) {
    MakeCamera(Color(0, 0, 0));
    GameObject* go = world.CreateGameObject("Burst");
    auto* spray = go->AddComponent<ParticleSystem>();
    // Without speed, the three particles stay on the emitter, at the middle of the picture.
    spray->startSpeed = 0;
    spray->startSize = 1;
    spray->startColor = spray->endColor = Color(1, 1, 0, 1);
    spray->Emit(3);
    Pixels p = Shot();
    EXPECT_TRUE(Near(Under(p, 640, 360), Color(1, 1, 0), 8)) << Describe(Under(p, 640, 360));
    // 240 pixels above the middle is about 1.9 units at this distance, beyond a dot of size 1.
    EXPECT_TRUE(Near(Under(p, 640, 600), Color(0, 0, 0), 2));
    EXPECT_EQ(gl->LastStats().particles, 3);
}

TEST_F(GlRender, RoundedCornersRadialFillsSpritesAndFades) {
    Image* round = Box("Round", 100, 100, 200, 200, Color(0, 1, 0));
    // The corner's arc is centred on (150, 150). The sample at (102, 102) is about 68 pixels from
    // it, more than the radius of 50, so it is cut away.
    round->cornerRadius = 50;
    Image* pie = Box("Pie", 400, 100, 200, 200, Color(0, 0, 1));
    pie->fillMethod = FillMethod::Radial360;
    // The middle is (500, 200), so a quarter fills the upper right, where (550, 250) is. The other
    // two samples lie in the upper left and lower right.
    pie->fillAmount = 0.25f;
    // White, so the sprite's own colours come through untinted. Each of its four pixels covers 100
    // by 100, and the samples sit 20 in from the corners, away from the seams.
    Image* pic = Box("Pic", 700, 100, 200, 200, Color::White());
    // Two by two, rows bottom-up: red, green along the bottom; blue, white along the top.
    pic->sprite =
        Sprite::Make("test", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    GameObject* faded = world.CreateGameObject("Faded", &canvas->transform());
    PlaceBox(faded, 1000, 100, 200, 200);
    // The child's own colour stays opaque; the half has to come down from the group on its parent.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box(&faded->transform(), "Half", 0, 0, 200, 200, Color(1, 1, 1));
    Pixels p = Shot();
    EXPECT_TRUE(Near(Under(p, 200, 200), Color(0, 1, 0)));
    EXPECT_FALSE(Near(Under(p, 102, 102), Color(0, 1, 0), 60)) << "the corner is cut away";
    EXPECT_TRUE(Near(Under(p, 200, 102), Color(0, 1, 0))) << "the edge's middle is not";
    EXPECT_TRUE(Near(Under(p, 550, 250), Color(0, 0, 1))) << "a quarter from twelve o'clock, clockwise";
    EXPECT_FALSE(Near(Under(p, 450, 250), Color(0, 0, 1), 60));
    EXPECT_FALSE(Near(Under(p, 550, 150), Color(0, 0, 1), 60));
    EXPECT_TRUE(Near(Under(p, 720, 120), Color(1, 0, 0), 30)) << Describe(Under(p, 720, 120));
    EXPECT_TRUE(Near(Under(p, 880, 120), Color(0, 1, 0), 30));
    EXPECT_TRUE(Near(Under(p, 720, 280), Color(0, 0, 1), 30));
    Color grey = Color::Rgb255(60, 62, 70);
    EXPECT_TRUE(Near(Under(p, 1100, 200), Color::Lerp(grey, Color::White(), 0.5f), 4))
        << Describe(Under(p, 1100, 200));
}

TEST_F(GlRender, LabelsArePaintedInTheirColourInsideTheirRect) {
    Box("Panel", 0, 0, 1280, 720, Color::White());
    Text* t = Label(&canvas->transform(), "Title", "Pick a level ÷", 340, 300, 600, 120, 60);
    t->color = Color(0, 0, 0);
    t->bold = true;
    Pixels p = Shot();
    // A label is placed from the bottom up, but this rect counts rows from the top: 720 - 300 -
    // 120 = 300.
    PixelRect inside{340, 720 - 300 - 120.0f, 600, 120};
    int ink = CountNear(p, inside, Color(0, 0, 0), 30);
    EXPECT_GT(ink, 2000) << "dark pixels of the letters";
    // Letters cover much less than half of their rect, so a filled block in place of text fails
    // here.
    EXPECT_LT(ink, 600 * 120 / 2);
    // The last two rows above the rect are left out, so a soft edge of a letter does not count.
    EXPECT_EQ(CountNear(p, {0, 0, 1280, 720 - 300 - 120.0f - 2}, Color(0, 0, 0), 30), 0)
        << "none above the rect";
}

TEST_F(GlRender, ButtonsLookHeldAndLocked) {
    Image* held = Box("Held", 100, 100, 200, 200, Color(0.2f, 0.8f, 0.2f));
    held->gameObject()->AddComponent<Button>();
    Image* locked = Box("Locked", 400, 100, 200, 200, Color(0.2f, 0.8f, 0.2f));
    locked->gameObject()->AddComponent<Button>()->interactable = false;
    auto& input = world.GetOrAddSystem<InputSystem>();
    input.QueuePointerMove({200, 200});
    input.QueueMouseDown(0);
    // Queued input takes effect when a frame runs; without this the button would not be held in
    // the picture.
    world.Frame(1.0 / 60);
    Pixels p = Shot();
    auto h = Under(p, 200, 200), l = Under(p, 500, 200);
    // Green is 204 on a button at rest; the limit is 0.85 of that, about 173.
    EXPECT_LT(h.g, 0.8f * 255 * 0.85f) << "darker while held: " << Describe(h);
    EXPECT_EQ(l.r, l.g);
    EXPECT_EQ(l.g, l.b) << "grey when it cannot be pressed: " << Describe(l);
}

TEST_F(GlRender, ScreenshotsFollowTheScreenSizeAndFailCleanly) {
    Box("Quarter", 0, 0, 640, 360, Color(1, 0, 1));
    ASSERT_TRUE(Screen::SetSize(world, 640, 360));
    Scratch scratch;
    std::string path = scratch.Path("small.png"), error;
    ASSERT_TRUE(gl->Screenshot(world, path, error)) << error;
    Pixels file;
    ASSERT_TRUE(Engine::Sdl::Screenshot::ReadPng(path, file, error)) << error;
    Pixels direct = Shot();
    EXPECT_EQ(file.width, 640);
    EXPECT_EQ(file.height, 360);
    // PNG loses nothing, so the file must match a second capture of the same scene byte for byte.
    EXPECT_EQ(file.rgba, direct.rgba);
    // The reference layout at half scale: the box is the bottom-left quarter of the picture.
    EXPECT_TRUE(Near(file.At(10, 350), Color(1, 0, 1)));
    // The 640 by 360 box shrinks to 320 by 180 pixels. Column 330 is ten past its right edge, and
    // row 170 from the top is about ten above its upper edge.
    EXPECT_FALSE(Near(file.At(330, 170), Color(1, 0, 1), 40));
    // A folder that does not exist must give false and a message, not a crash.
    EXPECT_FALSE(gl->Screenshot(world, "/no/such/folder/x.png", error));
    EXPECT_NE(error.find("could not write"), std::string::npos) << error;
}

} // namespace
