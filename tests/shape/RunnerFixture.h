#pragma once
// The shape runner as the gameplay scene holds it (the real content), opened the way a player opens it:
// the mode switch shows its root, the opening dialogue's OK shows the runner. The clock steps exactly
// 1/60 s a frame; taps go through the input queue as a finger's would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoplayShape.h"
#include "audio/AudioClipsSource.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "content/ShapeModeContent.h"
#include "content/Sounds.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shape/ShapeQuizManager.h"
#include "shape/gameScript.h"
#include "shape/jelly.h"
#include "shape/playerController.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

class Runner : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        Engine::Random::Seed(515);
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Up to the runner's menu (the opening fade done), at `selectedLevel`.
    void Open(int selectedLevel = 1) {
        {
            Engine::World::Batch batch(world);
            auto* state = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
            state->GameMode = 2;
            state->SelectedLevel = selectedLevel;
            Content::FillCatalogue(
                *world.CreateGameObject("AudioClipsSource")->AddComponent<AudioClipsSource>());
            ui = world.CreateGameObject("UiManager")->AddComponent<UiManager>();
            root = Content::BuildShapeModeRoot(world);
        }
        Engine::Input::System(world).SetScreenSize(1080, 720);
        world.Frame(kDt);
        root->SetActive(true);                       // the mode switch
        Content::ShapeGameOf(root)->SetActive(true); // the opening dialogue's OK
        world.Frame(kDt);
    }
    void OpenToMenu(int selectedLevel = 1) {
        Open(selectedLevel);
        Frames(110); // the fade
        ASSERT_EQ(game().gameState, gameScript::GameState::menu);
    }
    void StartRun() {
        game().playGame();
        world.Frame(kDt);
    }

    void Frames(int n) { world.Frames(n, kDt); }
    gameScript& game() { return *gameScript::Instance; }

    Engine::GameObject* Find(const std::string& name) { return world.Find(name, true); }
    bool Shown(const std::string& name) {
        Engine::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) {
        Engine::GameObject* go = Find(name);
        Engine::Text* t = go ? go->GetComponent<Engine::Text>() : nullptr;
        return t ? t->text : "(no text " + name + ")";
    }
    // A finger down and up at x (pixels from the left), mid-height; two frames.
    void Tap(float x) {
        Engine::Input::System(world).QueueTap({x, 360});
        Frames(2);
    }
    void Key(Engine::KeyCode k) {
        Engine::Input::System(world).QueueKeyDown(k);
        world.Frame(kDt);
        Engine::Input::System(world).QueueKeyUp(k);
        world.Frame(kDt);
    }
    // Tiles sorted along the lane.
    std::vector<Engine::GameObject*> Tiles() {
        std::vector<Engine::GameObject*> out = world.FindGameObjectsWithTag("Tile");
        std::sort(out.begin(), out.end(),
                  [](auto* a, auto* b) { return a->transform().Position().z < b->transform().Position().z; });
        return out;
    }
    static bool IsHurdle(const Engine::GameObject* tile) {
        return tile->transform().Find("Opening") != nullptr;
    }
    Engine::GameObject* LastTile() { return Tiles().back(); }
    // Plays as the autoplay does (right-half taps when the shape does not fit) for up to `frames`.
    void PlayWell(int frames) {
        for (int i = 0; i < frames && game().inGame(); ++i) {
            if (App::AutoplayShape::WantsTap(world))
                Tap(900);
            else
                world.Frame(kDt);
        }
    }

    Engine::Store store;
    Engine::World world;
    UiManager* ui = nullptr;
    Engine::GameObject* root = nullptr;
};
