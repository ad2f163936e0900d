// What the driver keeps for `log`, `played` and `ads`: nothing without a driver that reads it, and
// only the newest with a count of the rest.
#include "JsonCheck.h"
#include "platform/ads/AdSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "tests/support/DriverFixture.h"

namespace {

using DriverRecords = DriverFixture;

size_t Count(const std::string& haystack, const std::string& needle) {
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

TEST_F(DriverRecords, AFloodOfLogLinesKeepsTheNewestAndSaysHowManyWent) {
    Answer("log");
    const int total = static_cast<int>(App::Driver::kMaxLogLines) + 15'000;
    for (int i = 0; i < total; ++i)
        Engine::Debug::Log("flood " + std::to_string(i));
    std::string answer = Answer("log");
    EXPECT_TRUE(DriverTest::IsValidJson(answer));
    EXPECT_EQ(Count(answer, "\"flood "), App::Driver::kMaxLogLines);
    EXPECT_NE(answer.find("\"flood " + std::to_string(total - 1) + "\"]"), std::string::npos);
    EXPECT_EQ(answer.find("\"flood 14999\""), std::string::npos);
    EXPECT_NE(answer.find(",\"dropped\":15000}"), std::string::npos) << answer.substr(answer.size() - 80);
    EXPECT_EQ(Answer("log"), R"({"ok":true,"lines":[]})"); // the count goes with the lines it was about
}

TEST_F(DriverRecords, AdvertsAndSoundsAreCappedWithTheCountInTheAnswer) {
    Answer("ads");
    Answer("played");
    auto& ads = Engine::AdSystem::Of(app_->world());
    for (size_t i = 0; i < Engine::AdSystem::kMaxShown + 20; ++i)
        ads.RecordShown(i % 2 ? "A" : "B");
    std::string shown = Answer("ads");
    EXPECT_EQ(Count(shown, "\"network\""), Engine::AdSystem::kMaxShown);
    EXPECT_NE(shown.find(",\"dropped\":20}"), std::string::npos) << shown.substr(shown.size() - 60);

    Engine::HeadlessAudioDevice* device = Engine::AudioSystem::Of(app_->world()).Headless();
    ASSERT_NE(device, nullptr);
    for (size_t i = 0; i < Engine::HeadlessAudioDevice::kMaxRecorded + 5; ++i) {
        Engine::PlayEvent e;
        e.voice = i + 1;
        e.clip = "Click";
        device->OnStart(e);
    }
    std::string played = Answer("played");
    EXPECT_EQ(Count(played, "\"Click\""), Engine::HeadlessAudioDevice::kMaxRecorded);
    EXPECT_NE(played.find(",\"dropped\":5}"), std::string::npos) << played.substr(played.size() - 60);
}

// A plain session (a window, or headless without commands) has nobody to read a record.
TEST(DriverRecordsOff, APlainSessionKeepsNoLogSoundsOrAdverts) {
    TestSupport::ResetProcess();
    auto dir = std::filesystem::temp_directory_path() / ("driver-plain-" + std::to_string(::getpid()));
    App::Options options;
    options.headless = true;
    options.dataDir = dir.string();
    options.seed = 7;
    {
        App::GameApp game(options);
        App::Driver driver(game, false);
        game.Boot();
        driver.RunFrames(120); // the menu music starts
        Engine::AdSystem::Of(game.world()).RecordShown("A");
        EXPECT_TRUE(Engine::AdSystem::Of(game.world()).ShownSinceTake().empty());
        Engine::HeadlessAudioDevice* device = Engine::AudioSystem::Of(game.world()).Headless();
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->Played().empty());
        EXPECT_FALSE(driver.Execute({"log"}).ok);
        // A demo that a plain start falls back to reads them again from then on.
        driver.Record();
        driver.RunFrames(1);
        Engine::AdSystem::Of(game.world()).RecordShown("B");
        EXPECT_EQ(Engine::AdSystem::Of(game.world()).ShownSinceTake().size(), 1u);
        EXPECT_TRUE(driver.Execute({"log"}).ok);
    }
    TestSupport::ResetProcess();
    std::filesystem::remove_all(dir);
}

} // namespace
