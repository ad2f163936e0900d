// The command table is the one source of the parser, `help` and the command list.
#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/DriverFixture.h"

namespace {

using App::Driver;

// The usage text is the measure for the argument counts. "X Y" is two words with none optional, so
// both counts are 2; "[N]" is one optional word, so the minimum is 0 and the maximum 1.
TEST(DriverCommands, NamesAreUniqueAndArgumentCountsMatchTheUsage) {
    std::set<std::string_view> seen;
    for (const App::DriverCommand& c : Driver::Commands()) {
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(seen.insert(c.name).second) << c.name << " is in the table twice";
        EXPECT_NE(c.run, nullptr) << c.name;
        EXPECT_FALSE(c.help.empty()) << c.name;
        // Every placeholder is one argument; optional ones are bracketed.
        int words = 0, optional = 0;
        std::istringstream usage{std::string(c.arguments)};
        for (std::string word; usage >> word; ++words)
            optional += word.front() == '[';
        EXPECT_EQ(c.maxArgs, words) << c.name << " " << c.arguments;
        EXPECT_EQ(c.minArgs, words - optional) << c.name << " " << c.arguments;
    }
}

TEST(DriverCommands, WrongArgumentCountNamesTheCommandAndItsUsage) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // The cases cover the three wordings of the count: a fixed number, a range, and the singular
    // for one argument. Names are case sensitive, and an empty error means that the words are
    // valid.
    const Case cases[] = {
        {{"tap", "1"}, "command 'tap' takes 2 arguments, got 1 (tap X Y)"},
        {{"frames", "1", "2"}, "command 'frames' takes 0 to 1 arguments, got 2 (frames [N])"},
        {{"get"}, "command 'get' takes 1 argument, got 0 (get NAME)"},
        {{"fly"}, "unknown command 'fly'"},
        {{"Frames", "1"}, "unknown command 'Frames'"},
        {{"state"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Driver::Validate(c.words), c.error) << c.words[0];
}

// Line i is compared with table entry i, so the list must keep the table's order, and a help text
// with a line break in it would upset the count.
TEST(DriverCommands, TheCommandListHasEveryCommandOnItsOwnLine) {
    std::istringstream list(Driver::CommandList());
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);)
        lines.push_back(line);
    // An assertion that stops the test, since the loop below uses the line number as an index into
    // the table.
    ASSERT_EQ(lines.size(), Driver::Commands().size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const App::DriverCommand& c = Driver::Commands()[i];
        EXPECT_EQ(lines[i].rfind("  " + std::string(c.name), 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(std::string(c.help)), std::string::npos) << lines[i];
    }
}

// README's driver section is where a person looks; a command left out of it is a command nobody finds.
TEST(DriverCommands, ReadmeNamesEveryCommand) {
    std::ifstream readme(std::string(TEST_SOURCE_DIR) + "/../README.md");
    ASSERT_TRUE(readme) << "README.md not found beside tests/";
    std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    // Only the opening backtick is searched for along with the name, so a code span that goes on
    // with the arguments counts too.
    for (const App::DriverCommand& c : Driver::Commands())
        EXPECT_NE(text.find("`" + std::string(c.name)), std::string::npos)
            << c.name << " is not in README.md";
}

using DriverHelp = DriverFixture;

TEST_F(DriverHelp, ListsTheTableAndOneCommandOnRequest) {
    std::string all = Answer("help");
    for (const App::DriverCommand& c : Driver::Commands())
        EXPECT_NE(all.find("{\"name\":\"" + std::string(c.name) + "\""), std::string::npos) << c.name;
    // The help text is put into the expected answer without escaping, so this comparison holds
    // only while tap's help has no character that JSON must escape, such as a quote.
    EXPECT_EQ(Answer("help tap"), R"({"ok":true,"commands":[{"name":"tap","usage":"tap X Y","help":")" +
                                      std::string(Driver::FindCommand("tap")->help) + "\"}]}");
    // An unknown name is an error here and not an empty list.
    EXPECT_EQ(Answer("help fly"), R"({"ok":false,"error":"help: unknown command 'fly'"})");
}

} // namespace
