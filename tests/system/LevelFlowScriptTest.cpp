// The in-level flow through the real binary: pause, the result screens, restart, next level and the
// way back to the menu, pressed as a finger presses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameRunner.h"
#include "tests/support/Opening.h"

namespace {

// From the menu into a level of a mode, the way a player gets there. The test networks have no adverts
// to give here: a card would cover the very buttons these scripts press.
std::string EnterLevel(const std::string& modeButton, int level) {
    return "ad-ready A false\nad-ready B false\npress PlayButtonClick\npress " + modeButton +
           "\npress Level" + std::to_string(level) + "\nframes 8\nexpect-state scene Gameplay\n";
}
// The math and shape modes open on the school's cut scene, which ends on their objective dialogue.
const std::string kCloseDialogue =
    TestSupport::WatchTheOpening() + "expect ObjectiveDialogue active true\npress OkButton\n";
// A story level opens on its objective panel: a tap shows the whole goal and its OK, which starts the
// level. Levels 1, 4 and 10 start in the kitchen, facing its south wall.
const std::string kStartStory = "press ObjText\npress OkButtonClick\n";
// From the kitchen start into the wall switch's zone, where the switch button shows; pressed, it wins
// the level 3 s of game time later.
const std::string kWinBySwitch = "look -140 0\nhold W 1.2\npress SwitchButton\nwait 3.1\n";
// Level 4: straight on from the kitchen start into the hot oven. The walker's game over comes 2 s after
// the touch, on the 97th frame after the walk.
const std::string kLoseToTheOven =
    "hold W 2\nexpect-log hurt\nframes 96\nexpect LevelFailedScreen active false\n"
    "frames 1\n";

// The "time" field of every `state` answer, in order.
std::vector<std::string> GameTimes(const std::string& out) {
    std::vector<std::string> times;
    // The tag is seven characters long, so the value starts at `at + 7` and runs to the next comma
    // or brace: `"time":1.5,` gives "1.5". Values stay text, so comparing them is exact, with no
    // tolerance.
    for (size_t at = out.find("\"time\":"); at != std::string::npos; at = out.find("\"time\":", at + 1))
        times.push_back(out.substr(at + 7, out.find_first_of(",}", at) - at - 7));
    return times;
}

TEST(LevelFlowScript, PauseStopsTheLevelUntilResume) {
    GameRunner game;
    // The first `played` takes the clips of the way in, so the later two answers hold just the
    // click of pause and of resume. Thirty frames pass between the first two `state` answers,
    // enough for a clock that still ran to show a difference.
    GameRun run = game.Script(EnterLevel("MathQuizMode", 1) + kCloseDialogue + R"(played
press OnPauseButtonPressed
expect PauseScreen active true
expect-state timeScale 0
played
state
frames 30
state
press OnResumeButtonClick
expect PauseScreen active false
expect-state timeScale 1
played
frames 30
state
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> times = GameTimes(run.out);
    ASSERT_EQ(times.size(), 3u) << run.out;
    EXPECT_EQ(times[0], times[1]) << "game time stood still behind the pause screen";
    EXPECT_NE(times[1], times[2]);
    const std::string click = R"({"clips":[{"name":"GenericButtonClip","kind":"effect"}]})";
    size_t first = run.out.find(click);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(click, first + 1), std::string::npos) << "pause and resume each click";
}

TEST(LevelFlowScript, CompletingALevelStoresItsUnlockAndTheMenuOffersIt) {
    GameRunner game;
    GameRun run = game.Script(EnterLevel("StoryMode", 1) + kStartStory + "played\n" + kWinBySwitch + R"(
expect LevelCompleteScreen active true
expect-state timeScale 0
expect-pref UnlockLevel_3 2
played
wait 3
expect-log "Buttons Appeared "
expect ScoreText text 5
expect CashText text 3
expect MainMenuBtn fill 1
expect NextLevelBtn fill 1
press RestartBtn
expect-state scene Loading
expect-state selectedLevel 1
expect-state timeScale 1
frames 8
expect-state scene Gameplay
)" + kStartStory + kWinBySwitch +
                              R"(
expect-pref UnlockLevel_3 2
wait 3
press MainMenuBtn
expect-state scene MainMenu
expect-state timeScale 1
press PlayButtonClick
press StoryMode
expect Level2 interactable true
expect Lock2 active false
expect Level3 interactable false
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"({"clips":[{"name":"gameOver","kind":"effect"}]})"), std::string::npos)
        << run.out;
}

