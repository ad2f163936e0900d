// The result screens' presentations, on a small screen built here, with game time frozen as the
// level-completed and level-failed handlers leave it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GameOverHandler.h"
#include "state/LevelCompleteHandler.h"
#include "tests/support/ProcessReset.h"

using Engine::GameObject;
using Engine::ScopedLogCapture;

namespace {

constexpr double kDt = 1.0 / 60; // a 0.05 s pop is three frames

// What one frame of the presentation looked like.
struct Sample {
    // Real time, because game time stands still while the time scale is 0.
    double realtime;
    std::string score, cash;
    float scoreScale, scoreRowScale, cashRowScale, panelScale;
    bool scoreRowShown, cashRowShown;
    float menuFill, restartFill, nextFill;
};

// Builds the level-complete screen as it is before its presentation: rows and texts inactive at
// scale zero, button images at fill 0. A test calls Present, which steps the world and returns one
// Sample per frame, and then judges the order and timing of the steps from indices into that
// trace.
class ResultPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        // With the time scale at 0, an animation that ran on game time would never advance, so a
        // presentation that finishes here must run on real time.
        world.SetTimeScale(0);
        panel = MakePanel();
    }

    // Each call adds another screen to the same world. Take and Present read only the one that
    // `panel` points to, so a caller who wants the new screen sampled must assign the result.
    LevelCompleteHandler* MakePanel() {
        GameObject* screen = world.CreateGameObject("LevelCompleteScreen");
        auto* h = screen->AddComponent<LevelCompleteHandler>();
        // Sets both the zero scale and the inactive flag because the samples watch them apart:
        // ActiveSelf tells when a row arrives, the scale how far it has grown.
        auto hidden = [&](const std::string& name, GameObject* parent) {
            GameObject* go = world.CreateGameObject(name, &parent->transform());
            go->transform().localScale = Engine::Vector3::Zero();
            go->SetActive(false);
            return go;
        };
        // Unlike its rows, this parent stays active and is only scaled to nothing. An inactive
        // parent would keep the rows from being active in the hierarchy whatever their own flags
        // said.
        GameObject* stats = world.CreateGameObject("StatsPannel", &screen->transform());
        stats->transform().localScale = Engine::Vector3::Zero();
        h->StatsPannel = stats;
        h->Score = hidden("Score", stats);
        h->Cash = hidden("Cash", stats);
        h->ScoreText = hidden("ScoreText", stats)->AddComponent<Engine::Text>();
        h->CashText = hidden("CashText", stats)->AddComponent<Engine::Text>();
        // Goes over the addresses of the fields, so that each new button can be stored in its own
        // field at the end of the round.
        for (auto* field : {&h->MainMenuBtn, &h->RestartBtn, &h->NextLevelBtn}) {
            GameObject* b = world.CreateGameObject("Button", &screen->transform());
            b->AddComponent<Engine::Image>()->fillAmount = 0;
            *field = b;
        }
        return h;
    }

    static float Fill(const Engine::Ref<GameObject>& b) {
        return b->GetComponent<Engine::Image>()->fillAmount;
    }

    // Reads through every field without a check, so it needs a panel with all its pieces. The test
    // that destroys a text steps the world directly instead of calling Present.
    Sample Take() const {
        const LevelCompleteHandler& h = *panel;
        return {world.time().realtime,
                h.ScoreText->text,
                h.CashText->text,
                h.ScoreText->transform().localScale.x,
                h.Score->transform().localScale.x,
                h.Cash->transform().localScale.x,
                h.StatsPannel->transform().localScale.x,
                h.Score->ActiveSelf(),
                h.Cash->ActiveSelf(),
                Fill(h.MainMenuBtn),
                Fill(h.RestartBtn),
                Fill(h.NextLevelBtn)};
    }

    // Starts the presentation on these texts and samples every frame until the buttons are in.
    std::vector<Sample> Present(const std::string& score, const std::string& cash, Engine::LogCapture* cap) {
        // The texts are the input as well as the display: the presentation reads its two counts
        // from them and then writes the running numbers over them, so they must be set before the
        // start.
        panel->ScoreText->text = score;
        panel->CashText->text = cash;
        panel->StartScoreAppearance();
        // Sample 0 is taken before any frame has run, so trace[i] is the screen after i frames, or
        // i / 60 s. The tests' fixed indices rely on this.
        std::vector<Sample> trace{Take()};
        // Stops after 1200 frames, 20 s, so a stalled presentation ends in a failed check instead
        // of a hang. The capture must be a fresh one: an end line left from an earlier run would
        // stop the loop before its first frame.
        for (int i = 0; i < 60 * 20 && !cap->Contains("Buttons Appeared "); ++i) {
            world.Frame(kDt);
            trace.push_back(Take());
        }
        return trace;
    }

    // The distinct values a text went through, in order.
    static std::vector<std::string> Shown(const std::vector<Sample>& trace, std::string Sample::*text) {
        std::vector<std::string> out;
        // Only neighbouring repeats are dropped, so a value that comes back later is listed again.
        // That is why "12" can stand both first and last in a result.
        for (const Sample& s : trace)
            if (out.empty() || out.back() != s.*text) out.push_back(s.*text);
        return out;
    }
    // What Shown should return for a count: the start text, which stays until the first number
    // lands, then 1 up to the last number. Counting("3", 3) gives 3, 1, 2, 3; an upTo of 0 gives
    // the start text alone.
    static std::vector<std::string> Counting(const std::string& start, int upTo) {
        std::vector<std::string> out{start};
        for (int i = 1; i <= upTo; ++i)
            out.push_back(std::to_string(i));
        return out;
    }
    // The first sample index from `from` on at which `holds` is true, or -1.
    template <class F> static int FirstWhere(const std::vector<Sample>& trace, F holds, int from = 0) {
        // A `from` of -1, the answer of an earlier search that found nothing, converts to the
        // largest size_t. The loop then does not run and the result is -1 again.
        for (size_t i = static_cast<size_t>(from); i < trace.size(); ++i)
            if (holds(trace[i])) return static_cast<int>(i);
        return -1;
    }

    // Built anew for each test. `panel` is a plain pointer to a component in this world and must
    // not be used after it.
    Engine::World world;
    LevelCompleteHandler* panel = nullptr;
};

