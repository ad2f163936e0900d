// The shape runner through the real binary: a crash with its records, Escape and resume, and a run
// played to the level's target by the demo player.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/GameRunner.h"

namespace {

// From the menu into a shape level, the way a player gets there; no adverts, so no card covers the
// buttons the scripts press.
std::string EnterShapeLevel(int level) {
    return "ad-ready A false\nad-ready B false\npress PlayButtonClick\npress ShapeMode\npress Level" +
           std::to_string(level) +
           "\nframes 8\nexpect-state scene Gameplay\nexpect ObjectiveDialogue active true\npress OkButton\n"
           // the opening fade, then the runner's menu
           "frames 110\nexpect MenuPanel active true\nexpect menuBestScore text \"BEST SCORE: 0\"\n";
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
