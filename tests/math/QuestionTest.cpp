// The math quiz's questions: what is asked at each in-game level, how it is laid out, and what happens
// when a caller or the scene hands the generator something it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "math/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

using namespace Engine;
using Obrisk::MathGame::GameManager;

namespace {

const char* const kDivideSign = "\xC3\xB7"; // ÷
const char* const kSymbols[4] = {"+", "-", "x", kDivideSign};

bool ParseInt(std::string_view s, int& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && !s.empty();
}

// What the player sees, read back from the labels and markers (views into the labels: good until the
// next question).
struct Shown {
    std::array<std::string_view, 4> question; // first operand, operator, second operand, result
    std::array<bool, 4> marker{};
    std::array<std::string_view, 4> answer;
    std::array<int, 4> answerSize{};
};

// The scene arrangement the layout needs: four question labels, each beside a "Selected" marker under
// a common parent, and four answer labels.
struct QuestionScene {
    QuestionScene() {
        // The manager sits on a hidden panel so only the question side runs here, whatever the
        // panel does when it is shown.
        GameObject* panel = world.CreateGameObject("GamePanel");
        panel->SetActive(false);
        gm = panel->AddComponent<GameManager>();

        const char* names[4] = {"Number1", "Operator", "Number2", "Result"};
        for (int i = 0; i < 4; ++i) {
            GameObject* slot = world.CreateGameObject(std::string(names[i]) + "Slot");
            markers[i] = world.CreateGameObject("Selected", &slot->transform());
            labels[i] = world.CreateGameObject(names[i], &slot->transform())->AddComponent<Text>();
        }
        gm->questionNumber1 = labels[0];
        gm->questionOperator = labels[1];
        gm->questionNumber2 = labels[2];
        gm->questionResult = labels[3];
        for (int i = 0; i < 4; ++i) {
            answers[i] = world.CreateGameObject("Answer" + std::to_string(i))->AddComponent<Text>();
            answers[i]->fontSize = 55; // neither of the generator's sizes, so a size carried over shows
            gm->reponses.emplace_back(answers[i]);
        }
    }

    Shown Read() const {
        Shown s;
        for (int i = 0; i < 4; ++i) {
            s.question[i] = labels[i]->text;
            s.marker[i] = markers[i]->ActiveSelf();
            s.answer[i] = answers[i]->text;
            s.answerSize[i] = answers[i]->fontSize;
        }
        return s;
    }

    World world;
    GameManager* gm = nullptr;
    std::array<Text*, 4> labels{};
    std::array<GameObject*, 4> markers{};
    std::array<Text*, 4> answers{};
};

// Which position shows "?", or -1 when not exactly one does.
int HiddenOf(const Shown& s) {
    int hidden = -1;
    for (int i = 0; i < 4; ++i)
        if (s.question[i] == "?") {
            if (hidden != -1) return -1;
            hidden = i;
        }
    return hidden;
}

class QuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess();
        TestSupport::UseMemoryStore(store);
        scene = std::make_unique<QuestionScene>();
        gm = scene->gm;
    }
    void TearDown() override {
        scene.reset();
        TestSupport::ResetProcess();
    }

    Store store;
    std::unique_ptr<QuestionScene> scene;
    GameManager* gm = nullptr;
};

// ---------------------------------------------------------------- every question, levels 1..150

// Limits by band, inclusive, as the quiz's difficulty table gives them; the last row is the band the
// same draws give from level 149 on. Division's divisor runs from L/2 + 2 to L + 2 at every level.
struct Band {
    int first, last;
    int operators; // codes 0..operators-1 are asked
    int addLo, addHi;
    int mulLo, mulHi;
    int subBLo, subBHi;
    int subOffsetLo, subOffsetHi; // first operand minus second
    int quotLo, quotHi;
    int cap;
};
const Band kBands[] = {
    {1, 1, 2, 1, 4, 0, 0, 1, 4, 0, 4, 0, 0, 9},          {2, 2, 3, 1, 4, 2, 4, 1, 4, 0, 4, 0, 0, 9},
    {3, 3, 3, 1, 6, 2, 6, 1, 5, 0, 6, 0, 0, 50},         {4, 4, 4, 1, 6, 2, 6, 1, 5, 0, 6, 3, 3, 50},
    {5, 7, 4, 1, 6, 2, 6, 1, 5, 0, 6, 3, 3, 99},         {8, 20, 4, 2, 8, 2, 8, 2, 6, 1, 8, 4, 5, 99},
    {21, 54, 4, 2, 10, 2, 10, 2, 7, 1, 10, 5, 7, 99},    {55, 148, 4, 3, 12, 3, 12, 3, 8, 2, 12, 6, 9, 99},
    {149, 150, 4, 3, 14, 3, 14, 3, 9, 2, 14, 7, 11, 99},
};

