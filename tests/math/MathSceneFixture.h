#pragma once
// The math mode as the gameplay scene holds it (the real content), opened the way a player opens it:
// the mode switch shows its root, the opening dialogue's OK shows the math game. Buttons are pressed
// only where a finger could press them; the clock steps exactly 1/60 s a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "content/MathModeContent.h"
#include "content/Sounds.h"
#include "math/GameManager.h"
#include "math/MenuManager.h"
#include "platform/ads/AdSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

class MathScene : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;
    // GoToGame: 0.2 s wait, then 0.2 s growth, in frames of kDt (and one to spare).
    static constexpr int kTransitionFrames = 25;

    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        Engine::Random::Seed(20240607);
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Up to the math menu, at `selectedLevel`. With `adverts`, the advert controller is there and both
    // test networks are ready.
    void Open(int selectedLevel = 1, bool adverts = false) {
        {
            Engine::World::Batch batch(world);
            state = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
            state->GameMode = 1;
            state->SelectedLevel = selectedLevel;
            Content::FillCatalogue(
                *world.CreateGameObject("AudioClipsSource")->AddComponent<AudioClipsSource>());
            if (adverts) {
                auto* ads = world.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
                ads->AdsGameId = "b-game-under-test";
            }
            ui = world.CreateGameObject("UiManager")->AddComponent<UiManager>();
            complete = world.CreateGameObject("LevelCompleteScreen");
            complete->SetActive(false);
            ui->LevelCompleteScreen = complete;
            root = Content::BuildMathModeRoot(world);
        }
        world.Frame(kDt);
        root->SetActive(true);                      // the mode switch
        Content::MathGameOf(root)->SetActive(true); // the opening dialogue's OK
        world.Frame(kDt);
        Played(); // the level's start is not what these tests look at
    }

    // Presses Play and waits for the game panel to have grown in.
    void StartGame() {
        ASSERT_TRUE(Press("PlayButton"));
        Frames(kTransitionFrames);
    }

    void Frames(int n) { world.Frames(n, kDt); }

    Engine::GameObject* Find(const std::string& name) { return world.Find(name, true); }
    bool Shown(const std::string& name) {
        Engine::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) { return TestSupport::LabelOf(world, name); }

    // As a finger: the button must be the one a press at its centre reaches. Then one frame.
    bool Press(const std::string& name) {
        std::string error;
        const bool pressed = TestSupport::PressReachable(world, name, kDt, error);
        if (!error.empty()) ADD_FAILURE() << error;
        return pressed;
    }

    Obrisk::MathGame::GameManager& gm() {
        return *Find("GAME")->GetComponent<Obrisk::MathGame::GameManager>();
    }
    MenuCorvel::MenuManager& menu() { return *Find("MathGame")->GetComponent<MenuCorvel::MenuManager>(); }
    float Bar() { return gm().slider->value(); }

    // The label of the answer the question asks for: an operator symbol when the operator is hidden.
    std::string RightLabel() {
        static const char* const kSymbols[4] = {"+", "-", "x", "\xC3\xB7"};
        const int g = gm().GOODANSWER;
        if (TextOf("questionOperator") == "?") return kSymbols[g];
        return std::to_string(g);
    }
    std::string ButtonLabelled(const std::string& label, bool equal) {
        for (int i = 0; i < 4; ++i) {
            std::string name = "Answer" + std::to_string(i);
            if ((TextOf(name) == label) == equal) return name;
        }
        ADD_FAILURE() << "no answer button " << (equal ? "labelled " : "not labelled ") << label;
        return "Answer0";
    }
    void AnswerRight() { Press(ButtonLabelled(RightLabel(), true)); }
    void AnswerWrong() { Press(ButtonLabelled(RightLabel(), false)); }
    // A right answer, then the wait until the next question is up.
    void AnswerRightAndWait() {
        AnswerRight();
        Frames(13); // 0.21 s of the good-answer sequence
    }
    std::string Question() {
        return TextOf("questionNumber1") + " " + TextOf("questionOperator") + " " +
               TextOf("questionNumber2") + " = " + TextOf("questionResult");
    }

    // Clip names started since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const Engine::PlayEvent& e : Engine::AudioSystem::Of(world).Headless()->Take())
            out.push_back(e.clip);
        return out;
    }
    static bool Has(const std::vector<std::string>& list, const std::string& item) {
        for (const std::string& s : list)
            if (s == item) return true;
        return false;
    }

    Engine::Store store; // first, so the world is torn down while the store still stands
    Engine::World world;
    MainGame::GameManager* state = nullptr;
    UiManager* ui = nullptr;
    Engine::GameObject* complete = nullptr;
    Engine::GameObject* root = nullptr;
};
