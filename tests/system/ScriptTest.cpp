// The real binary, driven by scripts of its own, as QA and players' bug reports use it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/GameRunner.h"
#include "tests/support/Opening.h"

namespace {

// Counts the places where the needle starts, overlapping ones included, because the search resumes
// one character after the last hit: "aa" in "aaa" gives 2.
int Count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// Expectations that exactly the first `unlocked` levels are selectable, with the locks to match.
std::string ExpectUnlocked(int unlocked) {
    // Builds 19 script lines: ten for the level buttons and nine for the locks. For `unlocked` 3,
    // Level1 to Level3 must be interactable and Lock2 and Lock3 inactive, while Level4 to Level10
    // are closed and their locks shown.
    std::string s;
    for (int level = 1; level <= 10; ++level) {
        // Level 1 stays open whatever is passed in, so 0 or a negative number gives the same
        // expectations as 1.
        bool open = level <= std::max(unlocked, 1);
        s += "expect Level" + std::to_string(level) + " interactable " + (open ? "true" : "false") + "\n";
        // Level 1 has no lock expectation, since it can never be closed.
        if (level > 1)
            s += "expect Lock" + std::to_string(level) + " active " + (open ? "false" : "true") + "\n";
    }
    return s;
}

TEST(GameScript, FreshInstallOffersOnlyLevelOneInEveryMode) {
    for (const char* mode : {"MathQuizMode", "ShapeMode", "StoryMode"}) {
        // A new runner for each mode, because runs of the same runner share a data folder and this
        // test depends on no progress being stored.
        GameRunner game;
        GameRun run = game.Script(std::string("expect-state scene MainMenu\npress PlayButtonClick\npress ") +
                                  mode + "\n" + ExpectUnlocked(1));
        EXPECT_EQ(run.exitCode, 0) << mode << ": " << run.err;
    }
}

TEST(GameScript, StoredProgressShowsCappedWithoutLowerClamp) {
    // One stored value, the mode it is looked at through, and how many levels must then be open.
    struct Case {
        const char* key;
        const char* modeButton;
        const char* stored;
        int unlocked;
    };
    // Counts above ten stop at ten, so "11" opens the same levels as "10". Zero, a negative number
    // and text that is no number all leave level 1 open and nothing more.
    const Case cases[] = {
        {"UnlockLevel_2", "ShapeMode", "3", 3},      {"UnlockLevel_1", "MathQuizMode", "11", 10},
        {"UnlockLevel_1", "MathQuizMode", "10", 10}, {"UnlockLevel_3", "StoryMode", "2", 2},
        {"UnlockLevel_1", "MathQuizMode", "1", 1},   {"UnlockLevel_1", "MathQuizMode", "0", 1},
        {"UnlockLevel_1", "MathQuizMode", "-4", 1},  {"UnlockLevel_3", "StoryMode", "abc", 1},
        {"UnlockLevel_1", "StoryMode", "7", 1}, // each mode reads its own key only
    };
    for (const Case& c : cases) {
        GameRunner game;
        // The value is stored before the menu presses, so it is already there when the level
        // selection is shown and sets its locks.
        std::string script = std::string("set-pref ") + c.key + " " + c.stored +
                             "\npress PlayButtonClick\npress " + c.modeButton + "\n" +
                             ExpectUnlocked(c.unlocked);
        GameRun run = game.Script(script);
        EXPECT_EQ(run.exitCode, 0) << c.key << "=" << c.stored << " " << c.modeButton << ": " << run.err;
    }
}

TEST(GameScript, LevelPressReachesGameplayThroughTheLoadingScreen) {
    GameRunner game;
    // Level 4 has to be unlocked first, or its button could not be pressed. The bar still reads 0%
    // after one frame, then gains a third per frame, and the scene changes one frame after 100%:
    // five frames in all. The mode's objects are checked a frame later, which is why other scripts
    // here allow "frames 8" after a level press. The objective dialogue must be up once the
    // opening has been watched, with the math game still inactive behind it.
    GameRun run = game.Script(R"(set-pref UnlockLevel_1 4
press PlayButtonClick
press MathQuizMode
press Level4
expect-state scene Loading
expect-state selectedLevel 4
expect LoadingProgress text 0%
expect LoadingBar fill 0
frames 1
expect LoadingProgress text 0%
frames 1
expect LoadingProgress text 33.33334%
expect LoadingBar fill 0.3333333
frames 1
expect LoadingProgress text 66.66667%
frames 1
expect LoadingProgress text 100%
expect LoadingBar fill 1
expect-state scene Loading
frames 1
expect-state scene Gameplay
frames 1
expect MathQuiz active true
expect ShapeRunner active false
expect StoryHouse active false
expect ObjectiveDialogue active false
expect firstCutScene active true
)" + TestSupport::WatchTheOpening() +
                              R"(expect ObjectiveDialogue active true
expect MathGame active false
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(GameScript, PlayButtonStartsTheHeldLevelOfTheChosenMode) {
    GameRunner game;
    // No level button is pressed here: NextButtonClick starts the level already held, which is 1
    // when nothing was chosen before.
    GameRun run = game.Script(R"(press PlayButtonClick
press StoryMode
press NextButtonClick
frames 8
expect-state scene Gameplay
expect-state selectedLevel 1
expect-state gameMode 3
expect StoryHouse active true
expect MathQuiz active false
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// The held level is shared by the modes while progress is kept per mode, so a level chosen in one
// mode may be closed in another. The start then falls back to the highest level the new mode has
// open.
TEST(GameScript, PlayAfterSwitchingModesStartsOnlyALevelThatModeHasEarned) {
    GameRunner game;
    // Level 5 of the quiz is held; the runner has only level 1 open, and then level 3.
    GameRun run = game.Script(R"(ad-ready A false
ad-ready B false
set-pref UnlockLevel_1 5
press PlayButtonClick
press MathQuizMode
press Level5
frames 8
expect-state selectedLevel 5
)" + TestSupport::WatchTheOpening() +
                              R"(press OkButton
press OnPauseButtonPressed
press OnMainMenuClick
frames 2
press PlayButtonClick
press ShapeMode
press NextButtonClick
frames 8
expect-state scene Gameplay
expect-state gameMode 2
expect-state selectedLevel 1
expect-log "level 5 is not open in mode 2; level 1 is started"
set-pref UnlockLevel_2 3
)" + TestSupport::WatchTheOpening() +
                              R"(press OkButton
press OnPauseButtonPressed
press OnMainMenuClick
frames 2
press PlayButtonClick
press MathQuizMode
press Level4
frames 8
)" + TestSupport::WatchTheOpening() +
                              R"(press OkButton
press OnPauseButtonPressed
press OnMainMenuClick
frames 2
press PlayButtonClick
press ShapeMode
press NextButtonClick
frames 8
expect-state selectedLevel 3
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(GameScript, BackReloadsTheMenuAndTheGameStateSurvivesAlone) {
    GameRunner game;
    // Mode 2 is chosen before going back, so finding it again after the reload shows that the
    // state was carried over rather than set afresh. The tree is printed last, for the counts
    // below.
    std::string script = R"(press PlayButtonClick
press ShapeMode
press BackButtonClick
frames 2
expect-state scene MainMenu
expect-state gameMode 2
expect Logo active true
tree
)";
    GameRun run = game.Script(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Exactly one of each: 0 would mean the object was lost in the reload, 2 that the reloaded
    // menu added another. The quotes around the name keep longer names from being counted.
    EXPECT_EQ(Count(run.out, "\"name\":\"GameManager\""), 1) << run.out;
    EXPECT_EQ(Count(run.out, "\"name\":\"(singleton) SoundManager\""), 1) << run.out;
}

TEST(GameScript, LevelSelectionShowsTheLocksOfTheModeItIsShownFor) {
    GameRunner game;
    // Goes from five open levels to one and back to five. Locks left over from the mode shown
    // before would fail the second or the third check.
    GameRun run = game.Script("set-pref UnlockLevel_1 5\npress PlayButtonClick\npress MathQuizMode\n" +
                              ExpectUnlocked(5) + "press Cross\npress PlayButtonClick\npress StoryMode\n" +
                              ExpectUnlocked(1) + "press Cross\npress PlayButtonClick\npress MathQuizMode\n" +
                              ExpectUnlocked(5));
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(GameScript, LockedLevelCannotBePressed) {
    GameRunner game;
    GameRun run = game.Script("press PlayButtonClick\npress MathQuizMode\npress Level3\n");
    // Exit code 1 stands for a step that failed while the script ran; the message names the
    // script's line, here the third.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("script.txt:3: press: 'Level3' cannot be pressed"), std::string::npos) << run.err;
}

TEST(GameScript, LevelSelectionStartsItsMusic) {
    GameRunner game;
    // `played` answers with the clips started since it was last asked. The first one therefore
    // clears away the menu music and the play click, and the second lists just what the mode
    // button caused.
    GameRun run = game.Script("press PlayButtonClick\nplayed\npress MathQuizMode\nplayed\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The mode button's own click comes first.
    EXPECT_NE(
        run.out.find(
            R"({"clips":[{"name":"PlayButtonClick","kind":"effect"},{"name":"LevelSelectionClip","kind":"music"}]})"),
        std::string::npos)
        << run.out;
}

TEST(GameScript, StoredValuesOutliveTheRun) {
    GameRunner game;
    // The value holds a space and a semicolon, so it also checks that quoted text comes back
    // unchanged from the store.
    ASSERT_EQ(game.Script("set-pref PlayerName \"Ada; DROP\"\nset-pref UnlockLevel_2 6\n").exitCode, 0);
    GameRun run = game.Script("expect-pref PlayerName \"Ada; DROP\"\nexpect-pref UnlockLevel_2 6\n"
                              "expect-pref Nothing absent\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(GameScript, ScriptErrorsHaveTheirExitCodesAndStopTheRun) {
    struct Case {
        std::string script;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"frames 1\nfly away\n", 2, "script.txt:2: unknown command 'fly'"},
        {"frames 1 2\n", 2, "script.txt:1: command 'frames' takes 0 to 1 arguments, got 2"},
        {"get \"unterminated\n", 2, "script.txt:1: unterminated quoted text"},
        {"# a comment\n\nexpect-state scene Gameplay\nset-pref ran 1\n", 1,
         "script.txt:3: expected state scene = Gameplay, found MainMenu"},
        {"expect Nowhere text hi\n", 1,
         "script.txt:1: expected Nowhere text = hi, found no object named 'Nowhere'"},
        {"expect-log \"no such line\"\n", 1, "script.txt:1: expected a log line containing 'no such line'"},
        {"ad-close\n", 1, "ad-close: no advert is being shown"},
        {"screenshot /no/such/folder/shot.png\n", 1, "script.txt:1: screenshot: could not write"},
    };
    for (const Case& c : cases) {
        GameRunner game;
        GameRun run = game.Script(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << " said: " << run.err;
    }
    GameRunner game;
    ASSERT_EQ(game.Script("expect-state scene Gameplay\nset-pref ran 1\n").exitCode, 1);
    EXPECT_EQ(game.Script("expect-pref ran absent\n").exitCode, 0); // nothing after the failing line ran
    // A script that cannot be read ends with 2, like one that cannot be understood.
    GameRun missing =
        game.Run({"--headless", "--script", game.dir() + "/none.txt", "--data-dir", game.dataDir()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos);
}

TEST(GameCommandLine, APlainRunShowsWarningsAndErrorsOnlyAndKeepsTheWholeLogInTheDataFolder) {
    GameRunner game;
    // The gender "robot" is there to provoke a warning, and the demo level provides an info line,
    // so both kinds of message occur in one run. Neither --quiet nor --verbose is given.
    const std::vector<std::string> run = {"--headless", "--autoplay",   "math",
                                          "--data-dir", game.dataDir(), "--seed",
                                          "7",          "--set",        "ads.a.gender=robot"};
    GameRun plain = game.Run(run);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // The info line must be missing from the error output yet present in game.log, which shows
    // that the filter applies to the console and not to the file.
    EXPECT_EQ(plain.err.find("[info]"), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("[warning] AdsManager: ads.a.gender 'robot'"), std::string::npos) << plain.err;
    std::ifstream file(game.dataDir() + "/game.log");
    ASSERT_TRUE(file) << "the data folder keeps the log";
    const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("[info] Level Completed"), std::string::npos);
    EXPECT_NE(kept.find("[warning] AdsManager: ads.a.gender 'robot'"), std::string::npos);

    std::vector<std::string> verbose = run;
    verbose.push_back("--verbose");
    GameRun loud = game.Run(verbose);
    EXPECT_EQ(loud.exitCode, 0);
    EXPECT_NE(loud.err.find("[info] Level Completed"), std::string::npos) << "--verbose shows everything";
    EXPECT_EQ(game.Run({"--quiet", "--verbose", "--headless"}).exitCode, 2) << "one or the other";
}

TEST(GameCommandLine, OptionsAndUnknownOptions) {
    GameRunner game;
    GameRun help = game.Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
    GameRun version = game.Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("game "), std::string::npos);
    GameRun unknown = game.Run({"--fly"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("--fly"), std::string::npos) << unknown.err;
    // A seed that is not a number is refused with 2, the same code as an unknown option.
    GameRun badSeed = game.Run({"--headless", "--seed", "soon"});
    EXPECT_EQ(badSeed.exitCode, 2);
}

TEST(GameDrive, AnswersEveryCommandWithOneJsonLine) {
    GameRunner game;
    // Nine commands go in through standard input. Unlike in a script, a failed one does not end
    // the run: `fly` and the wrong `expect-pref` are answered with "ok":false, the commands after
    // them still work, and the exit code is 0.
    GameRun run = game.Run({"--headless", "--drive", "--data-dir", game.dataDir(), "--quiet"},
                           "state\nfly\nframes 3\nset-pref answer 42\nprefs\n"
                           "expect-pref answer 41\nget \"Level1\"\nquit\nstate\n");
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> lines;
    // Cuts the output at each newline. Text after the last newline would be dropped, so an answer
    // counts only when its line is complete.
    for (size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(run.out.substr(start, end - start));
    ASSERT_EQ(lines.size(), 8u) << run.out; // quit is answered; nothing after it runs
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the line and leaves the fields after selectedLevel open.
    EXPECT_EQ(
        lines[0].rfind(R"({"ok":true,"scene":"MainMenu","timeScale":1,"gameMode":1,"selectedLevel":1,)", 0),
        0u)
        << lines[0];
    EXPECT_EQ(lines[1], R"({"ok":false,"error":"unknown command 'fly'"})");
    // The answer is the running frame number, not the number of frames asked for: the count stood
    // at 1 before these three.
    EXPECT_EQ(lines[2], R"({"ok":true,"frame":4})");
    EXPECT_EQ(lines[3], R"({"ok":true})");
    EXPECT_EQ(lines[4], R"({"ok":true,"prefs":{"answer":42}})");
    EXPECT_EQ(lines[5], R"({"ok":false,"error":"expected pref answer = 41, found 42"})");
    // An object can be looked up while it is hidden: the level selection has not been opened, so
    // Level1 is found with "active":false.
    EXPECT_NE(lines[6].find(
                  R"("name":"Level1","path":"MenuCanvas/LevelSelection/Level1","active":false,"text":"1")"),
              std::string::npos)
        << lines[6];
    EXPECT_EQ(lines[7], R"({"ok":true})");
}

TEST(GameStore, CorruptStoreIsSetAsideAndTheGameRuns) {
    GameRunner game;
    ASSERT_EQ(game.Script("set-pref UnlockLevel_1 3\n").exitCode, 0);
    {
        std::string path = game.dataDir() + "/prefs.db";
        // Overwrites the store left by the first run with 5000 bytes of a fixed pattern, so each
        // test run meets the same damage.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 5000; ++i)
            std::fputc((i * 7919) & 0xff, f);
        // Closing writes out the buffered bytes before the game opens the file.
        std::fclose(f);
        // The database's side files go too, so that nothing of the earlier store is left beside
        // the damaged file.
        std::remove((path + "-wal").c_str());
        std::remove((path + "-shm").c_str());
    }
    // The log must mention the file and the stored 3 must be gone, which puts the locks back to a
    // fresh install. Writing 2 and reading it back shows that the replacement store works within
    // the same run.
    GameRun run = game.Script(
        "expect-log prefs.db\nexpect-pref UnlockLevel_1 absent\npress PlayButtonClick\npress MathQuizMode\n" +
        ExpectUnlocked(1) + "set-pref UnlockLevel_1 2\nexpect-pref UnlockLevel_1 2\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

} // namespace
