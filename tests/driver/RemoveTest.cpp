// `remove NAME`: a content fault on purpose. What referred to the object says so once and the game
// goes on.
#include "tests/support/DriverFixture.h"

namespace {

using DriverRemove = DriverFixture;

size_t Count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

TEST_F(DriverRemove, AMissingLevelSelectionIsOneLogLineAndTheMenuGoesOn) {
    auto lines =
        Drive("log\nremove LevelSelection\nexpect LevelSelection active false\npress PlayButtonClick\n"
              "press MathQuizMode\nframes 120\nlog\nframes 120\nlog\nstate\n");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[1], R"({"ok":true,"name":"LevelSelection"})");
    EXPECT_EQ(lines[2], R"({"ok":true})");
    EXPECT_EQ(lines[4], R"({"ok":true,"name":"MathQuizMode"})");
    EXPECT_EQ(Count(lines[6], "'LevelSelection'"), 1u) << lines[6];
    EXPECT_EQ(lines[8], R"({"ok":true,"lines":[]})"); // said once, not every frame
    EXPECT_EQ(lines[9].rfind(R"({"ok":true,"scene":"MainMenu")", 0), 0u) << lines[9];
    EXPECT_NE(lines[9].find("\"frame\":24"), std::string::npos) << "the clock stopped: " << lines[9];
}

TEST_F(DriverRemove, NothingToRemoveIsAnError) {
    EXPECT_EQ(Answer("remove Nowhere/Nothing"),
              R"({"ok":false,"error":"remove: no object named 'Nowhere/Nothing'"})");
}

} // namespace
