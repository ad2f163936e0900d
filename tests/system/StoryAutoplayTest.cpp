// The story demo through the real binary: a level of each kind played from the main menu to its
// level-complete screen, all ten in one game, never caught by the chaser, the same output for the same
// seed, and the unlock it earns on a real record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameRunner.h"

namespace {

std::vector<std::string> Demo(GameRunner& game, int level, const char* seed = "7") {
    return {"--headless", "--autoplay",   "story",  "--level", std::to_string(level),
            "--data-dir", game.dataDir(), "--seed", seed,      "--quiet"};
}

TEST(StoryAutoplay, PlaysEachKindOfLevelToItsCompleteScreen) {
    const struct {
        int level;
        std::vector<std::string> said; // what the demo must have done on the way
    } cases[] = {
        {1, {"Collecting GoldStar", "At the wall switch: pressing SwitchButton"}}, // find, then switch
        {3, {"Collecting MagicKeyPiece1", "Collecting MagicKeyPiece3"}},           // the last find wins
        {6, {"Picking up Cake"}},                                                  // carry to the chaser
        {7, {"Collecting Sock4", "At the wall switch: pressing SwitchButton"}}, // the chaser on a long round
        {8, {"GarageDoor is locked: fetching its key KeyGarageDoor", "Collecting Torch"}}, // a key first
        {9, {"Dropping OldSock in the bin"}}, // carried to the bin, then the switch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameRunner game;
        GameRun run = game.Run(Demo(game, c.level));
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_NE(run.out.find("Level " + std::to_string(c.level) + " complete: "), std::string::npos)
            << run.out;
        for (const std::string& step : c.said)
            EXPECT_NE(run.out.find(step), std::string::npos) << step << "\n" << run.out;
        EXPECT_EQ(run.out.find("Stuck"), std::string::npos) << run.out;
        // Won on the first play: the demo keeps out of the chaser's sight, so it is never caught.
        EXPECT_EQ(run.out.find("failed: trying again"), std::string::npos) << run.out;
        // Played on the real record: the next story level is open for good.
        GameRun after = game.Script("expect-pref UnlockLevel_3 " + std::to_string(c.level + 1) + "\n");
        EXPECT_EQ(after.exitCode, 0) << after.err;
    }
}

TEST(StoryAutoplay, PlaysAllTenLevelsInOneGameWithoutBeingCaught) {
    GameRunner game;
    GameRun run = game.Run(
        {"--headless", "--autoplay", "story", "--data-dir", game.dataDir(), "--seed", "7", "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    for (int level = 1; level <= 10; ++level)
        EXPECT_NE(run.out.find("Level " + std::to_string(level) + " complete: "), std::string::npos)
            << "level " << level << "\n"
            << run.out;
    EXPECT_EQ(run.out.find("failed: trying again"), std::string::npos) << run.out;
}

TEST(StoryAutoplay, TheSameSeedGivesTheSameDemo) {
    GameRunner game;
    GameRun first = game.Run(Demo(game, 5, "11"));
    ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
    GameRunner again;
    GameRun second = again.Run(Demo(again, 5, "11"));
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
}

} // namespace