TEST_F(ResultPanelTest, CountsTheScoreThenTheCashThenFillsTheButtonsInOrderOnRealTime) {
    ScopedLogCapture cap;
    std::vector<Sample> trace = Present("12", "3", &*cap);
    ASSERT_TRUE(cap->Contains("Buttons Appeared ")) << "the presentation never finished";

    EXPECT_EQ(Shown(trace, &Sample::score), Counting("12", 12));
    EXPECT_EQ(Shown(trace, &Sample::cash), Counting("3", 3));
    EXPECT_EQ(world.time().time, 0) << "game time stayed frozen throughout";

    // One step after another, never overlapping.
    int scoreCounted = FirstWhere(trace, [](const Sample& s) { return s.score == "1"; });
    // The search starts at the first "1" because "12" is also the start text: from index 0 it
    // would find sample 0.
    int scoreDone = FirstWhere(
        trace, [](const Sample& s) { return s.score == "12"; }, scoreCounted);
    int cashShown = FirstWhere(trace, [](const Sample& s) { return s.cashRowShown; });
    int cashCounted = FirstWhere(trace, [](const Sample& s) { return s.cash == "1"; });
    int menuFilled = FirstWhere(trace, [](const Sample& s) { return s.menuFill == 1; });
    int restartStarted = FirstWhere(trace, [](const Sample& s) { return s.restartFill > 0; });
    int restartFilled = FirstWhere(trace, [](const Sample& s) { return s.restartFill == 1; });
    int nextStarted = FirstWhere(trace, [](const Sample& s) { return s.nextFill > 0; });
    int menuStarted = FirstWhere(trace, [](const Sample& s) { return s.menuFill > 0; });
    EXPECT_LT(scoreCounted, scoreDone);
    EXPECT_LE(scoreDone, cashShown); // the last pop's end shows 12 and brings the cash row
    EXPECT_LT(cashShown, cashCounted);
    EXPECT_LT(cashCounted, menuStarted);
    // Less-or-equal, since the frame that completes one fill may already start the next.
    EXPECT_LE(menuFilled, restartStarted);
    EXPECT_LE(restartFilled, nextStarted);
    EXPECT_EQ(trace.back().nextFill, 1);

    // The timeline: panel 0.25 s beside the 0.3 s wait, row 0.3 s, twelve pops of 0.05 s...
    EXPECT_EQ(FirstWhere(trace, [](const Sample& s) { return s.panelScale == 1; }), 15);
    // 0.3 s is 18 frames at 60 a second, so sample 17 is the last one without the row and sample
    // 18 the first with it.
    EXPECT_FALSE(trace[17].scoreRowShown);
    EXPECT_TRUE(trace[18].scoreRowShown);
    const double total = trace.back().realtime - trace.front().realtime;
    // Adds up to 2.4 s, or 144 frames: the wait, the score row, twelve pops, the cash row, three
    // pops, and the last three terms for what follows the counts.
    const double planned = 0.3 + 0.3 + 12 * 0.05 + 0.3 + 3 * 0.05 + 0.2 + 0.25 + 0.3;
    // The small tolerance absorbs rounding from adding up many steps of 1/60. The upper bound
    // below allows 24 extra frames, 0.4 s, so the whole may take up to 2.8 s.
    EXPECT_GE(total, planned - 1e-9);
    EXPECT_LE(total, planned + 24 * kDt) << "at most a frame between two links of the chain";

    // Every number pops: each of the twelve starts again from the first pop's starting scale.
    int dips = 0;
    // A dip is a sample below 0.5 straight after one at or above it. Counting ends once the cash
    // row shows, so only the score's pops are counted. The loop starts at 1 because each sample is
    // compared with the one before.
    for (size_t i = 1; i < trace.size(); ++i)
        if (trace[i].scoreRowShown && trace[i].cashRowShown == false && trace[i].scoreScale < 0.5f &&
            trace[i - 1].scoreScale >= 0.5f)
            ++dips;
    EXPECT_EQ(dips, 11) << "twelve pops: the first grows from 0, eleven more drop back and grow";

    for (const char* line : {"LEVEL COMPLETE SCRIPT ENTRY ", "Temp Coins are 12", "Temp Cash are 3",
                             "Times Loop Begun....... 12", "Times Loop Begun....... 3"})
        EXPECT_EQ(cap->Count(line), 1u) << line;
    EXPECT_EQ(cap->Count("Score Appear"), 2u);
    EXPECT_EQ(cap->Count("Buttons Appeared "), 1u);
    EXPECT_EQ(panel->TempVal, 0);
}

