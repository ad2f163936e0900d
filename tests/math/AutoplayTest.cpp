// The demo player's reading of the screen: the hidden value of a question as the label to press, and
// the text fields of the driver's answers.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"

using App::Autoplay;

TEST(AutoplayReading, TheHiddenValueOfEveryKindOfQuestion) {
    struct Case {
        const char *a, *op, *b, *r;
        const char* answer; // nullptr: the question does not read
    };
    const char* div = "\xC3\xB7";
    // Each row hides one of the four fields behind "?". In 12 ÷ ? = 3 the label to press is 4.
    // Where the operator is hidden, the numbers fit just one: 5 ? 2 = 10 can only be "x". A row is
    // refused when no whole number fits, as in 3 x ? = 10 or 12 ÷ ? = 0.
    const Case cases[] = {
        {"3", "+", "?", "7", "4"},     {"?", "+", "4", "7", "3"},      {"3", "+", "4", "?", "7"},
        {"9", "-", "?", "4", "5"},     {"?", "-", "4", "5", "9"},      {"9", "-", "4", "?", "5"},
        {"3", "x", "?", "12", "4"},    {"?", "x", "4", "12", "3"},     {"3", "x", "4", "?", "12"},
        {"12", div, "?", "3", "4"},    {"?", div, "4", "3", "12"},     {"12", div, "4", "?", "3"},
        {"5", "?", "2", "3", "-"},     {"5", "?", "2", "7", "+"},      {"5", "?", "2", "10", "x"},
        {"10", "?", "5", "2", div},    {"3", "x", "?", "10", nullptr}, // no whole answer
        {"?", "+", "?", "7", nullptr}, {"3", "+", "4", "7", nullptr},  // not exactly one "?"
        {"3", "%", "?", "7", nullptr}, {"", "+", "?", "7", nullptr},   {"12", div, "?", "0", nullptr},
    };
    for (const Case& c : cases) {
        std::string answer;
        const bool reads = Autoplay::Solve(c.a, c.op, c.b, c.r, answer);
        const std::string question = std::string(c.a) + " " + c.op + " " + c.b + " = " + c.r;
        // The answer is compared only for rows that have one, so nothing is required of the output
        // text after a refusal.
        EXPECT_EQ(reads, c.answer != nullptr) << question;
        if (c.answer) {
            EXPECT_EQ(answer, c.answer) << question;
        }
    }
}

TEST(AutoplayReading, TextFieldsAreUnescapedAndMissingOnesSaySo) {
    std::string v;
    EXPECT_TRUE(Autoplay::StringField(R"({"ok":true,"name":"x","text":"a \"b\" \\ c\n"})", "text", v));
    EXPECT_EQ(v, "a \"b\" \\ c\n");
    EXPECT_TRUE(Autoplay::StringField(R"({"text":"\u0007!"})", "text", v));
    EXPECT_EQ(v, "\a!");
    EXPECT_TRUE(Autoplay::StringField("{\"text\":\"\xC3\xB7\"}", "text", v));
    EXPECT_EQ(v, "\xC3\xB7");
    EXPECT_FALSE(Autoplay::StringField(R"({"name":"x"})", "text", v));
    EXPECT_FALSE(Autoplay::StringField(R"({"text":"never closed)", "text", v));
    EXPECT_FALSE(Autoplay::StringField(R"({"text":12})", "text", v)) << "not a text";
}
