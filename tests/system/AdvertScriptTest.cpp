// Adverts in the real binary: which network serves the menu's play button, and the card over it.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "tests/support/GameRunner.h"

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" in "aaa"
// gives 2.
int Occurrences(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

// The scene content creates the advert controller; until it does, these scripts have nothing to drive.
bool GameHasAdvertController() {
    GameRunner game;
    return game.Script("expect-log \"Network B: set up with game id\"\n").exitCode == 0;
}

class AdvertScript : public ::testing::Test {
protected:
    void SetUp() override {
        // A static local, so the game is started for this question once per process and later
        // tests reuse the answer. The skip in SetUp keeps the test body from running.
        static const bool present = GameHasAdvertController();
        if (!present) GTEST_SKIP() << "the game's content does not create AdsManager yet";
    }
};

// Both networks are set even when false, so a result does not depend on how a network starts out.
// The five frames let the game run on before the next command.
std::string Ready(bool a, bool b) {
    return std::string("ad-ready A ") + (a ? "true" : "false") + "\nad-ready B " + (b ? "true" : "false") +
           "\nframes 5\n";
}

struct PlayCase {
    const char* name;
    bool aReady, bReady;
    const char* shown; // the `ads` answer after the play button
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayButtonAdvert : public AdvertScript, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayButtonAdvert, ShowsTheNetworkThatIsReadyAndCloses) {
    const PlayCase& c = GetParam();
    const bool shown = c.aReady || c.bReady;
    // The script reads `ads` three times: before the press, after it and after the mode is chosen.
    // A read answers with the adverts shown since the one before, so OnlyA gives empty, A, empty,
    // while Neither gives three empty answers.
    std::string script = Ready(c.aReady, c.bReady) + "ads\npress PlayButtonClick\nlog\nads\n";
    if (shown) script += "expect CloseAdvert active true\nad-close\nexpect CloseAdvert active false\n";
    // Pressed in all four cases: once the card is closed, or when none came, the mode button must
    // take a press again.
    script += "press MathQuizMode\nexpect LevelSelection active true\nads\n";
    GameRunner game;
    GameRun run = game.Script(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // For Neither the text sought is the empty answer, which the read before the press gives as
    // well; the count of empty answers below settles that case.
    EXPECT_NE(run.out.find(std::string("{\"ads\":") + c.shown + "}"), std::string::npos) << run.out;
    EXPECT_EQ(Occurrences(run.out, "SHOW AD XXX") == 1, c.aReady) << run.out;
    EXPECT_EQ(Occurrences(run.out, "\"fff\""), 1) << run.out;
    // Nothing before the press and nothing after it (and nothing at it, with neither ready).
    EXPECT_EQ(Occurrences(run.out, "{\"ads\":[]}"), shown ? 2 : 3) << run.out;
}

// The case names end up in the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(System, PlayButtonAdvert,
                         ::testing::Values(PlayCase{"OnlyA", true, false, "[{\"network\":\"A\"}]"},
                                           PlayCase{"OnlyB", false, true, "[{\"network\":\"B\"}]"},
                                           PlayCase{"BothServeA", true, true, "[{\"network\":\"A\"}]"},
                                           PlayCase{"Neither", false, false, "[]"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdvertScript, TheCardCoversTheMenuUntilItIsClosed) {
    GameRunner game;
    // No ad-close is sent, so the card still lies over the menu at the second press, and that
    // failure ends the script with exit code 1.
    GameRun run = game.Script(Ready(true, true) + "press PlayButtonClick\npress MathQuizMode\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("'MathQuizMode' cannot be pressed: it is covered by 'AdvertBlocker'"),
              std::string::npos)
        << run.err;
}

TEST_F(AdvertScript, EveryPlayMomentGetsAFreshNetworkAAdvert) {
    GameRunner game;
    // Network A is made ready once and serves both presses. `ads` is read at the end alone, so its
    // one answer must list two adverts. The card is closed before Back, which it would cover.
    GameRun run = game.Script(Ready(true, false) + R"(press PlayButtonClick
ad-close
press Back
press PlayButtonClick
expect-log "SHOW AD XXX"
ad-close
ads
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"ads\":[{\"network\":\"A\"},{\"network\":\"A\"}]}"), std::string::npos)
        << run.out;
}

TEST_F(AdvertScript, ModeAndLevelChoicesShowNoAdvert) {
    GameRunner game;
    // With both networks off, the play button brings no card to cover the mode buttons. They are
    // switched on before the mode and level are chosen, so empty answers there mean that no advert
    // was asked for, not that none was ready.
    GameRun run = game.Script(Ready(false, false) + R"(press PlayButtonClick
ads
ad-ready A true
ad-ready B true
press MathQuizMode
ads
press Level1
frames 8
expect-state scene Gameplay
ads
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Occurrences(run.out, "{\"ads\":[]}"), 3) << run.out;
}

// These need no controller: the driver answers them from the networks alone.
TEST(AdvertCommands, RejectWhatTheyCannotDo) {
    // Exit code 2 goes with a wrong number of arguments, and 1 with a command of the right shape
    // that has a bad value or comes at a bad moment.
    struct Case {
        const char* script;
        int exitCode;
        const char* error;
    };
    const Case cases[] = {
        {"ad-close\n", 1, "ad-close: no advert is being shown"},
        {"ad-ready C true\n", 1, "ad-ready: expected network A or B, found 'C'"},
        {"ad-ready A maybe\n", 1, "ad-ready: expected true or false, found 'maybe'"},
        {"ad-ready A\n", 2, "command 'ad-ready' takes 2 arguments, got 1"},
        {"ads now\n", 2, "command 'ads' takes 0 arguments, got 1"},
    };
    for (const Case& c : cases) {
        GameRunner game;
        GameRun run = game.Script(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.script << run.err;
    }
}

TEST_F(AdvertScript, SettingsDecideTheNetworksAtStart) {
    GameRunner game;
    // No ad-ready command is sent, so readiness comes from the --set options alone: A is off and B
    // is on, and B must serve the press.
    GameRun run =
        game.Script("expect-log \"game id 'game-from-command-line'\"\nframes 5\npress PlayButtonClick\nads\n"
                    "ad-close\n",
                    {"--set", "ads.a.ready=false", "--set", "ads.b.ready=true", "--set",
                     "ads.b.gameId=game-from-command-line"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"ads\":[{\"network\":\"B\"}]}"), std::string::npos) << run.out;
}

} // namespace
