// Numbers in commands are read exactly and bounded; numbers and texts in answers are exact and valid JSON.
#include <cmath>
#include <limits>

#include "JsonCheck.h"
#include "app/DriverArgs.h"
#include "tests/support/DriverFixture.h"

namespace {

using DriverArguments = DriverFixture;

// Each command must be refused by its answer and leave no trace in the game. Several values sit
// just past a limit: 10000001 frames, 86401 seconds. 4294967297 is 2^32 + 1, so a reader that cut
// it to 32 bits would run one frame instead of failing, and 1e-400 is too small for a double and
// would quietly become 0.
TEST_F(DriverArguments, OutOfRangeOrMalformedNumbersAreErrorsThatRunNothing) {
    const char* commands[] = {
        "frames 3000000000", "frames 4294967297",
        "frames 10000001",   "frames -1",
        "frames 1.5",        "frames 1e3",
        "frames 0x10",       "frames +5",
        "frames \"\"",       "frames \" 5\"",
        "hold Space 4e7",    "hold Space -1",
        "hold Space nan",    "wait 1e300",
        "wait inf",          "wait -0.5",
        "wait 86401",        "dt 0",
        "dt 1e-300",         "dt 2",
        "dt -0.1",           "tap -1 5",
        "tap 5 1e9",         "tap 5 nan",
        "look 1e30 0",       "look 0 -20000",
        "wait 1e-400",       "wait 0x1p4",
    };
    for (const char* c : commands) {
        // Taken anew for each command, so a mismatch is blamed on the command that caused it and
        // not on an earlier one.
        std::string before = Answer("state");
        std::string answer = Answer(c);
        // rfind with position 0 can match only at the start, so this checks the error prefix and
        // leaves the wording open.
        EXPECT_EQ(answer.rfind(R"({"ok":false,"error":")", 0), 0u) << c << " -> " << answer;
        EXPECT_EQ(Answer("state"), before) << c << " ran frames or changed the clock";
    }
}

// The accepted side of the limits. 007 is read as decimal, so leading zeros are no error.
TEST_F(DriverArguments, NumbersAtTheBoundsAreTaken) {
    for (const char* c : {"frames 0", "dt 1", "dt 0.000001", "dt 0.016666666666666666", "tap 0 16384",
                          "look -16384 16384", "wait 0", "hold Space 0", "frames 007"})
        EXPECT_EQ(Answer(c).rfind(R"({"ok":true)", 0), 0u) << c;
}

// A tiny frame time followed by a long wait must answer rather than run for ever.
TEST_F(DriverArguments, AWaitThatNeedsTooManyFramesIsRefusedAndAShortOneRuns) {
    // At a frame time of 0.000001 s, 86400 s would need 86400000000 frames and 20 s would need
    // 20000000, both over the limit of 10000000. The last wait, 0.001 s, needs about 1000 frames.
    auto lines = Drive("dt 0.000001\nwait 86400\nhold Space 20\nwait 0.001\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(
        lines[1],
        R"({"ok":false,"error":"wait: 86400 s at a frame time of 1e-06 s takes more than 10000000 frames"})");
    EXPECT_EQ(lines[2].rfind(R"({"ok":false,"error":"hold: 20 s)", 0), 0u) << lines[2];
    // The text stops after 100, so 1000 matches and so does a count a few frames above it.
    EXPECT_EQ(lines[3].rfind(R"({"ok":true,"frame":100)", 0), 0u) << lines[3];
}

// The world clamps a frame's real time to its maximum, so a long frame time still takes several frames.
TEST_F(DriverArguments, WaitCountsTheClampedFrameTime) {
    auto lines = Drive("state\ndt 1\nwait 1\nstate\n");
    ASSERT_EQ(lines.size(), 4u);
    // 8 is the length of the text "frame": with its quotes and colon; stoll then stops at the
    // first character that is no digit.
    auto frame = [](const std::string& s) { return std::stoll(s.substr(s.find("\"frame\":") + 8)); };
    double maxDelta = app_->world().time().maximumDeltaTime;
    // Taking off 1e-9 keeps a quotient that lands a hair above a whole number from being rounded
    // up to one frame more. With a maximum of 0.1 s, a wait of 1 s takes 10 frames.
    EXPECT_EQ(frame(lines[3]) - frame(lines[0]), static_cast<long long>(std::ceil(1 / maxDelta - 1e-9)));
}

TEST_F(DriverArguments, IntegersBeyondTheStoreAreRefusedNotWrapped) {
    // 3000000000 is above 2147483647, the largest 32-bit signed integer, and would wrap to
    // -1294967296. The check for absent proves that the refused value was not stored in any form,
    // and the last pair proves that the lowest 32-bit integer still is.
    auto lines = Drive("set-pref big 3000000000\nexpect-pref big absent\nset-pref big 12345678\nprefs\n"
                       "set-pref low -2147483648\nexpect-pref low -2147483648\n");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind(R"({"ok":false,"error":"set-pref: the integer 3000000000)", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], R"({"ok":true})");
    EXPECT_EQ(lines[3], R"({"ok":true,"prefs":{"big":12345678}})");
    EXPECT_EQ(lines[5], R"({"ok":true})");
}

TEST(DriverJson, NumbersPrintExactly) {
    struct Case {
        std::string printed, expected;
    };
    // The argument's type matters: 0.1f must print as 0.1, not as the longer digits it has once
    // widened to a double, and the largest uint64_t would be rounded if it passed through a
    // double. JSON has no NaN or infinity, so those become null.
    const Case cases[] = {
        {App::JsonNumber(12345678.0), "12345678"},
        {App::JsonNumber(uint64_t{12345678}), "12345678"},
        {App::JsonNumber(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {App::JsonNumber(int64_t{-2147483648LL}), "-2147483648"},
        {App::JsonNumber(0.1f), "0.1"},
        {App::JsonNumber(0.1), "0.1"},
        {App::JsonNumber(1.0 / 3), "0.3333333333333333"},
        {App::JsonNumber(1e-7), "1e-07"},
        {App::JsonNumber(-0.0), "0"},
        {App::JsonNumber(std::nan("")), "null"},
        {App::JsonNumber(-INFINITY), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.printed, c.expected);
        EXPECT_TRUE(DriverTest::IsValidJson(c.printed)) << c.printed;
    }
    // Shortest, yet it reads back to the same value.
    EXPECT_EQ(std::stod(App::JsonNumber(0.016666666666666666)), 0.016666666666666666);
    // Read back as a float, because the shortest digits for a float need not name the same double.
    EXPECT_EQ(std::stof(App::JsonNumber(1.1f)), 1.1f);
}

TEST(DriverJson, BrokenUtf8AndControlCharactersStayValidJson) {
    // The cases include a stray byte, sequences cut after one and two bytes, and an encoded
    // surrogate, which UTF-8 forbids. The literal is split after \xff because a hex escape would
    // swallow the following b as another digit. The explicit length 5 keeps the text after the
    // NUL.
    const std::string texts[] = {"a\xff"
                                 "b",
                                 "\xc3",
                                 "\xe2\x82",
                                 "ok \xc3\xa9",
                                 std::string("nul\0x", 5),
                                 "\x7f\x1b[0m",
                                 "\xed\xa0\x80 surrogate",
                                 "\"quoted\" \\"};
    for (const std::string& t : texts)
        EXPECT_TRUE(DriverTest::IsValidJson(App::JsonString(t))) << App::JsonString(t);
    // The one bad byte comes out as U+FFFD, the replacement character, whose UTF-8 bytes are ef bf
    // bd.
    EXPECT_EQ(App::JsonString("a\xff"
                              "b"),
              "\"a\xef\xbf\xbd"
              "b\"");
    EXPECT_EQ(App::JsonString("caf\xc3\xa9"), "\"caf\xc3\xa9\""); // good UTF-8 is kept as it is
}

TEST_F(DriverArguments, AStoredTextWithBrokenUtf8AnswersValidJson) {
    // The bad bytes go in through a command, rest in the store and come out through prefs. Only
    // the form of the three answers is checked, not whether expect-log succeeds.
    auto lines = Drive("set-pref name \"\xff\xfe Sam\"\nprefs\nexpect-log \"\xc3\"\n");
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& l : lines)
        EXPECT_TRUE(DriverTest::IsValidJson(l)) << l;
}

} // namespace
