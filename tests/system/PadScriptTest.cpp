// A game controller through the real binary: the driver's `pad` presses move the focus over the menus
// and press what it is on, as a player with a pad in hand would, into a math level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameRunner.h"

namespace {

// The focus each `pad` answer names, in order.
std::vector<std::string> Focus(const std::string& out) {
    std::vector<std::string> names;
    std::istringstream in(out);
    const std::string tag = "\"focus\":\"";
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find(tag);
        if (at == std::string::npos) continue;
        at += tag.size();
        names.push_back(line.substr(at, line.find('"', at) - at));
    }
    return names;
}

TEST(PadScript, ThePadStepsThroughTheMenusIntoAMathLevel) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    GameRunner game;
    GameRun run = game.Script(R"(pad Down
pad Right
pad A
frames 30
expect ModeSelectoin active true
expect Logo active false
pad Down
pad Left
pad Down
pad Up
pad A
frames 30
expect-state gameMode 1
expect LevelSelection active true
pad Down
pad Right
pad A
frames 10
expect-state scene Gameplay
expect-state selectedLevel 1
pad B
)",
                              {"--set", "ads.a.ready=false", "--set", "ads.b.ready=false"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The first step takes the first button in reading order (the name, top left); then the nearest
    // one each way; a press that changes the screen leaves no focus behind on it.
    EXPECT_EQ(Focus(run.out), (std::vector<std::string>{"ChangeNameButtonClick", "PlayButton", "",
                                                        "SettingBtn", "StoryMode", "Back", "MathQuizMode", "",
                                                        "OnGameSettingPannelShow", "Level1", "", ""}));
}

} // namespace
