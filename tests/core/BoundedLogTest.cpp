// The log kept in the data folder: bounded in size, the part before kept beside it, nothing lost
// between the two, and a place that cannot be written leaves logging to the other sinks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Debug.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class BoundedLog : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("bounded-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BoundedLog, StaysUnderItsBoundAndKeepsThePartBeforeBesideIt) {
    const fs::path path = dir / "game.log";
    const size_t bound = 1000;
    {
        Engine::BoundedFileSink sink(path.string(), bound);
        ASSERT_TRUE(sink.IsOpen());
        for (int i = 0; i < 200; ++i)
            sink.Write(i % 3 ? Engine::LogLevel::Info : Engine::LogLevel::Warning,
                       "line " + std::to_string(i) + " of the run");
        EXPECT_LE(fs::file_size(path), bound);
        EXPECT_LE(fs::file_size(dir / "game.log.1"), bound);
    }
    const std::string now = Read(path), before = Read(dir / "game.log.1");
    EXPECT_NE(now.find("[info] line 199 of the run\n"), std::string::npos);
    // Where the older part ends the newer one begins: no line is lost across the move.
    const size_t last = before.rfind("line ");
    ASSERT_NE(last, std::string::npos);
    const int lastBefore = std::stoi(before.substr(last + 5));
    EXPECT_EQ(now.find("line " + std::to_string(lastBefore + 1) + " "), now.find("line "));
}

TEST_F(BoundedLog, ANewRunAppendsToWhatIsThereAndCountsItTowardsTheBound) {
    const fs::path path = dir / "game.log";
    std::ofstream(path) << std::string(900, 'x') << "\n";
    Engine::BoundedFileSink sink(path.string(), 1000);
    sink.Write(Engine::LogLevel::Error, std::string(150, 'y'));
    EXPECT_TRUE(fs::exists(dir / "game.log.1")) << "the old part is moved aside first";
    EXPECT_EQ(Read(path), "[error] " + std::string(150, 'y') + "\n");
}

TEST_F(BoundedLog, AFolderThatCannotBeWrittenLeavesTheSinkSilent) {
    Engine::BoundedFileSink sink((dir / "missing" / "game.log").string(), 1000);
    EXPECT_FALSE(sink.IsOpen());
    sink.Write(Engine::LogLevel::Error, "nowhere to go"); // no crash, nothing written
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

} // namespace
