#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "ads/AdsManager.h"
#include "content/GameContent.h"
#include "content/MathValues.h"
#include "content/MenuValues.h"
#include "platform/ads/AdSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/os/UrlOpener.h"
#include "shape/ButtonFacebook.h"
#include "shape/ButtonRate.h"

namespace App {

std::vector<std::string> KnownSettings() {
    using Ads = AdsManager;
    using namespace Content;
    return {
        Engine::AdSystem::kReadyASetting,
        Engine::AdSystem::kReadyBSetting,
        Ads::NetworkAAppId.key,
        Ads::InterstitialUnitId.key,
        Ads::BannerUnitId.key,
        Ads::NetworkBGameId.key,
        Ads::RequestChildDirected.key,
        Ads::RequestGender.key,
        Ads::RequestBirthday.key,
        Ads::RequestKeywords.key,
        Ads::RequestBackground.key,
        Ads::RequestTestDevices.key,
        MenuValues::RateUs.key,
        MenuValues::MoreGames.key,
        MenuValues::SocialPage.key,
        MenuValues::SocialNews.key,
        MenuValues::PrivacyPage.key,
        MathValues::SocialApp.key,
        Orevault::GUI::ButtonRate::kStoreSetting,
        Orevault::GUI::ButtonRate::kIdSetting,
        Orevault::GUI::ButtonFacebook::kPageSetting,
        Orevault::GUI::ButtonFacebook::kProfileSetting,
        "font.regular", // read by the window's renderer
        "font.bold",
    };
}

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/little-quests"; // the page keeps this folder in IndexedDB (app/web/pre.js)
#endif
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "little-quests").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "little-quests").string();
    return "little-quests-data";
}

GameApp::GameApp(Options options) : options_(std::move(options)) {
    if (!options_.logFile.empty()) {
        fileLog_ = std::make_shared<Engine::FileSink>(options_.logFile);
        Engine::Debug::AddSink(fileLog_);
    }
    seed_ = options_.seed
                ? *options_.seed
                : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Engine::Random::Seed(seed_);
    // A headless run records the addresses it would open instead of starting a browser.
    Engine::UrlOpener::SetHeadless(options_.headless);
    world_ = std::make_unique<Engine::World>();
}

void GameApp::SetRecording(bool on) {
    recording_ = on;
    if (booted_) ApplyRecording();
}

void GameApp::ApplyRecording() {
    Engine::AdSystem::Of(*world_).SetRecording(recording_);
    Engine::AudioSystem::Of(*world_).SetRecording(recording_);
}

GameApp::~GameApp() {
    world_.reset(); // components may still write the store while they are torn down
    store_.Flush();
    Engine::Store::SetCurrent(nullptr);
    if (fileLog_) Engine::Debug::RemoveSink(fileLog_);
    if (dataLog_) Engine::Debug::RemoveSink(dataLog_);
}

bool GameApp::Boot(bool sessionOnly) {
    std::string dir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    if (sessionOnly) {
        // A demo leaves the player's folder as it found it: no store opened (opening may create the
        // file or set a damaged one aside) and no log written there.
        store_.OpenInMemory();
    } else {
        // The whole debug log also goes to the data folder, whatever the terminal shows.
        std::error_code ignored; // a folder that cannot be made is reported by the store just below
        std::filesystem::create_directories(dir, ignored);
        dataLog_ = std::make_shared<Engine::BoundedFileSink>(
            (std::filesystem::path(dir) / kDataLogName).string(), kDataLogBytes);
        if (dataLog_->IsOpen())
            Engine::Debug::AddSink(dataLog_);
        else
            dataLog_.reset();
        store_.Open((std::filesystem::path(dir) / "prefs.db").string());
    }
    Engine::Settings::SetKnownKeys(KnownSettings());
    Engine::Settings::LoadFile((std::filesystem::path(dir) / "settings.ini").string());
    for (const std::string& s : options_.settings)
        Engine::Settings::SetFromAssignment(s);
    Engine::Store::SetCurrent(&store_);
    // The advert system reads its settings when it is made, so not before they are loaded.
    booted_ = true;
    ApplyRecording();
    Content::RegisterScenes(*world_);
    bool found = true;
    if (!options_.scene.empty() && world_->SceneIndexOf(options_.scene) < 0) {
        Engine::Debug::LogError("No scene is named '" + options_.scene + "'; the main menu is loaded");
        found = false;
    }
    if (found && !options_.scene.empty())
        world_->LoadScene(options_.scene);
    else
        world_->LoadScene(0);
    world_->Frame(0); // the load happens at the end of this frame; nothing has run yet
    return found;
}

} // namespace App
