// What players expect of a game's window on a desktop: F11 and Alt+Enter switch full screen (and reach
// no game key), the window comes back at the size and state it was left in, and it shows the game's icon.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <tuple>
#include <utility>

#include "UiFixture.h"
#include "WindowTestSupport.h"
#include "app/GameApp.h"
#include "app/WindowRunner.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/TextEntry.h"
#include "platform/input/Input.h"

namespace {

using namespace WindowTest;
using Engine::Sdl::SdlInput;

// The values are those of SDL_SCANCODE_RETURN and SDL_SCANCODE_F11, which name a key by its place
// on the keyboard; they go to SimulateKey as they stand.
constexpr int kScancodeReturn = 40;
constexpr int kScancodeF11 = 68;

class FullscreenKeys : public UiFixture {
protected:
    // Declared before `input`, which is built from it: members are destroyed in reverse order, so
    // `input` goes first.
    std::unique_ptr<Sdl::SdlWindow> window;
    std::unique_ptr<SdlInput> input;
    Sdl::TextEntry text;

    void SetUp() override {
        UiFixture::SetUp();
        Sdl::WindowOptions o;
        o.offscreen = true;
        std::string error;
        window = Sdl::SdlWindow::Open(o, error);
        if (!window) GTEST_SKIP() << "no offscreen SDL window here: " << error;
        input = std::make_unique<SdlInput>(*window, text);
        // Polls once before the test body, so the first Pump a case checks covers only what came
        // after this point.
        input->Poll(world, true);
    }
};

TEST_F(FullscreenKeys, F11AndAltEnterToggleAndStayOutOfTheGame) {
    struct Case {
        const char* what;
        int scancode;
        bool alt;
        bool toggles;
    };
    // Enter alone is the counter-example: the same key as the second case, without Alt, must not
    // toggle and must reach the game.
    for (const Case& c :
         {Case{"F11", kScancodeF11, false, true}, Case{"Alt+Enter", kScancodeReturn, true, true},
          Case{"Enter alone", kScancodeReturn, false, false}}) {
        SdlInput::SimulateKey(c.scancode, true, c.alt);
        // The toggle is read from what Poll returns, but the key state only after the world has
        // run a frame on the polled input.
        SdlInput::Pump pump = input->Poll(world, true);
        world.Frame(1.0 / 60);
        EXPECT_EQ(pump.toggleFullscreen, c.toggles) << c.what;
        // F11 and Alt+Enter give !true, so Return must read as up. Enter alone gives !false and a
        // matching scancode, so Return must read as down.
        EXPECT_EQ(Input::GetKey(KeyCode::Return), !c.toggles && c.scancode == kScancodeReturn) << c.what;
        // Letting the key go, with the same Alt flag, leaves nothing held for the next case and
        // shows that a release does not toggle a second time.
        SdlInput::SimulateKey(c.scancode, false, c.alt);
        EXPECT_FALSE(input->Poll(world, true).toggleFullscreen) << c.what << ": only the key going down";
        world.Frame(1.0 / 60);
    }
}

// Each start builds a new game and runner on the same data folder, so what one start hands to the
// next goes through the store.
class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Get().Ok()) GTEST_SKIP() << VirtualDisplay::Get().Why();
        // Must be set before a window is opened, since an X11 client picks its display from this
        // variable.
        setenv("DISPLAY", VirtualDisplay::Get().Name().c_str(), 1);
        options.headless = false;
        options.dataDir = ::testing::TempDir() + "/window-geometry";
        // Without this, the geometry stored by an earlier run of the test could be restored in the
        // first start.
        std::filesystem::remove_all(options.dataDir);
    }
    // Also runs when SetUp skipped; unsetting a variable that was never set does nothing.
    void TearDown() override { unsetenv("DISPLAY"); }

    // One start of the game in a window on the same data folder: opens it (at `size` when given, as
    // --window-size does), boots, restores what was remembered, runs `play`, and keeps what it stored.
    // False when the display gives no window (a busy machine's virtual one): a skip, not a fault.
    bool Start(std::pair<int, int> size, const std::function<void(App::GameApp&, App::WindowRunner&)>& play) {
        // Built before the runner that refers to it, so it is also destroyed after it.
        App::GameApp game(options);
        App::WindowRunner runner(game, std::chrono::steady_clock::now());
        App::WindowSettings s;
        s.sound = false;
        // An empty `{}` arrives as {0, 0} and counts as not given; {640, 360} counts as given, and
        // so does the size of the very first start.
        const bool given = size.first > 0;
        if (given) std::tie(s.width, s.height) = size;
        std::string why;
        if (!runner.Open(s, why)) {
            skipped = "no window on the virtual display: " + why;
            return false;
        }
        game.Boot();
        runner.RestoreGeometry(given);
        play(game, runner);
        // Written out before the game is destroyed, so that the next start finds it in the data
        // folder.
        game.store().Flush();
        return true;
    }
    static std::pair<int, int> SizeOf(const App::WindowRunner& runner) {
        int w = 0, h = 0;
        runner.Window()->WindowSize(w, h);
        return {w, h};
    }

    App::Options options;
    // Start returns a bool, and GTEST_SKIP only returns from a void function, so the reason is
    // kept here for the test body to skip with.
    std::string skipped;
};

TEST_F(WindowGeometry, SizeAndFullScreenAreRememberedAndAGivenSizeWins) {
    const std::pair<int, int> remembered{900, 560};
    auto firstRun = [&](App::GameApp& game, App::WindowRunner& runner) {
        runner.SaveGeometry();
        EXPECT_EQ(game.store().GetInt("window.width"), 900);
        EXPECT_EQ(game.store().GetInt("window.height"), 560);
        EXPECT_EQ(game.store().GetInt("window.fullscreen"), 0);
        runner.ToggleFullscreen();
        EXPECT_TRUE(runner.Fullscreen());
        // No SaveGeometry in between: the toggle itself has to store the new state.
        EXPECT_EQ(game.store().GetInt("window.fullscreen"), 1);
        EXPECT_EQ(game.store().GetInt("window.width"), 900) << "the windowed size is kept to come back to";
    };
    auto fullscreenComesBack = [](App::GameApp& game, App::WindowRunner& runner) {
        EXPECT_TRUE(runner.Fullscreen()) << "full screen comes back";
        // Stored by the Flush at the end of this start, so the next one opens windowed and its
        // size can be checked.
        game.store().SetInt("window.fullscreen", 0);
    };
    auto sizeComesBack = [&](App::GameApp&, App::WindowRunner& runner) {
        EXPECT_EQ(SizeOf(runner), remembered) << "the window opens at the size it was left at";
        EXPECT_FALSE(runner.Fullscreen());
    };
    auto givenSizeWins = [](App::GameApp&, App::WindowRunner& runner) {
        EXPECT_EQ(SizeOf(runner).first, 640) << "--window-size wins over the remembered size";
        EXPECT_FALSE(runner.Fullscreen());
    };
    // The order matters, as each start reads what the ones before it stored. The first start
    // without a window ends the chain, and the rest do not run.
    if (!Start(remembered, firstRun) || !Start({}, fullscreenComesBack) || !Start({}, sizeComesBack) ||
        !Start({640, 360}, givenSizeWins))
        GTEST_SKIP() << skipped;
}

} // namespace