// Extremes seen over a band, to show the draws reach both ends of each range (an off-by-one in a draw
// narrows a range without breaking any rule).
struct Seen {
    int lo = INT_MAX, hi = INT_MIN;
    void Add(int v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

// Keeps the first broken rule per level with the question that broke it; checking with gtest macros
// question by question would cost more than generating.
struct Faults {
    int count = 0;
    std::string first;
    void Check(bool ok, const char* rule, const GameManager& gm, const Shown& s) {
        if (ok) [[likely]]
            return;
        Fail(rule, gm, s);
    }
    [[gnu::noinline]] void Fail(const char* rule, const GameManager& gm, const Shown& s) {
        if (++count > 1) return;
        std::ostringstream o;
        o << rule << " | stored " << gm._number1 << " op" << gm._operateur << " " << gm._number2 << " = "
          << gm._result << " GOODANSWER " << gm.GOODANSWER << " | shown";
        for (auto& q : s.question)
            o << " [" << q << "]";
        o << " markers";
        for (bool m : s.marker)
            o << " " << m;
        o << " | answers";
        for (int i = 0; i < 4; ++i)
            o << " [" << s.answer[i] << "@" << s.answerSize[i] << "]";
        first = o.str();
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int kQuestionsPerLevel = 20000; // the sanitizer build only needs to see every path run
#else
constexpr int kQuestionsPerLevel = 200000;
#endif

TEST_F(QuestionTest, EveryQuestionOfLevelsOneToHundredFiftyObeysTheRulesAndTheLayout) {
    Random::Seed(20240611);
    int prevA = 0, prevB = 0, prevO = 0, prevR = 0; // nothing asked yet: the stored question is all 0
    std::array<int, 4> prevSize{55, 55, 55, 55};

    for (const Band& band : kBands) {
        Seen add, mul, subB, subOffset, quot;
        for (int L = band.first; L <= band.last; ++L) {
            SCOPED_TRACE(::testing::Message() << "in-game level " << L);
            gm->level = L;
            Faults f;
            unsigned operatorsSeen = 0, hiddenSeen = 0;
            int answerTopSeen = 0; // a wrong answer at 2G + 2, the top of its draw
            Seen divisor;

            for (int n = 0; n < kQuestionsPerLevel; ++n) {
                gm->ChooseOperator();
                const Shown s = scene->Read();
                const int a = gm->_number1, b = gm->_number2, o = gm->_operateur, r = gm->_result;

                // the question itself
                f.Check(o >= 0 && o < band.operators, "operator outside the level's set", *gm, s);
                if (o < 0 || o > 3) continue;
                operatorsSeen |= 1u << o;
                const int expected = o == 0 ? a + b : o == 1 ? a - b : o == 2 ? a * b : (b ? a / b : 0);
                f.Check(r == expected, "stored result is not the operation's", *gm, s);
                f.Check(o == 0 || o == 2 ? a + b != a * b : a / b != a - b, "(a) reads the same both ways",
                        *gm, s);
                f.Check(!(a == prevA && b == prevB && o == prevO && r == prevR), "(b) last question again",
                        *gm, s);
                f.Check(r >= 1, "(c) result below 1", *gm, s);
                if (o == 3) f.Check(a % b == 0 && r >= 2, "(d) division not whole or quotient 1", *gm, s);
                if (o == 2) f.Check(a >= 2 && b >= 2 && r >= 2, "(d) multiplication by 1", *gm, s);
                f.Check(a >= 1 && b >= 1 && r <= band.cap, "(e) result above the band's cap", *gm, s);
                switch (o) {
                case 0:
                    f.Check(a >= band.addLo && a <= band.addHi && b >= band.addLo && b <= band.addHi,
                            "+ operand out of range", *gm, s);
                    add.Add(a);
                    add.Add(b);
                    break;
                case 1:
                    f.Check(b >= band.subBLo && b <= band.subBHi, "- second operand out of range", *gm, s);
                    f.Check(a - b >= band.subOffsetLo && a - b <= band.subOffsetHi,
                            "- first operand out of range", *gm, s);
                    subB.Add(b);
                    subOffset.Add(a - b);
                    break;
                case 2:
                    f.Check(a >= band.mulLo && a <= band.mulHi && b >= band.mulLo && b <= band.mulHi,
                            "x operand out of range", *gm, s);
                    mul.Add(a);
                    mul.Add(b);
                    break;
                case 3:
                    f.Check(r >= band.quotLo && r <= band.quotHi, "quotient out of range", *gm, s);
                    f.Check(b >= L / 2 + 2 && b <= L + 2, "divisor out of range", *gm, s);
                    quot.Add(r);
                    divisor.Add(b);
                    break;
                }

                // the layout
                const int h = HiddenOf(s);
                f.Check(h >= 0, "not exactly one \"?\"", *gm, s);
                if (h < 0) continue;
                hiddenSeen |= 1u << h;
                const std::array<int, 4> full{a, o, b, r};
                for (int i = 0; i < 4; ++i) {
                    int shownValue = 0;
                    const bool right = i == 1 ? s.question[1] == kSymbols[o]
                                              : ParseInt(s.question[i], shownValue) && shownValue == full[i];
                    f.Check(i == h || right, "a shown position is wrong", *gm, s);
                    f.Check(s.marker[i] == (i == h), "marker does not match the hidden position", *gm, s);
                }
                const int hiddenValue = h == 0 ? a : h == 1 ? o : h == 2 ? b : r;
                f.Check(gm->GOODANSWER == hiddenValue, "GOODANSWER is not the hidden value", *gm, s);

                // the answer labels
                if (h == 1) {
                    for (int i = 0; i < 4; ++i)
                        f.Check(s.answer[i] == kSymbols[i], "operator answers wrong", *gm, s);
                    f.Check(s.answerSize[0] == 130 && s.answerSize[1] == 130, "+ and - not at 130", *gm, s);
                    f.Check(s.answerSize[2] == prevSize[2] && s.answerSize[3] == prevSize[3],
                            "x and \xC3\xB7 did not keep their size", *gm, s);
                } else {
                    const int G = gm->GOODANSWER;
                    std::array<int, 4> v{};
                    bool numbers = true;
                    for (int i = 0; i < 4; ++i)
                        numbers = ParseInt(s.answer[i], v[i]) && numbers;
                    f.Check(numbers, "an answer label is not a number", *gm, s);
                    if (!numbers) continue;
                    f.Check(v[0] < v[1] && v[1] < v[2] && v[2] < v[3], "answers not distinct and ascending",
                            *gm, s);
                    f.Check(v[0] >= 1 && v[3] <= 2 * G + 2, "an answer outside 1..2G+2", *gm, s);
                    answerTopSeen += v[3] == 2 * G + 2;
                    const int rank =
                        static_cast<int>(std::count_if(v.begin(), v.end(), [&](int x) { return x < G; }));
                    f.Check(rank < 4 && v[rank] == G, "right answer missing from its rank", *gm, s);
                    for (int i = 0; i < 4; ++i)
                        f.Check(s.answerSize[i] == 90, "number answer not at 90", *gm, s);
                }
                prevA = a;
                prevB = b;
                prevO = o;
                prevR = r;
                prevSize = s.answerSize;
            }

            EXPECT_EQ(f.count, 0) << f.first;
            EXPECT_EQ(operatorsSeen, (1u << band.operators) - 1) << "operators asked at this level";
            EXPECT_EQ(hiddenSeen, 0xFu) << "hidden positions used";
            EXPECT_GT(answerTopSeen, 0);
            if (band.quotHi > 0) {
                EXPECT_EQ(divisor.lo, L / 2 + 2);
                EXPECT_EQ(divisor.hi, L + 2);
            }
        }

        SCOPED_TRACE(::testing::Message() << "levels " << band.first << ".." << band.last);
        EXPECT_EQ(add.lo, band.addLo);
        EXPECT_EQ(add.hi, band.addHi);
        EXPECT_EQ(subB.lo, band.subBLo);
        EXPECT_EQ(subB.hi, band.subBHi);
        EXPECT_EQ(subOffset.hi, band.subOffsetHi); // the low end is cut by rules (a) and (c)
        if (band.mulHi > 0) {
            EXPECT_EQ(mul.lo, band.mulLo);
            EXPECT_EQ(mul.hi, band.mulHi);
        }
        if (band.quotHi > 0) {
            EXPECT_EQ(quot.lo, band.quotLo);
            EXPECT_EQ(quot.hi, band.quotHi);
        }
    }
}

// ---------------------------------------------------------------- results and symbols

TEST_F(QuestionTest, ResultsAndSymbolsByOperatorCode) {
    struct Case {
        int n1, n2, oper, result;
        const char* symbol;
    };
    const Case cases[] = {
        {7, 3, 0, 10, "+"},
        {7, 3, 1, 4, "-"},
        {3, 7, 1, -4, "-"},
        {7, 3, 2, 21, "x"},
        {7, 2, 3, 3, kDivideSign},   // truncated
        {-7, 2, 3, -3, kDivideSign}, // toward zero, not down to -4
        {7, -2, 3, -3, kDivideSign},
        {-7, -2, 3, 3, kDivideSign},
        {1, 7, 3, 0, kDivideSign},
        {7, 3, 4, 0, ""},
        {7, 3, -1, 0, ""},
        {7, 3, INT_MAX, 0, ""},
        // No caller input may trap or overflow: these wrap the way 32-bit arithmetic does.
        {INT_MIN, -1, 3, INT_MIN, kDivideSign},
        {INT_MAX, 1, 0, INT_MIN, "+"},
        {INT_MIN, 1, 1, INT_MAX, "-"},
        {65536, 65536, 2, 0, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n1 << " op" << c.oper << " " << c.n2);
        EXPECT_EQ(gm->GetResult(c.n1, c.n2, c.oper), c.result);
        EXPECT_EQ(gm->GetOperator(c.oper), c.symbol);
    }
}

TEST_F(QuestionTest, DivisionByZeroComputesToZeroWithOneLine) {
    ScopedLogCapture cap;
    EXPECT_EQ(gm->GetResult(5, 0, 3), 0);
    EXPECT_EQ(cap->Count("division by zero"), 1u);
    // Other operators with a zero operand are ordinary arithmetic and say nothing.
    EXPECT_EQ(gm->GetResult(5, 0, 1), 5);
    EXPECT_EQ(cap->Count("division by zero"), 1u);
}

// ---------------------------------------------------------------- answer label sizes

TEST_F(QuestionTest, OperatorQuestionLeavesTimesAndDivideAtTheNumberSize) {
    auto& answers = scene->answers;
    auto operatorHidden = [&] { return scene->labels[1]->text == "?"; };
    Random::Seed(7);
    gm->level = 10;
    // A number question, then the next operator question, then the next number question.
    do
        gm->ChooseOperator();
    while (operatorHidden());
    for (Text* t : answers)
        EXPECT_EQ(t->fontSize, 90);
    do
        gm->ChooseOperator();
    while (!operatorHidden());
    EXPECT_EQ(answers[0]->fontSize, 130);
    EXPECT_EQ(answers[1]->fontSize, 130);
    EXPECT_EQ(answers[2]->fontSize, 90);
    EXPECT_EQ(answers[3]->fontSize, 90);
    EXPECT_EQ(answers[2]->text, "x");
    EXPECT_EQ(answers[3]->text, kDivideSign);
    do
        gm->ChooseOperator();
    while (operatorHidden());
    for (Text* t : answers)
        EXPECT_EQ(t->fontSize, 90);
}

// ---------------------------------------------------------------- what play never asks for

// Each of these must end, say once what was wrong, and still leave a sound question on screen.
TEST_F(QuestionTest, UnreachableLevelsAndOperatorsStillGiveAValidQuestion) {
    struct Case {
        const char* what;
        int level, operateur;
        const char* logged; // empty: nothing to say
        int cap;            // the result cap that must hold
        bool plainSum;      // the loop ran out and 1 + 2 (or 2 + 1) stands in
    };
    const Case cases[] = {
        {"operator code above 3", 10, 7, "operator code 7 is not one of 0..3; asking an addition", 99, false},
        {"negative operator code", 10, -1, "operator code -1 is not one of 0..3", 99, false},
        {"level 0", 0, 1, "in-game level 0 is below 1; asking a level-1 question", 9, false},
        {"negative level", -5, 3, "in-game level -5 is below 1", 9, false},
        {"products above 99 at every draw", 100000000, 2, "no acceptable question for operator x", 99, true},
        {"divisions past the int range", INT_MAX, 3, "no acceptable question for operator \xC3\xB7", 99,
         true},
        {"sums at the int limit", INT_MAX, 0, "", 99, false},
        {"division at level 1", 1, 3, "", 9, false},
    };
    Random::Seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->level = c.level;
        ScopedLogCapture cap;
        gm->CreateQuestion(c.operateur);
        EXPECT_EQ(cap->Lines().size(), *c.logged ? 1u : 0u);
        if (*c.logged) {
            EXPECT_TRUE(cap->Contains(c.logged));
        }
        const int a = gm->_number1, b = gm->_number2, o = gm->_operateur, r = gm->_result;
        ASSERT_GE(o, 0);
        ASSERT_LE(o, 3);
        EXPECT_EQ(r, gm->GetResult(a, b, o));
        EXPECT_GE(r, 1);
        EXPECT_LE(r, c.cap);
        if (c.plainSum) {
            EXPECT_EQ(o, 0);
            EXPECT_EQ(r, 3);
        }
        EXPECT_GE(HiddenOf(scene->Read()), 0) << "the question was laid out";
    }
}

// Level 1 has exactly one division, 6 / 3: asked for another straight after it, the loop runs out and a
// plain sum stands in, turned round when that sum was itself the last question.
TEST_F(QuestionTest, ExhaustedLoopFallsBackToAPlainSumThatIsNotTheLastQuestion) {
    auto question = [&] { return std::array{gm->_number1, gm->_operateur, gm->_number2, gm->_result}; };
    Random::Seed(3);
    gm->level = 1;
    gm->CreateQuestion(3);
    ASSERT_EQ(question(), (std::array{6, 3, 3, 2}));

    ScopedLogCapture cap;
    gm->CreateQuestion(3);
    EXPECT_EQ(cap->Count("no acceptable question for operator \xC3\xB7 at in-game level 1 after 10000 draws; "
                         "asking 1 + 2"),
              1u);
    EXPECT_EQ(question(), (std::array{1, 0, 2, 3}));

    gm->level = 100000000; // no product of this band is at most 99
    gm->CreateQuestion(2);
    EXPECT_TRUE(cap->Contains("asking 2 + 1"));
    EXPECT_EQ(question(), (std::array{2, 0, 1, 3}));
    EXPECT_EQ(cap->Lines().size(), 2u);
}

// A caller laying out a value below 1 would leave the wrong-answer draw with too few numbers to pick.
TEST_F(QuestionTest, HiddenValueBelowOneShowsItWithTheNextThree) {
    Random::Seed(5);
    int numberQuestions = 0;
    for (int i = 0; i < 40; ++i) {
        ScopedLogCapture cap;
        gm->SetText(0, 0, 1, 0);
        if (scene->labels[1]->text == "?") {
            EXPECT_EQ(cap->Lines().size(), 0u);
            continue;
        }
        ++numberQuestions;
        EXPECT_EQ(gm->GOODANSWER, 0);
        EXPECT_EQ(cap->Count("answer 0 is below 1"), 1u);
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(scene->answers[slot]->text, std::to_string(slot));
    }
    EXPECT_GT(numberQuestions, 0);
}

// ---------------------------------------------------------------- scene content faults

TEST_F(QuestionTest, MissingSceneContentIsOneLineAndTheRestStillShows) {
    struct Case {
        const char* what;
        std::function<void(QuestionScene&)> spoil;
        const char* logged;
        int labelGone; // question label that is no longer there, or -1
    };
    const Case cases[] = {
        {"marker removed", [](QuestionScene& q) { q.world.DestroyImmediate(q.markers[2]); },
         "no \"Selected\" marker beside questionNumber2", -1},
        {"label without a parent",
         [](QuestionScene& q) { q.labels[3]->gameObject()->transform().SetParent(nullptr); },
         "no \"Selected\" marker beside questionResult", -1},
        {"question label gone", [](QuestionScene& q) { q.world.DestroyImmediate(q.labels[1]->gameObject()); },
         "questionOperator is not set", 1},
        {"three answer labels", [](QuestionScene& q) { q.gm->reponses.pop_back(); }, "reponses[3] is not set",
         -1},
        {"answer label gone", [](QuestionScene& q) { q.world.DestroyImmediate(q.answers[0]->gameObject()); },
         "reponses[0] is not set", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.reset(); // a fresh scene per case
        scene = std::make_unique<QuestionScene>();
        c.spoil(*scene);
        scene->gm->level = 30;
        Random::Seed(9);
        for (int i = 0; i < 20; ++i) {
            ScopedLogCapture cap;
            ASSERT_NO_THROW(scene->gm->ChooseOperator());
            ASSERT_EQ(cap->Lines().size(), 1u);
            EXPECT_TRUE(cap->Contains(c.logged)) << cap->Lines()[0].text;
            EXPECT_TRUE(cap->Contains("Math question layout on 'GamePanel'"));
            // What is left of the scene still shows the question.
            for (int p = 0; p < 4; ++p) {
                if (p == c.labelGone) continue;
                EXPECT_FALSE(scene->labels[p]->text.empty());
            }
        }
    }
}

} // namespace
