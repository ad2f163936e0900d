// The answer check: what a label reads as, what a right and a wrong answer change, and the two guards
// that keep one question from scoring twice and a finished game from scoring at all.
#include <gtest/gtest.h>

#include <string>

#include "MathSceneFixture.h"
#include "math/GameManager.h"
#include "math/StateAnimation.h"

using Obrisk::MathGame::GameManager;

TEST(AnswerLabel, ReadsOperatorsByCodeAndEverythingElseAsANumber) {
    struct Case {
        const char* label;
        bool reads;
        int answer;
    };
    const Case cases[] = {
        {"+", true, 0},    {"-", true, 1},
        {"x", true, 2},    {"\xC3\xB7", true, 3}, // ÷ is two bytes
        {"7", true, 7},    {"200", true, 200},
        {"-3", true, -3},  {" 12 ", true, 12},
        {"+5", true, 5},   {"", false, 0},
        {"abc", false, 0}, {"12a", false, 0},
        {"x2", false, 0},  {"99999999999", false, 0},
        {"--", false, 0},
    };
    for (const Case& c : cases) {
        int answer = -999;
        EXPECT_EQ(GameManager::ReadAnswer(c.label, answer), c.reads) << "'" << c.label << "'";
        if (c.reads) {
            EXPECT_EQ(answer, c.answer) << "'" << c.label << "'";
        }
    }
}

class AnswerCheck : public MathScene {};

TEST_F(AnswerCheck, ARightAnswerScoresRefillsTheBarAndAsksTheNextQuestionAfterTheSequence) {
    Open();
    StartGame();
    Frames(120); // two seconds of draining
    ASSERT_LT(Bar(), static_cast<float>(gm().timeTotalGame));
    const std::string before = Question();
    const int expected = gm().GOODANSWER;
    Played();

    AnswerRight();
    EXPECT_EQ(gm()._score, 1);
    EXPECT_EQ(TextOf("pointsText"), "1");
    // Full again, less the tick of the frame after the press.
    EXPECT_NEAR(Bar(), static_cast<float>(gm().timeTotalGame) - 0.02f, 1e-4);
    EXPECT_TRUE(Has(Played(), "GoodAnswer"));
    EXPECT_TRUE(Shown("goodAnswerMark"));
    EXPECT_EQ(Find("QUESTIONS_GO")->GetComponent<Obrisk::MathGame::StateAnimation>()->PlayingState(),
              "AnimQuestionChange");
    EXPECT_EQ(Find("BUTTONS_GO")->GetComponent<Obrisk::MathGame::StateAnimation>()->PlayingState(),
              "AnimButtonGame");
    // The old question stays up for the 0.21 s of the sequence: the press frame and 11 more end 0.2 s in.
    Frames(11);
    EXPECT_EQ(Question(), before);
    EXPECT_EQ(gm().GOODANSWER, expected);
    Frames(1);
    EXPECT_NE(Question(), before);
}

TEST_F(AnswerCheck, AWrongAnswerCostsAFifthOfTheBarAndChangesNothingElse) {
    Open();
    StartGame();
    const std::string question = Question();
    const int expected = gm().GOODANSWER;
    const float bar = Bar();
    Played();

    AnswerWrong();
    // timeTotalGame 12: an integer fifth is 2, and the frame after the press ticks once more.
    EXPECT_NEAR(Bar(), bar - static_cast<float>(gm().timeTotalGame / 5) - 0.02f, 1e-4);
    EXPECT_EQ(gm()._score, 0);
    EXPECT_EQ(Question(), question);
    EXPECT_EQ(gm().GOODANSWER, expected);
    EXPECT_TRUE(Has(Played(), "WrongAnswer"));
    EXPECT_TRUE(Shown("wrongAnswerMark"));
    EXPECT_FALSE(Shown("goodAnswerMark"));
    Frames(40);
    EXPECT_EQ(Question(), question) << "the player may answer the same question again";
    AnswerRight();
    EXPECT_EQ(gm()._score, 1);
}

TEST_F(AnswerCheck, ASecondTapOnTheRightAnswerBeforeTheNextQuestionDoesNotScoreAgain) {
    Open();
    StartGame();
    const std::string right = ButtonLabelled(RightLabel(), true);
    Press(right);
    Press(right); // still the same question and label on screen
    Frames(5);
    Press(right);
    EXPECT_EQ(gm()._score, 1);
    EXPECT_EQ(TextOf("pointsText"), "1");
    Frames(10);
    AnswerRight(); // the next question does count
    EXPECT_EQ(gm()._score, 2);
}

