// SDL's events into the world: a window that goes to the background lets go of everything held and
// pauses; a resize is reported at once, so presses follow what is drawn.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/TextEntry.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "tests/support/engine/InputSupport.h"

namespace {

using namespace WindowTest;
using Engine::Sdl::SdlInput;

// Feeds simulated keys, mouse buttons and window changes through SdlInput on an offscreen window,
// then checks what arrives in Input and Screen, on buttons and in the pause and capture flags.
// SetUp skips the test where no window can be opened, and otherwise polls once to clear the
// opening events. Step polls before it runs a frame, so a simulated event reaches the world in
// that same frame. Poll takes true when the player's input counts and false for a driven window.
constexpr int kScancodeW = 26;

class SdlEvents : public UiFixture {
protected:
    // Declared before input, which is built from it, so the window is destroyed after input.
    std::unique_ptr<Sdl::SdlWindow> window;
    std::unique_ptr<SdlInput> input;
    Sdl::TextEntry text;

    void SetUp() override {
        UiFixture::SetUp();
        Sdl::WindowOptions o;
        o.offscreen = true;
        o.width = 1280;
        o.height = 720;
        std::string error;
        window = Sdl::SdlWindow::Open(o, error);
        if (!window) GTEST_SKIP() << "no offscreen SDL window here: " << error;
        input = std::make_unique<SdlInput>(*window, text);
        input->Poll(world, true); // whatever the window said on opening
    }
    void Step() {
        input->Poll(world, true);
        world.Frame(1.0 / 60);
    }
};

TEST_F(SdlEvents, GoingToTheBackgroundLetsGoOfKeysAndPointerWithoutPressing) {
    int clicks = 0;
    Image* play = Box("Play", 100, 100, 300, 200, Color::White());
    play->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; }, "Play");
    SdlInput::SimulateKey(kScancodeW, true);
    // The box spans x 100 to 400 and y 100 to 300 from the bottom, and (250, 200) is its centre.
    // Subtracting from 720 converts to the window's downward y.
    SdlInput::SimulateMouseButton(*window, 250, 720 - 200, true); // top-left points: inside Play
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(input->Paused());

    SdlInput::Simulate(*window, SdlInput::WindowChange::FocusLost);
    Step();
    EXPECT_TRUE(input->Paused());
    for (int i = 0; i < 3; ++i)
        Step(); // the releases land a frame apart
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(clicks, 0) << "letting go on the way out is not a press";

    SdlInput::Simulate(*window, SdlInput::WindowChange::FocusGained);
    Step();
    EXPECT_FALSE(input->Paused());
    // Focus was regained just before, so minimising has to cause the pause by itself.
    SdlInput::Simulate(*window, SdlInput::WindowChange::Minimized);
    Step();
    EXPECT_TRUE(input->Paused()) << "minimised counts as away, focus or not";
    SdlInput::Simulate(*window, SdlInput::WindowChange::Restored);
    Step();
    EXPECT_FALSE(input->Paused());
}

TEST_F(SdlEvents, ThePointerIsHeldOnlyWhileTheGameAsksAndTheWindowHasFocus) {
    Engine::InputSystem& sys = Input::System(world);
    Step();
    EXPECT_FALSE(input->PointerCaptured());
    // The flag is only a request, and the pointer is captured or released when the next poll looks
    // at it.
    sys.pointerCaptureWanted = true;
    Step();
    EXPECT_TRUE(input->PointerCaptured());
    SdlInput::Simulate(*window, SdlInput::WindowChange::FocusLost);
    Step();
    EXPECT_FALSE(input->PointerCaptured()) << "another window needs the pointer";
    // The request stayed set while the focus was away, so capture resumes without being asked for
    // again.
    SdlInput::Simulate(*window, SdlInput::WindowChange::FocusGained);
    Step();
    EXPECT_TRUE(input->PointerCaptured());
    sys.pointerCaptureWanted = false; // paused, a menu
    Step();
    EXPECT_FALSE(input->PointerCaptured());
    // A driven window plays alone: it never takes the player's pointer.
    sys.pointerCaptureWanted = true;
    // The request and the focus both hold here, which leaves the false argument as the one thing
    // keeping the pointer free.
    input->Poll(world, false);
    EXPECT_FALSE(input->PointerCaptured());
}

