// The fixtures' one reset: what a test leaves in process-wide places is gone for the next one.
#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

namespace {

TEST(ProcessResetTest, LeavesNothingOfTheLastTestBehind) {
    {
        Engine::World world;
        Engine::GameObject* go = world.CreateGameObject("GameManager");
        MainGame::GameManager::Instance = go->AddComponent<MainGame::GameManager>();
        UiManager::Instance = go->AddComponent<UiManager>();
        Engine::Store::Current().SetInt("UnlockLevel_1", 4); // the process's own store, not a test's
        Engine::Settings::Set("links.rateUs", "https://example.org/left-over");
        Engine::UrlOpener::SetMode(Engine::UrlOpener::Mode::Record);
        Engine::UrlOpener::Open("https://example.org/opened");
        AudioManager::IsSoundOn = false;

        // The reset runs while the GameObject still stands, so an empty Instance can only come
        // from the reset, not from the object's destruction.
        TestSupport::ResetProcess(&world);
        // Shared instances read empty while their objects still stand.
        EXPECT_FALSE(MainGame::GameManager::Instance);
        EXPECT_FALSE(UiManager::Instance);
        EXPECT_EQ(Engine::World::Current(), &world);
    }
    // The world is gone by here, so these checks cover what outlives it. Each fallback differs
    // from the value left above: a surviving entry would read 4 instead of 0.
    EXPECT_EQ(Engine::Store::Current().GetInt("UnlockLevel_1", 0), 0);
    EXPECT_EQ(Engine::Settings::Get("links.rateUs", "default"), "default");
    EXPECT_TRUE(Engine::UrlOpener::Opened().empty());
    EXPECT_TRUE(Engine::UrlOpener::Headless()) << "tests never start a browser";
    EXPECT_TRUE(AudioManager::IsSoundOn);
}

TEST(ProcessResetTest, AFixturesMemoryStoreIsTheOneGameCodeReads) {
    Engine::Store store;
    TestSupport::ResetProcess();
    // Must follow the reset, because a reset makes the process's own store the current one again,
    // as the end of this test shows.
    TestSupport::UseMemoryStore(store);
    Engine::Store::Current().SetInt("HiScore", 12);
    // Read through the local object and not through Current(), so the 12 proves that both are one
    // store.
    EXPECT_EQ(store.GetInt("HiScore", 0), 12);
    TestSupport::ResetProcess();
    EXPECT_EQ(Engine::Store::Current().GetInt("HiScore", 0), 0) << "back on the emptied process store";
}

} // namespace
