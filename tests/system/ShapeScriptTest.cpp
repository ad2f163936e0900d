// The shape runner through the real binary: a crash with its records, Escape and resume, and a run
// played to the level's target by the demo player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/DrivenGame.h"
#include "tests/support/GameRunner.h"
#include "tests/support/Opening.h"

namespace {

// From the menu into a shape level, the way a player gets there; no adverts, so no card covers the
// buttons the scripts press.
std::string EnterShapeLevel(int level) {
    return "ad-ready A false\nad-ready B false\npress PlayButtonClick\npress ShapeMode\npress Level" +
           std::to_string(level) + "\nframes 8\nexpect-state scene Gameplay\n" +
           TestSupport::WatchTheOpening() +
           "expect ObjectiveDialogue active true\npress OkButton\n"
           // the opening fade, then the runner's menu
           "frames 110\nexpect MenuPanel active true\nexpect menuBestScore text \"BEST SCORE: 0\"\n";
}

// How often `what` occurs in `text`.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The x, y, z of the "position" field of a `get` answer; empty when there is none.
std::vector<float> Position(const std::string& answer) {
    const std::string tag = "\"position\":[";
    const size_t at = answer.find(tag);
    if (at == std::string::npos) return {};
    std::vector<float> v;
    const char* p = answer.c_str() + at + tag.size();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v.push_back(std::strtof(p, &end));
        p = end + 1;
    }
    return v;
}

TEST(ShapeScript, TapsOnThePauseScreenLeaveTheScoreAndTheShapeAlone) {
    GameRunner game;
    // The Pause button, the pause screen's backdrop and its Play all sit in the scoring left half.
    GameRun run = game.Script(EnterShapeLevel(1) + R"(press playGame
frames 30
press OnPauseButtonPressed
expect PauseScreen active true
tap 200 600
tap 150 100
press OnResumeButtonClick
expect PauseScreen active false
frames 2
expect scoreText text 00000
expect Ball active true
expect Pillar active false
tap 200 500
expect scoreText text 00001
expect Pillar active true
)");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
}

TEST(ShapeScript, EscapeWhileThePauseScreenIsUpLeavesOneBall) {
    GameRunner game;
    GameRun run = game.Script(EnterShapeLevel(1) + R"(press playGame
frames 60
press OnPauseButtonPressed
key Escape
press OnResumeButtonClick
frames 300
key Escape
expect ExitPanel active true
expect-state timeScale 0
press resumeGame
expect ExitPanel active false
expect-state timeScale 1
frames 30
tree
)");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(Count(run.out, "\"name\":\"Jelly\""), 1) << run.out;
    EXPECT_EQ(Count(run.out, "\"name\":\"cube\""), 1);
}

TEST(ShapeScript, EscapeDuringTheOpeningFadeDropsTheFade) {
    GameRunner game;
    GameRun run = game.Script("ad-ready A false\nad-ready B false\npress PlayButtonClick\npress "
                              "ShapeMode\npress Level1\nframes 8\n" +
                              TestSupport::WatchTheOpening() + R"(press OkButton
frames 20
key Escape
expect ExitPanel active true
press resumeGame
frames 2
expect Fader active false
expect MenuPanel active true
press playGame
expect MenuPanel active false
)");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
}

TEST(ShapeScript, EveryTileTheBallHasLeftFallsAwayThoughTheShapeKeptChanging) {
    GameRunner game;
    std::string taps;
    for (int i = 0; i < 40; ++i)
        taps += "tap 1000 500\nframes " + std::to_string(1 + i % 4) + "\n"; // right half: shape only
    GameRun run = game.Script(EnterShapeLevel(1) + "press playGame\n" + taps +
                              // a tile left is gone 3.5 s later; the ball is 6 units further each second
                              "frames 300\nget cube\nget Tile\nexpect Plane active false\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const size_t cube = run.out.find("\"name\":\"cube\"");
    const size_t tile = run.out.find("\"name\":\"Tile\"");
    ASSERT_NE(cube, std::string::npos) << run.out;
    ASSERT_NE(tile, std::string::npos) << run.out;
    const std::vector<float> ball = Position(run.out.substr(cube, run.out.find('\n', cube) - cube));
    const std::vector<float> oldest = Position(run.out.substr(tile, run.out.find('\n', tile) - tile));
    ASSERT_EQ(ball.size(), 3u);
    ASSERT_EQ(oldest.size(), 3u);
    ASSERT_GT(ball[2], 40) << "the ball rolled on";
    // The oldest tile still there was left less than 4 s ago, or it is on its way down.
    EXPECT_TRUE(oldest[2] > ball[2] - 4 * 6 - 3 || oldest[1] < -2.5f)
        << "a tile at z " << oldest[2] << " stays behind the ball at z " << ball[2];
}

// The first hurdle's z and the shape that passes it, read from the lane: a top over the opening is the
// hoop (round ball), a bar the low slot (flat slab), two walls alone the gate (tall pillar).
bool FirstHurdle(DrivenGame& game, float& z, std::string& shape) {
    z = 1e9f;
    for (const auto& [part, fits] :
         {std::pair<std::string, std::string>{"Top", "Ball"}, {"Bar", "Slab"}, {"WallLeft", "Pillar"}}) {
        const std::vector<float> p = Position(game.Send("get Tile/" + part));
        if (p.size() == 3 && p[2] < z - 0.01f) {
            z = p[2];
            shape = fits;
        }
    }
    return z < 1e9f;
}