TEST_F(ResultPanelTest, AZeroScorePopsOnceAndShowsZeroThenTheCashFollows) {
    ScopedLogCapture cap;
    std::vector<Sample> trace = Present("0", "2", &*cap);
    ASSERT_TRUE(cap->Contains("Buttons Appeared "));
    // The start text and the only number shown are both "0", so the trace holds a single distinct
    // value, where a count of 2 gives three: 2, 1, 2.
    EXPECT_EQ(Shown(trace, &Sample::score), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Shown(trace, &Sample::cash), Counting("2", 2));
    EXPECT_TRUE(cap->Contains("Times Loop Begun....... 0"));
    // The score's single pop is three frames: the first moves it, the third ends it and brings the cash row.
    int popping = FirstWhere(trace, [](const Sample& s) { return s.scoreScale > 0; });
    int cash = FirstWhere(trace, [](const Sample& s) { return s.cashRowShown; });
    EXPECT_EQ(cash - popping, 2);
}

TEST_F(ResultPanelTest, ResetThenStartAgainGrowsTheRowsFromNothingAndKeepsTheFills) {
    {
        ScopedLogCapture cap;
        Present("2", "1", &*cap);
    }
    panel->ResetPositions();
    // The scales are checked a frame after the reset, so anything left over from the first run
    // that still wrote to them would show.
    world.Frame(kDt);
    EXPECT_EQ(panel->tempScore, 0);
    EXPECT_EQ(panel->tempCash, 0);
    for (GameObject* go : {panel->Score.Get(), panel->Cash.Get(), panel->ScoreText->gameObject(),
                           panel->CashText->gameObject(), panel->StatsPannel.Get()})
        EXPECT_EQ(go->transform().localScale.x, 0) << go->name;

    ScopedLogCapture cap;
    std::vector<Sample> trace = Present("3", "1", &*cap);
    ASSERT_TRUE(cap->Contains("Buttons Appeared "));
    EXPECT_EQ(trace.front().scoreRowScale, 0);
    EXPECT_EQ(trace.front().panelScale, 0);
    EXPECT_EQ(Shown(trace, &Sample::score), Counting("3", 3));
    // ResetPositions leaves the fills alone: the buttons are still full from the first run, so
    // they read 1 from sample 0 on, and only the log line marks the end of the second run.
    for (const Sample& s : trace) {
        EXPECT_EQ(s.menuFill, 1);
        EXPECT_EQ(s.nextFill, 1);
    }
    // Still at nothing while the first wait runs, then grown in again.
    EXPECT_EQ(trace[10].scoreRowScale, 0);
    EXPECT_EQ(trace.back().scoreRowScale, 1);
    EXPECT_EQ(trace.back().cashRowScale, 1);
}

