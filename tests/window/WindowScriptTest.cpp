// The real game binary in a real window on a virtual display, driven by the automation driver, and
// the pictures it takes checked where the content puts its buttons and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "content/Palette.h"
#include "tests/support/Opening.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::Sdl::Pixels;
using Engine::Sdl::Screenshot;
using namespace WindowTest;

// Reaches the level selection of the math quiz whichever way the menu leads there: straight from the
// mode choice, or through a play button first, with or without an advert to close on the way (a
// command that does not apply is answered with an error and the run goes on).
std::string ToMathLevels() {
    return "press PlayButton\nwait 1.5\nad-close\nframes 2\npress MathQuizMode\nwait 1.5\nad-close\nframes "
           "2\n";
}

class WindowScript : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess();
        const VirtualDisplay& display = VirtualDisplay::Get();
        if (!display.Ok()) GTEST_SKIP() << "no virtual display: " << display.Why();
        env_ = {{"DISPLAY", display.Name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    }

    Pixels Picture(const std::string& name) {
        Pixels p;
        std::string error;
        EXPECT_TRUE(Screenshot::ReadPng(scratch_.Path(name), p, error)) << error;
        return p;
    }

    // An element's own colour shows at the middle of its top edge, clear of its label.
    void ExpectTopColour(const Pixels& p, const std::string& out, const std::string& name,
                         Engine::Color want) {
        PixelRect r;
        ASSERT_TRUE(RectOf(out, name, r)) << "no rect for " << name << " in " << out;
        auto at = p.At(r.CenterX(), static_cast<int>(r.y + 8));
        EXPECT_TRUE(Near(at, want)) << name << " at " << r.CenterX() << "," << r.y + 8 << " shows "
                                    << Describe(at);
        // Just outside its left edge is something else (the button is drawn where the hit test has it).
        auto outside = p.At(static_cast<int>(r.x) - 3, r.CenterY());
        EXPECT_FALSE(Near(outside, want, 4)) << name << " bleeds past its left edge: " << Describe(outside);
    }

    Scratch scratch_;
    std::map<std::string, std::string> env_;
};

TEST_F(WindowScript, MainMenuLevelSelectionAndGameplayAreDrawnWhereTheyAre) {
    std::string menu = scratch_.Path("menu.png"), levels = scratch_.Path("levels.png"),
                game = scratch_.Path("game.png");
    std::string commands = "frames 30\nscreenshot " + menu + "\nget PlayButton\nget MathQuizMode\n" +
                           ToMathLevels() + "screenshot " + levels +
                           "\nget Level1\nget Level1/Label\nget Level2\nget Lock2\n" +
                           "get NextButtonClick\nget BackButtonClick\n" +
                           "press Level1\nwait 4\nstate\nscreenshot " + game + "\nquit\n";
    GameRun run = Drive(scratch_, commands, {}, env_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("\"error\":\"screenshot"), std::string::npos) << run.out;

    // The first screen: not blank, its main button in its colour where the driver says it is.
    Pixels first = Picture("menu.png");
    ASSERT_EQ(first.width, 1280);
    ASSERT_EQ(first.height, 720);
    EXPECT_GT(DistinctColours(first), 3u);
    if (ShownIn(run.out, "PlayButton"))
        ExpectTopColour(first, run.out, "PlayButton", Content::Palette::Go);
    else
        ExpectTopColour(first, run.out, "MathQuizMode", Content::Palette::Math);

    // The level selection: level 1 open in green with its number in white, level 2 behind its lock.
    Pixels sel = Picture("levels.png");
    ASSERT_TRUE(ShownIn(run.out, "Level1")) << run.out;
    ExpectTopColour(sel, run.out, "Level1", Content::Palette::Go);
    ExpectTopColour(sel, run.out, "Lock2", Content::Palette::Locked);
    ExpectTopColour(sel, run.out, "NextButtonClick", Content::Palette::Go);
    ExpectTopColour(sel, run.out, "BackButtonClick", Content::Palette::Back);
    PixelRect label;
    ASSERT_TRUE(RectOf(run.out, "Label", label));
    int white = CountNear(sel, label, Content::Palette::InkOnColour);
    EXPECT_GT(white, 60) << "the label '1' shows only " << white << " white pixels";
    EXPECT_LT(white, static_cast<int>(label.w * label.h / 2)) << "the label is a white block, not a digit";

    // Gameplay: the level's screen is up and drawn.
    EXPECT_NE(run.out.find("\"scene\":\"Gameplay\""), std::string::npos) << run.out;
    Pixels play = Picture("game.png");
    EXPECT_GT(DistinctColours(play), 2u);
}

