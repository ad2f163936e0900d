// The focus ring is drawn round the focused button only while keys or a pad steer; a game controller
// plugged in through SDL moves the focus and presses.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/TextEntry.h"
#include "platform/input/Input.h"

namespace {

using namespace WindowTest;
using Engine::Sdl::SdlInput;
using Engine::Sdl::UiElement;
using Engine::Sdl::UiRenderer;

class FocusRing : public UiFixture {
protected:
    int clicks[2] = {};
    Button* left = nullptr;
    Button* right = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        left = MakeButton("Left", 200, 300, 300, 120, &clicks[0]);
        right = MakeButton("Right", 700, 300, 300, 120, &clicks[1]);
    }
    Button* MakeButton(const std::string& name, float x, float y, float w, float h, int* count) {
        Image* img = Box(name, x, y, w, h, Color::Rgb255(60, 170, 90));
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([count] { ++*count; }, name + "Pressed");
        return b;
    }
    void Tap(KeyCode key) {
        InputSystem& in = Input::System(world);
        in.QueueKeyDown(key);
        in.QueueKeyUp(key);
        world.Frame(1.0 / 60);
        world.Frame(1.0 / 60);
    }
    const UiElement* Ring() const {
        for (const UiElement& e : batch.elements)
            if (e.kind == UiElement::Kind::FocusRing) return &e;
        return nullptr;
    }
};

TEST_F(FocusRing, DrawnRoundTheFocusedButtonOnlyWhileKeysOrThePadSteer) {
    Build();
    EXPECT_EQ(Ring(), nullptr) << "no focus yet";

    Tap(KeyCode::PadRight); // the first step takes the first button
    Tap(KeyCode::PadRight);
    Build();
    const UiElement* ring = Ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->source, right->gameObject());
    EXPECT_EQ(&batch.elements.back(), ring) << "over everything else";

    // It sits outside the button, so the label stays readable, and has both a white and a dark band.
    const Rect b = right->ScreenRect();
    bool light = false, dark = false;
    for (uint32_t i = ring->firstVertex; i < ring->firstVertex + ring->vertexCount; ++i) {
        const auto& v = batch.vertices[i];
        EXPECT_FALSE(v.x > b.x + 0.5f && v.x < b.xMax() - 0.5f && v.y > b.y + 0.5f && v.y < b.yMax() - 0.5f)
            << "a ring corner inside the button at " << v.x << ", " << v.y;
        light = light || (v.r == 255 && v.g == 255 && v.b == 255);
        dark = dark || (v.r < 60 && v.g < 60 && v.b < 90);
    }
    EXPECT_TRUE(light && dark);
    const float grow = UiRenderer::kRingGap + 2 * UiRenderer::kRingBand;
    EXPECT_NEAR(ring->rect.width, b.width + 2 * grow, 0.01);

    // A mouse press anywhere hides it; keys bring it back.
    Input::System(world).QueueTap({50, 50});
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    Build();
    EXPECT_EQ(Ring(), nullptr);
    Tap(KeyCode::Left);
    Build();
    ASSERT_NE(Ring(), nullptr);
    EXPECT_EQ(Ring()->source, left->gameObject());

    // A button that cannot be pressed now shows no ring.
    left->interactable = false;
    Build();
    EXPECT_EQ(Ring(), nullptr);
}

class VirtualPad : public FocusRing {
protected:
    std::unique_ptr<Sdl::SdlWindow> window;
    std::unique_ptr<SdlInput> input;
    Sdl::TextEntry text;

    void SetUp() override {
        FocusRing::SetUp();
        Sdl::WindowOptions o;
        o.offscreen = true;
        std::string error;
        window = Sdl::SdlWindow::Open(o, error);
        if (!window) GTEST_SKIP() << "no offscreen SDL window here: " << error;
        input = std::make_unique<SdlInput>(*window, text);
        if (!SdlInput::AttachVirtualPad(error))
            GTEST_SKIP() << "SDL makes no virtual controller here: " << error;
        Step();
    }
    void TearDown() override {
        SdlInput::DetachVirtualPad();
        if (input) Step();
        input.reset();
        window.reset();
    }
    void Step() {
        input->Poll(world, true);
        world.Frame(1.0 / 60);
    }
    void Press(PadButton b) {
        SdlInput::SetVirtualPadButton(b, true);
        Step();
        SdlInput::SetVirtualPadButton(b, false);
        Step();
    }
};

TEST_F(VirtualPad, ThePadMovesTheFocusPressesWithAAndWalksWithTheStick) {
    ASSERT_EQ(input->PadCount(), 1u) << "the controller is opened as it is plugged in";
    auto* ui = world.GetSystem<UiEventSystem>();
    Press(PadButton::Down);
    ASSERT_NE(ui->Focused(), nullptr);
    EXPECT_EQ(ui->Focused(), left);
    Press(PadButton::Right);
    EXPECT_EQ(ui->Focused(), right);
    Press(PadButton::A);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[0], 0);

    // B is the back key.
    SdlInput::SetVirtualPadButton(PadButton::B, true);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    SdlInput::SetVirtualPadButton(PadButton::B, false);
    Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    // The stick: a small push is inside the dead zone, a full one reads full.
    SdlInput::SetVirtualPadStick(0.1f, 0.1f);
    Step();
    EXPECT_EQ(Input::PadStick().x, 0);
    SdlInput::SetVirtualPadStick(0, 1);
    Step();
    EXPECT_NEAR(Input::PadStick().y, 1, 0.01);
    EXPECT_NEAR(Input::PadStick().x, 0, 0.01);

    // Unplugged while held: what it held lets go.
    SdlInput::SetVirtualPadButton(PadButton::A, true);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::PadA));
    SdlInput::DetachVirtualPad();
    Step();
    Step();
    EXPECT_EQ(input->PadCount(), 0u);
    EXPECT_FALSE(Input::GetKey(KeyCode::PadA));
    EXPECT_EQ(Input::PadStick().y, 0);
}

} // namespace