TEST_F(SdlEvents, AClickPressesTheButtonDrawnUnderItAfterAResize) {
    int clicks = 0;
    Image* play = Box("Play", 100, 100, 300, 200, Color::White());
    play->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; }, "Play");
    window->Resize(640, 360);
    // No frame runs before the size checks, so the new size has to be in place as soon as Poll
    // returns.
    input->Poll(world, true);
    ASSERT_EQ(Screen::width(), 640) << "the resize was reported";
    ASSERT_EQ(Screen::height(), 360);
    // At half size the button covers 50..200 x 50..150 in bottom-left pixels.
    SdlInput::SimulateMouseButton(*window, 125, 360 - 100, true);
    SdlInput::SimulateMouseButton(*window, 125, 360 - 100, false);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(clicks, 1);
    // At half size the button ends at x = 200, so a press at 250 must miss and the count stays at
    // 1.
    SdlInput::SimulateMouseButton(*window, 250, 360 - 100, true); // where it was before the resize
    SdlInput::SimulateMouseButton(*window, 250, 360 - 100, false);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlEvents, EveryFingerIsInTheTouchListAndOnlyTheFirstDownIsThePointer) {
    using F = SdlInput::FingerChange;
    // Fractions of the 1280 x 720 window from its top-left corner, as SDL reports fingers.
    SdlInput::SimulateFinger(*window, 10, 0.2f, 0.75f, F::Down);
    SdlInput::SimulateFinger(*window, 11, 0.75f, 0.5f, F::Down);
    Step();
    EXPECT_EQ(TestSupport::TouchesText(), "10B*256,180 11B960,360");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(256, 180, 0));

    // The second finger moves alone: the list follows it, the pointer stays with the first.
    SdlInput::SimulateFinger(*window, 11, 0.8f, 0.25f, F::Move);
    Step();
    EXPECT_EQ(TestSupport::TouchesText(), "10S*256,180 11M1024,540");
    EXPECT_EQ(Input::mousePosition(), Vector3(256, 180, 0));

    // The first lifts while the second moves on; a finger down next is the pointer, the second is not.
    SdlInput::SimulateFinger(*window, 10, 0.2f, 0.75f, F::Up);
    SdlInput::SimulateFinger(*window, 11, 0.8f, 0.5f, F::Move);
    Step();
    EXPECT_EQ(TestSupport::TouchesText(), "10E*256,180 11M1024,360");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    SdlInput::SimulateFinger(*window, 12, 0.1f, 0.5f, F::Down);
    Step();
    EXPECT_EQ(TestSupport::TouchesText(), "11S1024,360 12B*128,360");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(128, 360, 0));

    // A second down of a finger already down and an up of one never seen add nothing.
    SdlInput::SimulateFinger(*window, 11, 0.5f, 0.5f, F::Down);
    SdlInput::SimulateFinger(*window, 99, 0.5f, 0.5f, F::Up);
    Step();
    EXPECT_EQ(TestSupport::TouchesText(), "11S1024,360 12S*128,360");

    // Going to the background lifts every finger.
    SdlInput::Simulate(*window, SdlInput::WindowChange::FocusLost);
    Step();
    EXPECT_EQ(TestSupport::TouchesText(), "11E-1,-1 12E*-1,-1");
    Step();
    EXPECT_EQ(TestSupport::TouchesText(), "");
    EXPECT_FALSE(Input::GetMouseButton(0));
    SdlInput::Simulate(*window, SdlInput::WindowChange::FocusGained);
    Step();

    // A driven window plays alone: the player's fingers reach nothing.
    SdlInput::SimulateFinger(*window, 13, 0.5f, 0.5f, F::Down);
    input->Poll(world, false);
    world.Frame(1.0 / 60);
    EXPECT_EQ(TestSupport::TouchesText(), "");
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlEvents, ADrivenWindowIgnoresThePlayersInput) {
    SdlInput::SimulateKey(kScancodeW, true);
    // Poll is called directly because Step passes true, which would let the key through.
    input->Poll(world, false);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

} // namespace
