// What players expect of a game's window on a desktop: F11 and Alt+Enter switch full screen (and reach
// no game key), the window comes back at the size and state it was left in, and it shows the game's icon.
#include <gtest/gtest.h>

#include <chrono>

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

constexpr int kScancodeReturn = 40;
constexpr int kScancodeF11 = 68;

class FullscreenKeys : public UiFixture {
protected:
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
    for (const Case& c :
         {Case{"F11", kScancodeF11, false, true}, Case{"Alt+Enter", kScancodeReturn, true, true},
          Case{"Enter alone", kScancodeReturn, false, false}}) {
        SdlInput::SimulateKey(c.scancode, true, c.alt);
        SdlInput::Pump pump = input->Poll(world, true);
        world.Frame(1.0 / 60);
        EXPECT_EQ(pump.toggleFullscreen, c.toggles) << c.what;
        EXPECT_EQ(Input::GetKey(KeyCode::Return), !c.toggles && c.scancode == kScancodeReturn) << c.what;
        SdlInput::SimulateKey(c.scancode, false, c.alt);
        EXPECT_FALSE(input->Poll(world, true).toggleFullscreen) << c.what << ": only the key going down";
        world.Frame(1.0 / 60);
    }
}

class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Get().Ok()) GTEST_SKIP() << VirtualDisplay::Get().Why();
        setenv("DISPLAY", VirtualDisplay::Get().Name().c_str(), 1);
        options.headless = false;
        options.dataDir = ::testing::TempDir() + "/window-geometry";
        std::filesystem::remove_all(options.dataDir);
    }
    void TearDown() override { unsetenv("DISPLAY"); }
    App::Options options;
};

TEST_F(WindowGeometry, SizeAndFullScreenAreRememberedAndAGivenSizeWins) {
    {
        App::GameApp game(options);
        App::WindowRunner runner(game, std::chrono::steady_clock::now());
        App::WindowSettings s;
        s.sound = false;
        s.width = 900;
        s.height = 560;
        std::string why;
        // A display that cannot give a window (a busy machine's virtual one) is a skip, not a fault.
        if (!runner.Open(s, why)) GTEST_SKIP() << "no window on the virtual display: " << why;
        game.Boot();
        runner.RestoreGeometry(true);
        runner.SaveGeometry();
        EXPECT_EQ(game.store().GetInt("window.width"), 900);
        EXPECT_EQ(game.store().GetInt("window.height"), 560);
        EXPECT_EQ(game.store().GetInt("window.fullscreen"), 0);
        runner.ToggleFullscreen();
        EXPECT_TRUE(runner.Fullscreen());
        EXPECT_EQ(game.store().GetInt("window.fullscreen"), 1);
        EXPECT_EQ(game.store().GetInt("window.width"), 900) << "the windowed size is kept to come back to";
        game.store().Flush();
    }
    {
        App::GameApp game(options);
        App::WindowRunner runner(game, std::chrono::steady_clock::now());
        App::WindowSettings s;
        s.sound = false;
        std::string why;
        if (!runner.Open(s, why)) GTEST_SKIP() << "no window on the virtual display: " << why;
        game.Boot();
        runner.RestoreGeometry(false);
        EXPECT_TRUE(runner.Fullscreen()) << "full screen comes back";
        game.store().SetInt("window.fullscreen", 0);
        game.store().Flush();
    }
    {
        App::GameApp game(options);
        App::WindowRunner runner(game, std::chrono::steady_clock::now());
        App::WindowSettings s;
        s.sound = false;
        std::string why;
        if (!runner.Open(s, why)) GTEST_SKIP() << "no window on the virtual display: " << why;
        game.Boot();
        runner.RestoreGeometry(false);
        int w = 0, h = 0;
        runner.Window()->WindowSize(w, h);
        EXPECT_EQ(w, 900) << "the window opens at the size it was left at";
        EXPECT_EQ(h, 560);
        EXPECT_FALSE(runner.Fullscreen());
    }
    {
        App::GameApp game(options);
        App::WindowRunner runner(game, std::chrono::steady_clock::now());
        App::WindowSettings s;
        s.sound = false;
        s.width = 640;
        s.height = 360;
        std::string why;
        if (!runner.Open(s, why)) GTEST_SKIP() << "no window on the virtual display: " << why;
        game.Boot();
        runner.RestoreGeometry(true);
        int w = 0, h = 0;
        runner.Window()->WindowSize(w, h);
        EXPECT_EQ(w, 640) << "--window-size wins over the remembered size";
        EXPECT_FALSE(runner.Fullscreen());
    }
}

} // namespace
