// What the game reads before it plays: the command line and settings.ini.
#include <sys/stat.h>

#include <fstream>

#include "platform/core/Debug.h"
#include "tests/support/DriverFixture.h"
#include "tests/support/GameRunner.h"

namespace {

// Checks startup input at two levels. The command-line test launches the game through GameRunner
// and judges it by exit code, output and error text. The SettingsFile tests call Engine::Settings
// directly on files in a scratch directory, reading results from return values and the captured
// log. The last test plays a scripted session and compares the keys the game asked for with
// App::KnownSettings.
TEST(CommandLine, NumbersAndFoldersAreReadExactlyOrRefused) {
    GameRunner game;
    // The large numbers sit just past integer limits: 4294967616 is 2^32 + 320, so a 32-bit wrap
    // would pass as a width of 320, and 18446744073709551616 is 2^64, one more than a 64-bit seed
    // can hold.
    const std::vector<std::vector<std::string>> refused = {
        {"--window-size", "4294967616x720"},
        {"--window-size", "1280x720x"},
        {"--window-size", "-1280x720"},
        {"--window-size", "1280 x720"},
        {"--window-size", "x720"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--seed", "1.5"},
        {"--seed", "+3"},
        {"--seed", ""},
        {"--set", "novalue"},
        {"--set", "=x"},
        {"--data-dir", ""},
    };
    for (const auto& args : refused) {
        std::vector<std::string> all = {"--headless", "--drive"};
        all.insert(all.end(), args.begin(), args.end());
        GameRun run = game.Run(all, "state\n");
        EXPECT_EQ(run.exitCode, 2) << args[0] << " '" << args[1] << "'";
        EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "it ran anyway with " << args[0] << " " << args[1];
    }
    // The accepted side of the same limits: 2^64 - 1 is the largest seed, and a --set value may
    // itself contain '='.
    GameRun top = game.Run({"--headless", "--drive", "--quiet", "--seed", "18446744073709551615",
                            "--data-dir", game.dataDir(), "--set", "links.rateUs=a=b"},
                           "state\n");
    EXPECT_EQ(top.exitCode, 0) << top.err;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("settings-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Engine::Settings::SetKnownKeys({"ads.a.ready", "ads.b.ready", "links.rateUs", "font.bold"});
    }
    void TearDown() override {
        TestSupport::ResetProcess();
        std::filesystem::remove_all(dir_);
    }
    std::string Write(const std::string& text) {
        std::string path = (dir_ / "settings.ini").string();
        // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of
        // this statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(SettingsFile, AByteOrderMarkIsSkipped) {
    // The literal is split because a hex escape takes every hex digit that follows: joined, the
    // 'a' and 'd' of "ads" would become part of \xBF.
    EXPECT_EQ(Engine::Settings::LoadFile(Write("\xEF\xBB\xBF"
                                               "ads.a.ready = false\n")),
              1);
    EXPECT_EQ(Engine::Settings::Get("ads.a.ready", "true"), "false");
}

TEST_F(SettingsFile, AMisspeltKeyGetsOneWarningNamingTheNearestKnownKey) {
    Engine::ScopedLogCapture log;
    Engine::Settings::LoadFile(
        Write("ads.a.redy = false\nlinks.rateUs = https://x.example\nfontbold=/f.ttf\n"));
    EXPECT_EQ(log->Count("unknown setting"), 2u);
    EXPECT_TRUE(log->Contains(
        "settings.ini:1: unknown setting 'ads.a.redy' (the nearest known one is 'ads.a.ready')"));
    EXPECT_TRUE(log->Contains(":3: unknown setting 'fontbold' (the nearest known one is 'font.bold')"));
    Engine::Settings::SetFromAssignment("ads.b.raedy=true");
    EXPECT_TRUE(
        log->Contains("--set: unknown setting 'ads.b.raedy' (the nearest known one is 'ads.b.ready')"));
}

TEST_F(SettingsFile, LargeFilesAndFilesThatAreNotFilesAreRefusedWithALine) {
    Engine::ScopedLogCapture log;
    std::string big = Write(std::string(Engine::Settings::kMaxFileBytes + 1, '#'));
    EXPECT_EQ(Engine::Settings::LoadFile(big), 0);
    EXPECT_TRUE(log->Contains("larger than 1024 KB"));
    std::string fifo = (dir_ / "fifo.ini").string();
    // Must succeed before going on, since a missing path also loads as 0 and the next check would
    // pass without a FIFO.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Engine::Settings::LoadFile(fifo), 0); // returns at once: a FIFO is never opened
    EXPECT_EQ(Engine::Settings::LoadFile("/dev/zero"), 0);
    EXPECT_EQ(Engine::Settings::LoadFile(dir_.string()), 0);
    EXPECT_EQ(log->Count("not a regular file"), 3u);
    EXPECT_EQ(Engine::Settings::LoadFile((dir_ / "missing.ini").string()), 0);
    // One line for the oversized file plus three for the non-regular ones.
    EXPECT_EQ(log->Count("settings"), 4u); // a missing file is normal and says nothing
}

// The known keys are a list beside the code that reads them; a key the game reads that is not on it
// would get a false warning.
using KnownSettings = DriverFixture;

TEST_F(KnownSettings, EveryKeyTheGameReadsIsKnown) {
    // Only keys read along this script's path get checked, so a setting read elsewhere needs a
    // step here.
    Drive("ad-ready A true\npress PlayButtonClick\nad-close\npress ShapeMode\npress Level1\nframes 200\n"
          "key Escape\nframes 30\n");
    std::vector<std::string> known = App::KnownSettings();
    std::set<std::string> asked = Engine::Settings::AskedKeys();
    // Without a minimum, an empty set would skip the loop and pass.
    EXPECT_GE(asked.size(), 8u) << "the game read fewer settings than it should";
    for (const std::string& key : asked)
        EXPECT_NE(std::find(known.begin(), known.end(), key), known.end()) << key << " is read but not known";
}

} // namespace
