#pragma once
// The real main menu scene, loaded as the game loads it, with an in-memory store and links recorded
// instead of opened.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "content/GameContent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/MainMenuHandler.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

class MenuFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 0.01;

    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        Content::RegisterScenes(world);
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Loads "MainMenu" (the load lands at the end of a frame) and runs the frame its Starts run in.
    void OpenMenu() {
        world.LoadScene("MainMenu");
        world.Frame(0);
        world.Frame(kDt);
    }

    MainMenuHandler& menu() {
        MainMenuHandler* m = MainMenuHandler::Instance.Get();
        if (!m) throw std::runtime_error("no menu is registered");
        return *m;
    }

    // By name, shown or not, first in hierarchy order.
    Engine::GameObject* Find(const std::string& name) { return world.Find(name, true); }
    bool Shown(const std::string& name) {
        Engine::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    // Presses the button as a finger would reach it (it must be on screen and interactable), then one frame.
    bool Press(const std::string& name) {
        Engine::GameObject* go = Find(name);
        Engine::Button* b = go ? go->GetComponent<Engine::Button>() : nullptr;
        if (!b) {
            ADD_FAILURE() << "no button named " << name;
            return false;
        }
        bool pressed = b->Press();
        world.Frame(kDt);
        return pressed;
    }
    std::shared_ptr<Engine::Sprite> PictureOf(const std::string& button) {
        Engine::GameObject* go = Find(button);
        return go ? go->GetComponent<Engine::Image>()->sprite : nullptr;
    }
    // "name:music" / "name:effect" of every clip started since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const Engine::PlayEvent& e : Engine::AudioSystem::Of(world).Headless()->Take())
            out.push_back(e.clip + ":" + Engine::SoundKindName(e.kind));
        return out;
    }
    SoundManager& sounds() { return *Singleton<SoundManager>::Instance(); }

    Engine::Store store; // declared first, so the world is torn down while the store still stands
    Engine::World world;
};
