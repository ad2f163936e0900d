#pragma once
// A story level's scene as the gameplay scene builds it, in a world of its own for each build, with
// the goal confirmed on demand and game time run frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "content/StoryModeContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "state/GameManager.h"
#include "story/ObjectiveHandler.h"
#include "story/StorModeManager.h"
#include "tests/support/ProcessReset.h"

class StorySceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void TearDown() override {
        TestSupport::ResetProcess();
        world_.reset();
    }

    // The level's scene as the gameplay scene builds it, woken, with its first frame run.
    Content::StoryScene Build(int level) {
        TestSupport::ResetProcess();
        world_ = std::make_unique<Engine::World>();
        TestSupport::ResetProcess(world_.get());
        Engine::World& world = *world_;
        Content::StoryScene scene;
        {
            Engine::World::Batch batch(world);
            auto* game = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
            game->GameMode = 3;
            game->SelectedLevel = level;
            scene = Content::BuildStoryScene(world, world.CreateGameObject("StoryHouse"), level);
        }
        world.Frame(kFrame);
        return scene;
    }

    // The goal read and confirmed: the player is in the house. The chaser is kept out of these
    // scenes, so nothing but what the test does happens.
    void Start(const Content::StoryScene& scene) {
        world_->Find("ObjectiveCard")->GetComponent<Engine::Button>()->Press();
        scene.objective->OkButton->GetComponent<Engine::Button>()->Press();
        world_->Frame(kFrame);
        if (Engine::GameObject* teacher = scene.manager->teacher.Get()) teacher->SetActive(false);
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame)
            world_->Frame(kFrame);
    }

    // Runs frames until `done` holds, for at most `seconds`.
    template <class Done> bool RunUntil(double seconds, Done done) {
        for (double t = 0; t < seconds; t += kFrame) {
            world_->Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }

    std::unique_ptr<Engine::World> world_;
};