TEST_F(ResultPanelTest, ATextThatIsNotACountStopsTheReadingButNotThePresentation) {
    struct Case {
        const char* score;
        const char* cash;
        int32_t tempScore; // what was read before the bad text
        const char* field;
    };
    // In all but the last case the score is the bad text, so reading stops there and the good cash
    // "3" is never taken. In the last case the score is read as 7 before the cash fails, which is
    // why tempScore keeps 7. 99999999999 is all digits but does not fit an int32_t.
    const Case cases[] = {
        {"abc", "3", 0, "ScoreText"},      {"12a", "3", 0, "ScoreText"},
        {"1.5", "3", 0, "ScoreText"},      {"", "3", 0, "ScoreText"},
        {"  ", "3", 0, "ScoreText"},       {"1 2", "3", 0, "ScoreText"},
        {"-3", "3", 0, "ScoreText"},       {"99999999999", "3", 0, "ScoreText"},
        {"\xD9\xA3", "3", 0, "ScoreText"}, // a digit, but not one of 0-9
        {"7", "three", 7, "CashText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("score '") + c.score + "', cash '" + c.cash + "'");
        // A new screen for each case, because one that has been presented keeps its shown rows and
        // filled buttons.
        panel = MakePanel();
        ScopedLogCapture cap;
        std::vector<Sample> trace = Present(c.score, c.cash, &*cap);
        EXPECT_EQ(panel->tempScore, c.tempScore);
        EXPECT_EQ(panel->tempCash, 0);
        // Neither total is logged unless both texts can be read: with score "7" and cash "three"
        // even the line for the coins stays out.
        EXPECT_FALSE(cap->Contains("Temp Coins are"));
        EXPECT_FALSE(cap->Contains("Temp Cash are"));
        EXPECT_TRUE(cap->Contains(std::string("'") + c.field + "' holds"));
        // The score sequence had already begun: the rows and buttons still come in.
        EXPECT_TRUE(cap->Contains("Buttons Appeared "));
        EXPECT_TRUE(trace.back().scoreRowShown);
    }
}

TEST(ResultPanelParse, ReadsWholeDecimalCountsOnly) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Blanks around the number are allowed, and so is one sign directly before the digits; "+ 4"
    // fails because of the gap. The value must lie in 0 to 2147483647, so "-0" passes as 0 while
    // "-1" fails.
    const Case cases[] = {
        {"12", true, 12},
        {" 12 ", true, 12},
        {"+7", true, 7},
        {"-0", true, 0},
        {"007", true, 7},
        {"\t5\n", true, 5},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-1", false, 0},
        {"+", false, 0},
        {"", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"+ 4", false, 0},
        {"4-", false, 0},
    };
    for (const Case& c : cases) {
        // No valid count is negative, so finding -99 afterwards proves that a failed parse leaves
        // the output untouched.
        int32_t out = -99;
        EXPECT_EQ(LevelCompleteHandler::ParseCount(c.text, out), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(out, c.ok ? c.value : -99) << "'" << c.text << "'";
    }
}

TEST_F(ResultPanelTest, MissingPiecesAreSkippedAndTheButtonsStillArrive) {
    LevelCompleteHandler* bare = world.CreateGameObject("Bare")->AddComponent<LevelCompleteHandler>();
    ScopedLogCapture cap;
    bare->StartScoreAppearance();
    // The reset also has to cope with unset fields, and it does not cancel the sequence just
    // started: the buttons' line still comes, once, within 120 frames (2 s).
    bare->ResetPositions();
    world.Frames(120, kDt);
    EXPECT_TRUE(cap->Contains("'StatsPannel' is not set"));
    EXPECT_TRUE(cap->Contains("'ScoreText' is not set"));
    EXPECT_TRUE(cap->Contains("'NextLevelBtn' is not set"));
    EXPECT_EQ(cap->Count("Buttons Appeared "), 1u);

    // Rows present, the numbers gone before their count: the buttons still fill in.
    panel->ScoreText->text = "4";
    panel->CashText->text = "1";
    panel->StartScoreAppearance();
    // Destroyed after the start but before the first frame, so the rows come in as usual and the
    // text is already gone when its count is due.
    world.DestroyImmediate(panel->ScoreText->gameObject());
    world.Frames(180, kDt);
    EXPECT_EQ(Fill(panel->NextLevelBtn), 1);
}

// ---------------------------------------------------------------------------------------------
// The level-failed screen

class FailedPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        world.SetTimeScale(0);
        GameObject* screen = world.CreateGameObject("LevelFailedScreen");
        handler = screen->AddComponent<GameOverHandler>();
        for (auto* field : {&handler->MainMenu, &handler->Restart}) {
            GameObject* b = world.CreateGameObject("Button", &screen->transform());
            // Starting from zero lets the tests tell a button that has not popped yet (0) from one
            // that has finished (1).
            b->transform().localScale = Engine::Vector3::Zero();
            *field = b;
        }
    }
    float MenuScale() const { return handler->MainMenu->transform().localScale.x; }
    float RestartScale() const { return handler->Restart->transform().localScale.x; }

    Engine::World world;
    GameOverHandler* handler = nullptr;
};