TEST(LevelFlowScript, RestartFromTheFailedScreenThenOnToTheNextLevel) {
    GameRunner game;
    GameRun run = game.Script("set-pref UnlockLevel_3 4\n" + EnterLevel("StoryMode", 4) + kStartStory +
                              kLoseToTheOven + R"(
expect LevelFailedScreen active true
expect-state timeScale 0
expect MainMenu scale 0,0,0
wait 0.6
expect MainMenu scale 1,1,1
expect Restart scale 1,1,1
press Restart
expect-state scene Loading
expect-state selectedLevel 4
expect-state timeScale 1
frames 8
expect-state scene Gameplay
expect ModeTitle text "Story house: level 4"
)" + kStartStory + kWinBySwitch +
                              R"(
expect-pref UnlockLevel_3 5
wait 3
press NextLevelBtn
expect-state scene Gameplay
expect-state selectedLevel 5
expect-state timeScale 1
frames 1
expect StoryHouse active true
expect ModeTitle text "Story house: level 5"
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(LevelFlowScript, TheFailedScreensButtonsCannotBePressedBeforeTheyPopIn) {
    GameRunner game;
    GameRun run = game.Script("set-pref UnlockLevel_3 4\n" + EnterLevel("StoryMode", 4) + kStartStory +
                              kLoseToTheOven + "expect LevelFailedScreen active true\npress Restart\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("'Restart' cannot be pressed"), std::string::npos) << run.err;
}

TEST(LevelFlowScript, TheCompleteScreensButtonsTakePressesOnlyOnceTheyAreDrawn) {
    GameRunner game;
    GameRun early = game.Script(EnterLevel("StoryMode", 1) + kStartStory + kWinBySwitch +
                                "expect NextLevelBtn fill 0\npress NextLevelBtn\n");
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.err.find("'NextLevelBtn' cannot be pressed"), std::string::npos) << early.err;
    GameRun drawn = game.Script(EnterLevel("StoryMode", 1) + kStartStory + kWinBySwitch + R"(wait 3
expect NextLevelBtn fill 1
press NextLevelBtn
expect-state selectedLevel 2
)");
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
}

TEST(LevelFlowScript, TheLastLevelEndsWithoutANextLevel) {
    GameRunner game;
    GameRun run = game.Script("set-pref UnlockLevel_3 10\n" + EnterLevel("StoryMode", 10) + kStartStory +
                              kWinBySwitch + R"(expect-pref UnlockLevel_3 11
expect NextLevelBtn active false
expect AllLevelsDone active true
wait 3
press MainMenuBtn
expect-state scene MainMenu
press PlayButtonClick
press StoryMode
expect Level10 interactable true
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(LevelFlowScript, ThePauseScreenNamesTheChosenLevelBesideTheQuizsOwnLevel) {
    GameRunner game;
    // The two texts must differ here: the pause screen shows the level picked in the menu, 3,
    // while the quiz counts its own levels from 1. UnlockLevel_1 is the math mode's key, as
    // UnlockLevel_3 is the story mode's.
    GameRun run = game.Script("set-pref UnlockLevel_1 3\n" + EnterLevel("MathQuizMode", 3) + kCloseDialogue +
                              R"(press PlayButton
press OnPauseButtonPressed
expect PauseLevel text "Level 3 of 10"
expect levelText text "Level 1"
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(LevelFlowScript, BackToTheMainMenuFromThePauseScreen) {
    GameRunner game;
    // Story levels open without the objective dialogue, so nothing has to be closed first. Leaving
    // must put timeScale back to 1, since the pause set it to 0 and the menu would inherit that.
    // The chosen mode, 3, is kept.
    GameRun run = game.Script(EnterLevel("StoryMode", 1) + R"(expect ObjectiveDialogue active false
press OnPauseButtonPressed
expect-state timeScale 0
press OnMainMenuClick
expect-state scene MainMenu
expect-state timeScale 1
expect-state gameMode 3
frames 2
expect PlayButton active true
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(LevelFlowScript, AdvertsComeAtTheLevelsMomentsFromTheNetworksTheyName) {
    GameRunner game;
    GameRun run = game.Script(EnterLevel("StoryMode", 1) + R"(ad-ready A true
ad-ready B true
frames 2
ads
press OnPauseButtonPressed
ads
ad-close
press OnResumeButtonClick
)" + kStartStory + kWinBySwitch +
                              R"(ads
ad-close
wait 3
press MainMenuBtn
ads
ad-close
expect-state scene MainMenu
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Pause and completion ask network B only; leaving takes network A's loaded interstitial.
    EXPECT_NE(run.out.find("{\"ads\":[]}\n{\"ads\":[{\"network\":\"B\"}]}\n{\"ads\":[{\"network\":\"B\"}]}\n"
                           "{\"ads\":[{\"network\":\"A\"}]}"),
              std::string::npos)
        << run.out;
}

} // namespace