TEST_F(WindowScript, AMathQuestionIsDrawnWithItsNumbersAndAnswers) {
    std::string shot = scratch_.Path("question.png");
    std::string commands = "ad-ready A false\nad-ready B false\n" + ToMathLevels() +
                           "press Level1\nframes 8\n" + TestSupport::WatchTheOpening() +
                           "press OkButton\nframes 30\npress-label Play\nframes 40\n"
                           "screenshot " +
                           shot + "\nget questionNumber1\nget Answer0\nquit\n";
    GameRun run = Drive(scratch_, commands, {}, env_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(ShownIn(run.out, "questionNumber1")) << run.out;
    Pixels p = Picture("question.png");
    EXPECT_GT(DistinctColours(p), 3u);
    // The first number (or its "?") is drawn in dark ink on its light card.
    PixelRect number;
    ASSERT_TRUE(RectOf(run.out, "questionNumber1", number)) << run.out;
    int ink = CountNear(p, number, Content::Palette::Ink, 60);
    EXPECT_GT(ink, 80) << "the question's first number shows only " << ink << " ink pixels";
    EXPECT_LT(ink, static_cast<int>(number.w * number.h / 2)) << "an ink block, not a digit";
    PixelRect answer;
    ASSERT_TRUE(RectOf(run.out, "Answer0", answer)) << run.out;
    EXPECT_GT(CountNear(p, answer, Content::Palette::Ink, 60), 40) << "the first answer's number is drawn";
}

// The demo plays level 1 in the window through the driver's own press-label, in real time.
TEST_F(WindowScript, MathLevelOneIsPlayedToItsEndInTheWindow) {
    GameRun run = RunGame(scratch_,
                          {"--autoplay", "math", "--level", "1", "--data-dir", scratch_.Data(), "--seed", "7",
                           "--quiet", "--set", "ads.a.ready=false", "--set", "ads.b.ready=false"},
                          env_);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Level 1 complete"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("pressing"), std::string::npos) << run.out;
}

TEST_F(WindowScript, ASmallerWindowDrawsAndHitsTheSameLayoutScaled) {
    std::string levels = scratch_.Path("levels.png");
    std::string commands = ToMathLevels() + "screenshot " + levels + "\nget Level1\nget NextButtonClick\n" +
                           "press Level1\nframes 2\nstate\nquit\n";
    GameRun run = Drive(scratch_, commands, {"--window-size", "960x540"}, env_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Pixels sel = Picture("levels.png");
    ASSERT_EQ(sel.width, 960);
    ASSERT_EQ(sel.height, 540);
    PixelRect r;
    ASSERT_TRUE(RectOf(run.out, "Level1", r));
    EXPECT_NEAR(r.w, 160 * 0.75, 1); // the 1280x720 layout at three quarters
    ExpectTopColour(sel, run.out, "Level1", Content::Palette::Go);
    ExpectTopColour(sel, run.out, "NextButtonClick", Content::Palette::Go);
    // The press went through the hit test at the drawn centre and chose level 1.
    EXPECT_NE(run.out.find("\"selectedLevel\":1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"ok\":true,\"name\":\"Level1\""), std::string::npos) << run.out;
}

TEST_F(WindowScript, BenchmarkRunPrintsItsFigures) {
    GameRun run = RunGame(scratch_, {"--bench-frames", "5", "--data-dir", scratch_.Data(), "--quiet"}, env_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("frames 5 median "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" p99 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("first frame "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("peak memory "), std::string::npos) << run.out;
}

// SDL's "disk" output stands in for a sound card: what the mixer hands the card lands in a file.
TEST_F(WindowScript, TheMenuMusicReachesTheSoundOutput) {
    std::string raw = scratch_.Path("sound.raw");
    env_["SDL_AUDIODRIVER"] = "disk";
    env_["SDL_DISKAUDIOFILE"] = raw;
    GameRun run = Drive(scratch_, "frames 5\nwait 1\nquit\n", {}, env_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        samples.push_back(v);
    ASSERT_GT(samples.size(), 1000u) << "44100 Hz mono float, from the first frame on";
    size_t sounding = 0;
    for (float x : samples) {
        ASSERT_LE(std::fabs(x), 1.0f) << "the mix is clamped";
        if (std::fabs(x) > 1e-4f) ++sounding;
    }
    EXPECT_GT(sounding, samples.size() / 10) << "the main menu's music is playing";
}

// Headless runs draw only when asked, on SDL's offscreen driver: no display at all.
TEST(HeadlessScreenshot, DrawsOffscreenWithoutADisplay) {
    Scratch scratch;
    std::string shot = scratch.Path("menu.png");
    std::map<std::string, std::string> env = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}};
    GameRun run = Drive(scratch, "frames 2\nscreenshot " + shot + "\nquit\n", {"--headless"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    if (run.out.find("no renderer is available") != std::string::npos)
        GTEST_SKIP() << "no offscreen EGL here: " << run.out;
    EXPECT_NE(run.out.find("{\"ok\":true}"), std::string::npos) << run.out;
    Pixels p;
    std::string error;
    ASSERT_TRUE(Screenshot::ReadPng(shot, p, error)) << error;
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_GT(DistinctColours(p), 3u);
}

TEST(HeadlessScreenshot, AFileThatCannotBeWrittenIsAnErrorNotACrash) {
    Scratch scratch;
    std::map<std::string, std::string> env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    GameRun run = Drive(scratch, "screenshot /no/such/folder/x.png\nstate\nquit\n", {"--headless"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"ok\":false,\"error\":\"screenshot: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"scene\":\"MainMenu\""), std::string::npos) << "the run went on: " << run.out;
}

TEST(HeadlessScreenshot, WithoutAnyGlTheAnswerSaysWhyAndTheRunGoesOn) {
    Scratch scratch;
    // No EGL vendor at all: neither the offscreen surface nor a hidden window can draw.
    std::map<std::string, std::string> env = {{"DISPLAY", ""},
                                              {"WAYLAND_DISPLAY", ""},
                                              {"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl.json"}};
    std::string shot = scratch.Path("x.png");
    GameRun run = Drive(scratch, "screenshot " + shot + "\nscreenshot " + shot + "\nstate\nquit\n",
                        {"--headless"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string answer = "{\"ok\":false,\"error\":\"screenshot: no renderer is available: ";
    size_t first = run.out.find(answer);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(answer, first + 1), std::string::npos)
        << "asked again, the same answer: " << run.out;
    EXPECT_NE(run.out.find("\"scene\":\"MainMenu\""), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// A plain start with no display says so in one line and runs the headless fallback instead.
TEST(PlainStart, WithoutADisplayFallsBackToTheHeadlessRun) {
    Scratch scratch;
    std::map<std::string, std::string> env = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
    GameRun run = RunGame(scratch, {"--data-dir", scratch.Data(), "--quiet"}, env);
    ASSERT_LT(run.exitCode, 2) << "ended by itself, as the fallback run does: " << run.err;
    EXPECT_NE(run.out.find("No display could be opened ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("running the demos (--autoplay math, shape and story --headless) instead."),
              std::string::npos)
        << run.out;
    // Each mode's demo to its level-complete screen: the quiz, the runner, then the story house.
    const size_t math = run.out.find("Level 1 complete: 10 right answers");
    const size_t shape = run.out.find("Level 1 complete: score", math == std::string::npos ? 0 : math);
    const size_t story = run.out.find(" s of game time", shape == std::string::npos ? 0 : shape);
    EXPECT_NE(math, std::string::npos) << run.out;
    EXPECT_NE(shape, std::string::npos) << run.out;
    EXPECT_NE(story, std::string::npos) << run.out;
}

} // namespace
