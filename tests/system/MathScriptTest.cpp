// The math quiz through the real binary: a level played from the main menu to its completion with
// nothing but presses on the labels a player reads, the records and game-over menu after the time runs
// out, and the demo player.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "tests/support/DrivenGame.h"
#include "tests/support/GameRunner.h"
#include "tests/support/Opening.h"

namespace {

// The "text" field of a `get` answer; the labels here hold no quotes or escapes.
std::string TextField(const std::string& answer) {
    const std::string tag = "\"text\":\"";
    const size_t at = answer.find(tag);
    if (at == std::string::npos) return {};
    const size_t from = at + tag.size();
    return answer.substr(from, answer.find('"', from) - from);
}

bool Number(const std::string& s, long long& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// The label of the answer to a question shown as four labels with one "?". The test's own arithmetic,
// so it checks the game rather than agreeing with it.
std::string Solve(const std::string& a, const std::string& op, const std::string& b, const std::string& r) {
    const char* symbols[4] = {"+", "-", "x", "\xC3\xB7"};
    auto apply = [](long long x, int code, long long y, long long& out) {
        if (code == 3 && y == 0) return false;
        out = code == 0 ? x + y : code == 1 ? x - y : code == 2 ? x * y : x / y;
        return true;
    };
    long long x = 0, y = 0, z = 0, v = 0;
    if (op == "?") {
        if (!Number(a, x) || !Number(b, y) || !Number(r, z)) return {};
        for (int c = 0; c < 4; ++c)
            if (apply(x, c, y, v) && v == z) return symbols[c];
        return {};
    }
    int code = -1;
    for (int c = 0; c < 4; ++c)
        if (op == symbols[c]) code = c;
    // Try every candidate the buttons could show for the hidden number: the smallest that fits.
    for (long long candidate = 1; candidate <= 200; ++candidate) {
        const bool ok = a == "?"   ? Number(b, y) && Number(r, z) && apply(candidate, code, y, v) && v == z
                        : b == "?" ? Number(a, x) && Number(r, z) && apply(x, code, candidate, v) && v == z
                                   : Number(a, x) && Number(b, y) && apply(x, code, y, v) && v == candidate;
        if (ok) return std::to_string(candidate);
    }
    return {};
}

// From the main menu into a math level, adverts off (a card would cover the buttons pressed here).
void EnterMathLevel(DrivenGame& game, int level) {
    for (const std::string& c :
         {std::string("ad-ready A false"), std::string("ad-ready B false"),
          std::string("press PlayButtonClick"), std::string("press MathQuizMode"),
          "press Level" + std::to_string(level), std::string("frames 8"),
          std::string("expect-state scene Gameplay"), TestSupport::WatchTheOpeningCommand(),
          std::string("press OkButton"), std::string("press PlayButton"), std::string("frames 25")})
        ASSERT_TRUE(game.Ok(c)) << c;
}

// Reads the question, presses the label of its answer and waits for the next question. The question as
// the player saw it, or "" when it could not be answered.
std::string AnswerOne(DrivenGame& game) {
    const std::string a = TextField(game.Send("get questionNumber1"));
    const std::string op = TextField(game.Send("get questionOperator"));
    const std::string b = TextField(game.Send("get questionNumber2"));
    const std::string r = TextField(game.Send("get questionResult"));
    const std::string answer = Solve(a, op, b, r);
    const std::string question = a + " " + op + " " + b + " = " + r;
    if (answer.empty() || !game.Ok("press-label " + answer)) return {};
    game.Ok("frames 14"); // the 0.21 s before the next question
    return question;
}

} // namespace

TEST(MathScript, LevelOneIsPlayedFromTheMainMenuToItsCompletionByPressingTheRightLabels) {
    GameRunner dirs;
    DrivenGame game(dirs.dataDir());
    EnterMathLevel(game, 1);
    ASSERT_TRUE(game.Ok("expect GAME active true"));
    int answered = 0;
    while (!game.Ok("expect LevelCompleteScreen active true")) {
        const std::string question = AnswerOne(game);
        ASSERT_FALSE(question.empty()) << "question " << answered + 1 << " could not be answered";
        ++answered;
        ASSERT_LE(answered, 10) << "level 1 asks for ten right answers";
        EXPECT_TRUE(game.Ok("expect pointsText text " + std::to_string(answered))) << question;
    }
    EXPECT_EQ(answered, 10);
    EXPECT_TRUE(game.Ok("expect-state timeScale 0"));
    EXPECT_TRUE(game.Ok("expect-pref UnlockLevel_1 2"));
    EXPECT_TRUE(game.Ok("expect-log \"Level Completed\""));
    EXPECT_EQ(game.Finish(), 0);
}

TEST(MathScript, AWonLevelShowsTheQuizsOwnScoreAndKeepsItInTheRecords) {
    GameRunner dirs;
    DrivenGame game(dirs.dataDir());
    EnterMathLevel(game, 1);
    int answered = 0;
    while (!game.Ok("expect LevelCompleteScreen active true") && answered < 12)
        if (!AnswerOne(game).empty()) ++answered;
    ASSERT_TRUE(game.Ok("expect LevelCompleteScreen active true")) << answered << " answers";
    const std::string counter = TextField(game.Send("get pointsText"));
    ASSERT_EQ(counter, std::to_string(answered));
    ASSERT_TRUE(game.Ok("wait 3")); // the count-up
    const std::string stats = "LevelCompleteScreen/Card/StatsPannel/";
    EXPECT_EQ(TextField(game.Send("get " + stats + "ScoreText")), counter);
    // One coin for every two points, a half rounded up.
    EXPECT_EQ(TextField(game.Send("get " + stats + "CashText")), std::to_string((answered + 1) / 2));
    for (const std::string& c : {"expect-pref BEST_SCORE " + counter, "expect-pref LAST_SCORE " + counter,
                                 std::string("expect-pref LAST_SCORE_IS_NEW_BEST 1")})
        EXPECT_TRUE(game.Ok(c)) << c;
    EXPECT_EQ(game.Finish(), 0);
}

TEST(MathScript, WhenTheTimeRunsOutTheRecordsAreStoredAndTheMenuShowsThemUnderGameOver) {
    GameRunner dirs;
    DrivenGame game(dirs.dataDir());
    ASSERT_TRUE(game.Ok("set-pref UnlockLevel_1 3"));
    EnterMathLevel(game, 3); // target 20
    for (int n = 0; n < 13; ++n)
        ASSERT_FALSE(AnswerOne(game).empty()) << "answer " << n + 1;
    // At in-game level 3 a full bar lasts about 440 frames; then the menu comes back over 0.4 s.
    ASSERT_TRUE(game.Ok("frames 480"));
    ASSERT_TRUE(game.Ok("frames 30"));
    for (const char* c :
         {"expect-pref LAST_SCORE 13", "expect-pref LAST_LEVEL 3", "expect-pref LAST_SCORE_IS_NEW_BEST 1",
          "expect-pref BEST_SCORE 13", "expect GAME active false", "expect GameOverMenu active true",
          "expect FirstTimeMenu active false", "expect score text 20/13", "expect level text 3",
          "expect bestScore text 13", "expect newBestScoreLabel active true"})
        EXPECT_TRUE(game.Ok(c)) << c;
    std::string title;
    for (const char* letter : {"M", "A", "T", "H", "G", "A_", "M_", "E"})
        title += TextField(game.Send(std::string("get ") + letter));
    EXPECT_EQ(title, "GAMEOVER");
    EXPECT_EQ(game.Finish(), 0);
}

TEST(MathScript, AGameWithoutAnswersEndsOnItsOwnAndATieIsNoNewBest) {
    GameRunner game;
    GameRun run = game.Script(R"(ad-ready A false
ad-ready B false
set-pref BEST_SCORE 0
press PlayButtonClick
press MathQuizMode
press Level1
frames 8
)" + TestSupport::WatchTheOpening() +
                              R"(press OkButton
expect FirstTimeMenu active true
expect M text M
press PlayButton
frames 590
expect GAME active true
expect-pref LAST_SCORE absent
frames 40
expect GAME active false
expect-pref LAST_SCORE 0
expect-pref LAST_LEVEL 1
expect-pref LAST_SCORE_IS_NEW_BEST 0
expect-pref BEST_SCORE 0
expect GameOverMenu active true
expect score text 10/0
expect level text 1
expect bestScore text 0
expect newBestScoreLabel active false
expect M text G
expect E text R
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(MathScript, TheDemoPlaysALevelToItsEndAndSaysWhatItDoes) {
    GameRunner game;
    GameRun run = game.Run(
        {"--autoplay", "math", "--headless", "--seed", "7", "--data-dir", game.dataDir(), "--quiet"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Main menu: pressing PlayButtonClick"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Question "), std::string::npos);
    EXPECT_NE(run.out.find(": pressing "), std::string::npos);
    EXPECT_NE(run.out.find("Level 1 complete"), std::string::npos) << run.out;
    // With a data folder named, the demo's progress lands there.
    GameRun check = game.Script("expect-pref UnlockLevel_1 2\n");
    EXPECT_EQ(check.exitCode, 0) << check.err;

    GameRun level = game.Run({"--autoplay", "math", "--level", "4", "--headless", "--seed", "3", "--data-dir",
                              game.dataDir(), "--quiet"});
    EXPECT_EQ(level.exitCode, 0) << level.out;
    EXPECT_NE(level.out.find("Level 4 complete"), std::string::npos) << level.out;
}

TEST(MathScript, TheDemoRefusesWhatItCannotPlay) {
    GameRunner game;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--autoplay", "chess", "--headless"}, "'chess'"},
        {{"--autoplay", "math", "--level", "0", "--headless"}, "--level"},
        {{"--autoplay", "math", "--level", "11", "--headless"}, "--level"},
        {{"--level", "2", "--headless"}, "--autoplay"},
    };
    for (const Case& c : cases) {
        GameRun run = game.Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}