TEST_F(FailedPanelTest, OpenPopsTheMenuThenTheRestartWhileGameTimeIsFrozen) {
    ScopedLogCapture cap;
    handler->OnGOverPannelOpen();
    EXPECT_TRUE(cap->Contains("HELLOOO"));
    world.Frames(15, kDt); // 0.25 s
    EXPECT_EQ(MenuScale(), 1);
    EXPECT_EQ(RestartScale(), 0);
    world.Frames(16, kDt); // one frame for the chain, then 0.25 s
    EXPECT_EQ(RestartScale(), 1);
    EXPECT_EQ(world.time().time, 0);
}

TEST_F(FailedPanelTest, CloseShrinksBothAtOnce) {
    handler->OnGOverPannelOpen();
    // Opening takes 31 frames, so after 40 both buttons stand at full scale before the close
    // begins.
    world.Frames(40, kDt);
    handler->OnGOverPannelClose();
    world.Frame(kDt);
    world.Frame(kDt);
    // Both are already shrinking after two frames. If they closed one after the other, as they
    // open, the second would still be at 1.
    EXPECT_LT(MenuScale(), 1);
    EXPECT_LT(RestartScale(), 1);
    // Seven frames since the close, about 0.117 s, which leaves one frame to spare over the six
    // that 0.1 s needs.
    world.Frames(5, kDt); // 0.1 s in all
    EXPECT_EQ(MenuScale(), 0);
    EXPECT_EQ(RestartScale(), 0);
}

TEST_F(FailedPanelTest, WithoutTheMenuButtonTheRestartStillPopsIn) {
    world.DestroyImmediate(handler->MainMenu.Get());
    ScopedLogCapture cap;
    handler->OnGOverPannelOpen();
    // The restart button is full after 15 frames, not 31, so the missing menu button costs no time
    // in the chain.
    world.Frames(15, kDt);
    EXPECT_EQ(RestartScale(), 1);
    EXPECT_TRUE(cap->Contains("'MainMenu' is not set"));
}

} // namespace