TEST_F(AnswerCheck, TheInGameLevelRisesEveryFiveRightAnswersAndStartsAgainAtOne) {
    Open(10); // the highest target, so no level completes on the way
    StartGame();
    for (int n = 1; n <= 11; ++n) {
        AnswerRightAndWait();
        EXPECT_EQ(gm().level, 1 + n / 5) << n << " right answers";
        EXPECT_EQ(TextOf("levelText"), "Level " + std::to_string(1 + n / 5));
    }
    // Let the time run out, then play again.
    Frames(1200);
    ASSERT_FALSE(gm().IsRunning());
    Frames(kTransitionFrames);
    StartGame();
    EXPECT_EQ(gm().level, 1);
    EXPECT_EQ(TextOf("levelText"), "Level 1");
    EXPECT_EQ(TextOf("pointsText"), "0");
}

TEST_F(AnswerCheck, ReachingTheTargetCompletesTheLevelAndEveryFurtherRightAnswerAgain) {
    Open(1);
    StartGame();
    int completions = 0;
    ui->OnLevelCompleted.AddListener([&completions] { ++completions; });
    const int target = 10; // level 1's target in the content
    for (int n = 1; n < target; ++n)
        AnswerRightAndWait();
    EXPECT_EQ(completions, 0);
    Engine::ScopedLogCapture log;
    AnswerRight();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains("Level Completed"));
    EXPECT_TRUE(complete->ActiveSelf());
    EXPECT_EQ(world.time().timeScale, 0);

    // Frozen: the timer, the next question's wait and the flash stand still.
    const float bar = Bar();
    const std::string question = Question();
    Frames(120);
    EXPECT_EQ(Bar(), bar);
    EXPECT_EQ(Question(), question);

    world.SetTimeScale(1);
    Frames(13);
    AnswerRight();
    EXPECT_EQ(completions, 2);
}

TEST_F(AnswerCheck, AGameThatIsOverTakesNoAnswerWhileItsPanelShrinksAway) {
    Open(1);
    StartGame();
    int completions = 0;
    ui->OnLevelCompleted.AddListener([&completions] { ++completions; });
    for (int n = 1; n < 9; ++n)
        AnswerRightAndWait(); // one short of level 1's target
    // Drain until the last tick: the panel is still on screen for its 0.2 s out-transition.
    while (gm().IsRunning())
        Frames(1);
    ASSERT_TRUE(Shown("GAME"));
    const std::string label = RightLabel();
    const std::string right = ButtonLabelled(label, true);
    Engine::Button* b = Find(right)->GetComponent<Engine::Button>();
    EXPECT_TRUE(b->Press()); // reachable, but the game is over
    b->Press();
    EXPECT_EQ(gm()._score, 8);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(store.GetInt("LAST_SCORE"), 8);
}

TEST_F(AnswerCheck, AnUnreadableLabelIsLoggedAndIgnored) {
    Open();
    StartGame();
    Engine::ScopedLogCapture log;
    const float bar = Bar();
    gm().OnClicked("seven");
    EXPECT_TRUE(log->Contains("'seven' is neither a number nor an operator"));
    EXPECT_EQ(Bar(), bar);
    EXPECT_EQ(gm()._score, 0);
}

TEST_F(AnswerCheck, TheFlashFadesFromItsColourToTheRestingOneOverAThirdOfASecond) {
    Open();
    StartGame();
    Engine::Image* background = Find("BACKGROUND_BACK")->GetComponent<Engine::Image>();
    const Engine::Color rest = gm().NORMAL_COLOR;
    const Engine::Color fail = gm().FAIL_COLOR;
    ASSERT_EQ(background->color, rest);

    // Pressed between frames, so the first step of the flash uses the last frame's length.
    Find(ButtonLabelled(RightLabel(), false))->GetComponent<Engine::Button>()->Press();
    auto near = [](const Engine::Color& a, const Engine::Color& b) {
        return std::abs(a.r - b.r) < 1e-4 && std::abs(a.g - b.g) < 1e-4 && std::abs(a.b - b.b) < 1e-4;
    };
    const float t0 = static_cast<float>((0.3 - kDt) / 0.3);
    EXPECT_TRUE(near(background->color, Engine::Color::Lerp(rest, fail, t0)));
    Frames(9); // 0.15 s later: half way
    const float t = static_cast<float>((0.3 - 10 * kDt) / 0.3);
    EXPECT_TRUE(near(background->color, Engine::Color::Lerp(rest, fail, t)));
    Frames(8);
    EXPECT_TRUE(near(background->color, rest));
}
