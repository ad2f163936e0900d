// Every scene of the game, as the game builds it, leaves no designer reference empty that a component
// declares it needs.
#include <gtest/gtest.h>

#include <string>

#include "content/GameContent.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "state/GameManager.h"
#include "state/GameModes.h"
#include "tests/support/ProcessReset.h"

namespace {

TEST(DesignerFieldsTest, NoSceneOfAnyModeReportsAMissingField) {
    for (int32_t mode = MainGame::kFirstGameMode; mode <= MainGame::kLastGameMode; ++mode) {
        for (const char* scene : {"MainMenu", "Loading", "Gameplay", "GamePlay 1"}) {
            SCOPED_TRACE(std::string(scene) + ", mode " + std::to_string(mode));
            Engine::World world;
            TestSupport::ResetProcess(&world);
            Content::RegisterScenes(world);
            Engine::ScopedLogCapture log;
            world.LoadScene("MainMenu"); // the game state lives in the first scene
            world.Frame(0);
            ASSERT_TRUE(MainGame::GameManager::Instance);
            MainGame::GameManager::Instance->GameMode = mode;
            world.LoadScene(scene);
            world.Frame(0);
            world.Frame(0.01);
            for (const Engine::LogLine& l : log->Lines())
                EXPECT_EQ(l.text.find("is not set"), std::string::npos) << l.text;
        }
    }
}

} // namespace