TEST(ShapeScript, ADoubleTapInsideAnOpeningWithOnePointToGoEndsTheLevelOneWayOnly) {
    const std::vector<std::string> shapes = {"Ball", "Pillar", "Slab"};
    float hurdleZ = 0;
    std::string fits;
    int both = 0, completes = 0, crashes = 0;
    // The double tap comes a frame later each attempt, from before the wall to past the opening. Taps go
    // to the right half (shape only) beside the result cards, where no button is.
    for (int offset = 0; offset < 24; ++offset) {
        GameRunner dirs;
        DrivenGame game(dirs.dataDir());
        const std::vector<std::string> steps = {
            "ad-ready A false",
            "ad-ready B false",
            "press PlayButtonClick",
            "press ShapeMode",
            "press Level1",
            "frames 8",
            TestSupport::WatchTheOpeningCommand(),
            "press OkButton",
            "frames 110",
            "press playGame",
            "tap 200 500",
            "tap 200 500",
            "expect scoreText text 00002"}; // the target is 3: one point to go, and the shown shape is Slab
        for (const std::string& c : steps)
            ASSERT_TRUE(game.Ok(c)) << c;
        if (offset == 0) {
            ASSERT_TRUE(game.Ok("frames 150")); // the first hurdle is the 40th tile, laid 2 s into the run
            ASSERT_TRUE(FirstHurdle(game, hurdleZ, fits));
        }
        const int need = static_cast<int>(std::find(shapes.begin(), shapes.end(), fits) - shapes.begin());
        for (int i = 0; i < (need + 1) % 3; ++i) // from the slab (2) round to the shape that fits
            ASSERT_TRUE(game.Ok("tap 1200 360"));
        ASSERT_TRUE(game.Ok("expect " + fits + " active true"));
        // Close to the hurdle: 1.4 units before its face, at 0.1 unit a frame.
        const std::vector<float> at = Position(game.Send("get cube"));
        ASSERT_EQ(at.size(), 3u);
        const int approach = static_cast<int>(std::floor((hurdleZ - 1.7f - at[2]) / 0.1f));
        ASSERT_GT(approach, 0);
        ASSERT_TRUE(game.Ok("frames " + std::to_string(approach + offset)));
        if (game.Ok("expect LevelCompleteScreen active true")) continue; // scored before the taps
        ASSERT_TRUE(game.Ok("tap 1200 360"));
        ASSERT_TRUE(game.Ok("tap 1200 360"));
        ASSERT_TRUE(game.Ok("frames 120"));
        const bool complete = game.Ok("expect LevelCompleteScreen active true");
        const bool over = game.Ok("expect GameOverPanel active true");
        both += complete && over;
        completes += complete && !over;
        crashes += over && !complete;
        EXPECT_FALSE(complete && over) << "tap " << offset << " frames on: completed and crashed at once";
        EXPECT_TRUE(game.Ok(std::string("expect-pref GamesPlayed ") + (over ? "1" : "0")))
            << "tap " << offset << " frames on";
    }
    EXPECT_EQ(both, 0);
    EXPECT_GT(crashes, 0) << "some double taps met the wall";
    std::cout << "hurdle at z " << hurdleZ << " passed by " << fits << ": " << completes << " completed, "
              << crashes << " crashed\n";
}

TEST(ShapeScript, ARunThatCrashesIntoAHurdleEndsTheGameAndCountsIt) {
    GameRunner game;
    // No taps: the round ball only fits the hoop, and with the runner's seed the first hurdle is another.
    GameRun run = game.Script(EnterShapeLevel(1) + R"(press playGame
expect MenuPanel active false
expect scoreText text 00000
frames 3600
expect GameOverPanel active true
expect scoreText1 text 00000
expect hiScoreText1 text 00000
expect-pref GamesPlayed 1
expect-pref HiScore 0
expect-log "Wall"
played
press retryGame
expect GameOverPanel active false
expect MenuPanel active true
expect menuGamesPlayed text "GAMES PLAYED: 1"
expect menuBestScore text "BEST SCORE: 0"
expect scoreText text 00000
expect Jelly active true
)");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
}

TEST(ShapeScript, EscapeFreezesTheRunAndResumeContinuesIt) {
    GameRunner game;
    GameRun run = game.Script(EnterShapeLevel(1) + R"(press playGame
frames 60
key Escape
expect ExitPanel active true
expect-state timeScale 0
frames 30
press resumeGame
expect ExitPanel active false
expect-state timeScale 1
frames 30
expect GameOverPanel active false
expect Jelly active true
)");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
}

TEST(ShapeScript, TheDemoPlayerScoresThroughHurdlesToTheLevelTarget) {
    GameRunner game;
    GameRun run = game.Run({"--headless", "--autoplay", "shape", "--level", "1", "--data-dir", game.dataDir(),
                            "--seed", "7", "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("Level 1 complete: score 3"), std::string::npos) << run.out;
    // The complete screen counts up the runner's own score, not a figure of its own.
    EXPECT_NE(run.out.find("The complete screen shows score 3 and coins 2"), std::string::npos) << run.out;
    // Played on the real record: the unlock of level 2 is stored.
    GameRun after = game.Script("expect-pref UnlockLevel_2 2\n");
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

} // namespace
