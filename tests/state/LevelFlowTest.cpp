// The in-level flow on the real gameplay scene: the level events, the unlock they store, the pause and
// leaving buttons, the opening dialogue and the typed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "content/GameContent.h"
#include "content/LevelFlowValues.h"
#include "content/Sounds.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/AdTestCard.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameManager.h"
#include "state/LevelCompleteHandler.h"
#include "state/UiManager.h"
#include "tests/support/Opening.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

namespace {

using Engine::ScopedLogCapture;

// The real gameplay scene, loaded as the game loads it, with the surviving game state and clip
// catalogue in place and an in-memory store. Steps of 1/64 s keep game time exact.
class LevelFlowTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 64;

    void SetUp() override {
        TestSupport::ResetProcess(&world); // no settings: both test networks ready, as a fresh build has them
        TestSupport::UseMemoryStore(store);
        Content::RegisterScenes(world);
        Engine::GameObject* state = world.CreateGameObject("GameManager");
        gm = state->AddComponent<MainGame::GameManager>();
        Content::FillCatalogue(*state->AddComponent<AudioClipsSource>());
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Loads "Gameplay" for the mode and level, and runs the frame its Starts run in.
    UiManager& EnterLevel(int mode, int level) {
        gm->GameMode = mode;
        gm->SelectedLevel = level;
        world.LoadScene("Gameplay");
        world.Frame(0);
        world.Frame(kDt);
        Played(); // the level's own start is not what a test looks at
        UiManager* ui = UiManager::Instance.Get();
        if (!ui) throw std::runtime_error("the gameplay scene registered no level flow");
        return *ui;
    }

    // By name, as the driver finds it: the first shown one, else the first hidden one.
    Engine::GameObject* Find(const std::string& name) {
        for (bool includeHidden : {false, true})
            for (Engine::GameObject* go : world.AllObjects(includeHidden))
                if (go->name == name) return go;
        return nullptr;
    }
    bool Shown(const std::string& name) {
        Engine::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    // Whether a finger at the button's centre reaches it (shown, on top, grown in, interactable).
    bool Reachable(const std::string& name) { return TestSupport::Reachable(world, name); }
    // Presses the button as a finger reaches it, then runs one frame.
    void Press(const std::string& name) {
        std::string error;
        TestSupport::PressReachable(world, name, kDt, error);
        ASSERT_TRUE(error.empty()) << error;
    }
    void RunSeconds(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kDt)
            world.Frame(kDt);
    }
    // "name:music" / "name:effect" of every clip started since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const Engine::PlayEvent& e : Engine::AudioSystem::Of(world).Headless()->Take())
            out.push_back(e.clip + ":" + Engine::SoundKindName(e.kind));
        return out;
    }

    Engine::Store store; // declared first, so the world is torn down while the store still stands
    Engine::World world;
    MainGame::GameManager* gm = nullptr;
};

int CountOf(const std::vector<std::string>& v, const std::string& what) {
    return static_cast<int>(std::count(v.begin(), v.end(), what));
}

// ---------------------------------------------------------------------------------------------
// Completing a level

TEST_F(LevelFlowTest, CompletionStoresTheNextLevelOnlyWhenItIsHigher) {
    struct Case {
        int mode, level;
        int stored; // -1: the key is absent
        const char* key;
        int expected; // -1: nothing stored
    };
    const Case cases[] = {
        {2, 3, -1, "UnlockLevel_2", 4},   // first win in the mode
        {1, 2, 6, "UnlockLevel_1", 6},    // replaying an earlier level never lowers progress
        {1, 10, -1, "UnlockLevel_1", 11}, // the last level still stores its "next"
        {3, 5, 5, "UnlockLevel_3", 6},
        {1, 4, 5, "UnlockLevel_1", 5},    // equal to the next level: left alone
        {1, 14, -1, "UnlockLevel_1", 11}, // past the tables: no more than the last level gives
        {7, 2, -1, "UnlockLevel_7", -1},  // a mode that does not exist stores nothing
    };
    for (const Case& c : cases) {
        store.DeleteAll();
        if (c.stored >= 0) store.SetInt(c.key, c.stored);
        UiManager& ui = EnterLevel(c.mode, c.level);
        ui.OnLevelCompleted.Invoke();
        if (c.expected < 0)
            EXPECT_FALSE(store.HasKey(c.key)) << c.key;
        else
            EXPECT_EQ(store.GetInt(c.key, -100), c.expected) << "mode " << c.mode << " level " << c.level;
        EXPECT_EQ(store.All().size(), c.expected < 0 ? 0u : 1u) << "only the mode's own key is written";
    }
}

TEST_F(LevelFlowTest, ASecondCopyOfTheGameOnTheSameFileIsNeverLowered) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("level-flow-" + std::to_string(getpid()) + ".db"))
            .string();
    ASSERT_TRUE(store.Open(path));
    store.SetInt("UnlockLevel_1", 3);
    {
        Engine::Store other; // the other copy, which has played further meanwhile
        ASSERT_TRUE(other.Open(path));
        other.SetInt("UnlockLevel_1", 8);
    }
    UiManager& ui = EnterLevel(1, 4);
    ui.OnLevelCompleted.Invoke();
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 8) << "the file's higher value is kept and read back";
    store.Close();
    Engine::Store check;
    ASSERT_TRUE(check.Open(path));
    EXPECT_EQ(check.GetInt("UnlockLevel_1"), 8);
    check.Close();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
}

TEST_F(LevelFlowTest, EveryCompletionFreezesShowsSoundsAndAsksForAnAdvertButStoresOnce) {
    UiManager& ui = EnterLevel(3, 2);
    ScopedLogCapture cap;
    ui.OnLevelCompleted.Invoke();
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(Shown("LevelCompleteScreen"));
    EXPECT_EQ(store.GetInt("UnlockLevel_3"), 3);
    EXPECT_EQ(Played(), std::vector<std::string>{"gameOver:effect"});

    // A second raiser of the same level (a carried object hitting the chaser, then the last object).
    store.SetInt("UnlockLevel_3", 1); // had it been written again, this would read 3
    ui.LevelCompleteScreen->SetActive(false);
    world.SetTimeScale(1);
    ui.OnLevelCompleted.Invoke();
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(Shown("LevelCompleteScreen"));
    EXPECT_EQ(store.GetInt("UnlockLevel_3"), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"gameOver:effect"});
    EXPECT_EQ(cap->Count("UiManager.OnLevelCompleted: no advert controller; no interstitial requested"), 2u);
    EXPECT_TRUE(ui.levelupcheck);
}

TEST_F(LevelFlowTest, EachLoadOfTheSceneStoresItsOwnUnlock) {
    EnterLevel(1, 1).OnLevelCompleted.Invoke();
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 2);
    UiManager& next = EnterLevel(1, 2);
    EXPECT_FALSE(next.levelupcheck);
    next.OnLevelCompleted.Invoke();
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 3);
}

TEST_F(LevelFlowTest, TheCompleteScreenCountsUpTheScoreTheModeHandedOverAndItsCoins) {
    struct Case {
        int mode, level;
        int handed; // -1: the event raised without a score
        const char* score;
        const char* coins;
    };
    const Case cases[] = {
        {1, 1, 10, "10", "5"}, // the quiz's counter, whatever the level's number
        {2, 4, 3, "3", "2"},   // half a coin rounds up
        {2, 1, 0, "0", "0"},
        {1, 2, -1, "0", "0"}, // nothing handed over: nothing invented
    };
    for (const Case& c : cases) {
        UiManager& ui = EnterLevel(c.mode, c.level);
        ScopedLogCapture cap;
        if (c.handed >= 0)
            ui.CompleteLevel(c.handed);
        else
            ui.OnLevelCompleted.Invoke();
        RunSeconds(2.5); // the count-ups run on real time behind the frozen level
        auto* panel = ui.LevelCompleteScreen->GetComponent<LevelCompleteHandler>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->ScoreText->text, c.score) << "handed " << c.handed;
        EXPECT_EQ(panel->CashText->text, c.coins) << "handed " << c.handed;
        EXPECT_EQ(cap->Contains("no score was handed over"), c.handed < 0);
    }
}

TEST(LevelFlowValues, CoinsAreHalfTheScoreRoundedUp) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {5, 3}, {10, 5}, {20, 10}, {-4, 0}};
    for (auto [score, coins] : cases)
        EXPECT_EQ(Content::LevelFlowValues::CoinsForScore(score), coins) << score;
}

// ---------------------------------------------------------------------------------------------
// Failing a level

TEST_F(LevelFlowTest, FailureFreezesShowsTheScreenSoundsAndAsksForAnAdvert) {
    UiManager& ui = EnterLevel(3, 4);
    ScopedLogCapture cap;
    ui.OnLevelFailed.Invoke();
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(Shown("LevelFailedScreen"));
    EXPECT_FALSE(store.HasKey("UnlockLevel_3"));
    EXPECT_EQ(Played(), std::vector<std::string>{"gameOver:effect"});
    EXPECT_TRUE(cap->Contains("UiManager.OnLevelFailed: no advert controller; no interstitial requested"));

    // Its buttons pop in on real time although the game stands still; until then a finger misses them.
    EXPECT_FALSE(Reachable("MainMenu"));
    const double frozen = world.time().time;
    RunSeconds(0.6);
    EXPECT_EQ(world.time().time, frozen);
    EXPECT_TRUE(Reachable("MainMenu"));
    EXPECT_TRUE(Reachable("Restart"));
}

TEST_F(LevelFlowTest, FailureAfterCompletionShowsBothScreens) {
    UiManager& ui = EnterLevel(3, 1);
    ui.OnLevelCompleted.Invoke();
    ui.OnLevelFailed.Invoke();
    EXPECT_TRUE(Shown("LevelCompleteScreen"));
    EXPECT_TRUE(Shown("LevelFailedScreen"));
    EXPECT_EQ(store.GetInt("UnlockLevel_3"), 2);
}

// ---------------------------------------------------------------------------------------------
// Pause

TEST_F(LevelFlowTest, PauseStopsTheLevelAndResumeLetsItGoOn) {
    EnterLevel(3, 1);
    ScopedLogCapture cap;
    Press("OnPauseButtonPressed");
    EXPECT_TRUE(Shown("PauseScreen"));
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_EQ(Played(), std::vector<std::string>{"GenericButtonClip:effect"});
    EXPECT_TRUE(cap->Contains("UiManager.OnGamePause: no advert controller; no interstitial requested"));
    EXPECT_FALSE(Reachable("OnPauseButtonPressed")) << "the pause screen covers the pause button";

    const double frozen = world.time().time;
    RunSeconds(0.5);
    EXPECT_EQ(world.time().time, frozen);

    Press("OnResumeButtonClick");
    EXPECT_FALSE(Shown("PauseScreen"));
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"GenericButtonClip:effect"});
    RunSeconds(0.25);
    EXPECT_GT(world.time().time, frozen);
    EXPECT_TRUE(Reachable("OnPauseButtonPressed"));
}

TEST_F(LevelFlowTest, ResumeSetsNormalTimeWhateverItWas) {
    UiManager& ui = EnterLevel(3, 1);
    world.SetTimeScale(0.5);
    ui.OnResumeButtonClick();
    EXPECT_EQ(world.time().timeScale, 1);
}

// ---------------------------------------------------------------------------------------------
// Leaving a level

TEST_F(LevelFlowTest, LeavingButtonsSetNormalTimeAndLoadTheirScene) {
    struct Case {
        const char* raise; // "complete", "fail" or "pause": how the button's screen is reached
        const char* button;
        const char* scene;
        int level;
    };
    const Case cases[] = {
        {"fail", "Restart", "Loading", 4},           {"fail", "MainMenu", "MainMenu", 4},
        {"complete", "RestartBtn", "Loading", 4},    {"complete", "NextLevelBtn", "Gameplay", 5},
        {"complete", "MainMenuBtn", "MainMenu", 4},  {"pause", "OnLevelRestart", "Loading", 4},
        {"pause", "OnMainMenuClick", "MainMenu", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raise) + " / " + c.button);
        UiManager& ui = EnterLevel(3, 4);
        if (std::string(c.raise) == "fail")
            ui.OnLevelFailed.Invoke();
        else if (std::string(c.raise) == "complete")
            ui.OnLevelCompleted.Invoke();
        else
            Press("OnPauseButtonPressed");
        RunSeconds(2.5); // the failed screen's buttons pop in, the complete screen's fill in
        Played();
        ScopedLogCapture cap;
        Press(c.button); // the scene changes at the end of the frame the press ran in
        EXPECT_EQ(world.ActiveSceneName(), c.scene);
        EXPECT_EQ(gm->SelectedLevel, c.level);
        EXPECT_EQ(world.time().timeScale, 1);
        EXPECT_EQ(CountOf(Played(), "GenericButtonClip:effect"), 1);
        EXPECT_TRUE(cap->Contains("no advert controller; no interstitial requested"));
    }
}

TEST_F(LevelFlowTest, TheLastLevelOffersNoNextLevelAndNeverGoesPastIt) {
    EnterLevel(1, 9).OnLevelCompleted.Invoke();
    EXPECT_TRUE(Shown("NextLevelBtn"));
    EXPECT_FALSE(Shown("AllLevelsDone"));

    UiManager& ui = EnterLevel(1, 10);
    ui.OnLevelCompleted.Invoke();
    EXPECT_FALSE(Shown("NextLevelBtn"));
    EXPECT_TRUE(Shown("AllLevelsDone"));
    RunSeconds(2.5); // the buttons fill in
    EXPECT_TRUE(Reachable("MainMenuBtn"));
    EXPECT_TRUE(Reachable("RestartBtn"));

    ScopedLogCapture cap;
    ui.OnlevelupNext(); // not on the screen; a stray call replays the last level
    world.Frame(kDt);
    EXPECT_EQ(gm->SelectedLevel, 10);
    EXPECT_EQ(world.ActiveSceneName(), "Gameplay");
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_TRUE(cap->Contains("level 10 is the last level"));
}

TEST_F(LevelFlowTest, LeavingWithoutAnAdvertControllerStillLeaves) {
    // The restart asks for its advert first: a missing controller must not cost the steps after it.
    UiManager& ui = EnterLevel(2, 6);
    ui.OnLevelFailed.Invoke();
    ASSERT_EQ(world.time().timeScale, 0);
    ui.OnLevelRestart();
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"gameOver:effect", "GenericButtonClip:effect"}));
    world.Frame(kDt);
    EXPECT_EQ(world.ActiveSceneName(), "Loading");
    EXPECT_EQ(gm->SelectedLevel, 6);
}

TEST_F(LevelFlowTest, TeaserRestartReloadsTheTeaserAtNormalTime) {
    world.LoadScene("GamePlay 1");
    world.Frame(0);
    world.Frame(kDt);
    world.SetTimeScale(0);
    Played();
    Press("RestartTeaserMode");
    EXPECT_EQ(world.ActiveSceneName(), "GamePlay 1");
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"GenericButtonClip:effect"});
}

// ---------------------------------------------------------------------------------------------
// The opening dialogue, night vision and the typed text

TEST_F(LevelFlowTest, OkButtonClosesTheOpeningOfTheMathAndShapeModes) {
    struct Case {
        int mode;
        const char* root;
    };
    for (const Case& c : {Case{1, "MathQuiz"}, Case{2, "ShapeRunner"}}) {
        SCOPED_TRACE(c.root);
        UiManager& ui = EnterLevel(c.mode, 1);
        Engine::Ref<Engine::GameObject> game = c.mode == 1 ? ui.MathGame : ui.shapeGame;
        ASSERT_TRUE(game);
        EXPECT_FALSE(Shown("ObjectiveDialogue")) << "the cut scene opens it when it is played";
        ASSERT_TRUE(TestSupport::WatchTheOpening(world, kDt));
        EXPECT_TRUE(Shown("ObjectiveDialogue"));
        EXPECT_FALSE(Reachable("OnPauseButtonPressed")) << "the dialogue comes first";
        EXPECT_FALSE(game->ActiveSelf());
        Press("OkButton");
        EXPECT_FALSE(Shown("ObjectiveDialogue"));
        EXPECT_FALSE(Shown("firstCutScene"));
        EXPECT_FALSE(Shown("schoolEnv"));
        EXPECT_TRUE(Shown(c.root));
        EXPECT_TRUE(game->ActiveSelf());
        EXPECT_TRUE(Reachable("OnPauseButtonPressed"));
    }
}

TEST_F(LevelFlowTest, OkButtonInStoryModeChangesNothing) {
    UiManager& ui = EnterLevel(3, 1);
    ui.ObjectiveDialogue->SetActive(true); // as if something had opened it: the story mode closes its own
    // Keyed by object, not name: the modes' content shares names like "ScoreText".
    std::map<Engine::GameObject*, bool> before;
    for (Engine::GameObject* go : world.AllObjects(true))
        before[go] = go->ActiveSelf();
    ui.OkButton();
    world.Frame(kDt);
    for (Engine::GameObject* go : world.AllObjects(true))
        EXPECT_EQ(go->ActiveSelf(), before[go]) << go->name;
}

TEST_F(LevelFlowTest, NightVisionTintsTheLevelWithoutTakingPresses) {
    UiManager& ui = EnterLevel(3, 1);
    EXPECT_FALSE(Shown("NightVisionEffect"));
    ui.EnableNightMode();
    EXPECT_TRUE(Shown("NightVisionEffect"));
    EXPECT_TRUE(Reachable("OnPauseButtonPressed"));
    EXPECT_TRUE(Reachable("ObjectiveCard")); // the story objective takes its tap under the tint
}

TEST_F(LevelFlowTest, PlayTextTypesOneLetterEveryEighthOfASecondOfGameTime) {
    UiManager& ui = EnterLevel(3, 1); // the story mode types nothing of its own at the start
    Engine::Text& text = *ui.KidDialogueText;
    text.text = "abc";
    const size_t running = world.RunningSequenceCount();
    ui.PlayText();
    EXPECT_EQ(text.text, "a");
    struct Step {
        int frames; // of 1/64 s: 8 make one letter's wait
        const char* text;
        bool typing;
    };
    const Step steps[] = {
        {7, "a", true}, {1, "ab", true}, {8, "abc", true}, {7, "abc", true}, {1, "abc", false}};
    int frame = 0;
    for (const Step& s : steps) {
        world.Frames(s.frames, kDt);
        frame += s.frames;
        EXPECT_EQ(text.text, s.text) << "after " << frame << " frames";
        EXPECT_EQ(world.RunningSequenceCount() > running, s.typing) << "after " << frame << " frames";
    }
}

TEST_F(LevelFlowTest, PlayTextStandsStillWhileTimeIsFrozen) {
    UiManager& ui = EnterLevel(3, 1);
    ui.KidDialogueText->text = "hi";
    ui.PlayText();
    world.SetTimeScale(0);
    world.Frames(64, kDt);
    EXPECT_EQ(ui.KidDialogueText->text, "h");
    world.SetTimeScale(1);
    world.Frames(8, kDt);
    EXPECT_EQ(ui.KidDialogueText->text, "hi");
}

TEST_F(LevelFlowTest, PlayTextKeepsLettersWholeAndStartsOverWhenAskedAgain) {
    UiManager& ui = EnterLevel(3, 1);
    Engine::Text& text = *ui.KidDialogueText;
    text.text = "\xC3\xA9t\xC3\xA9"; // "été": each é is two bytes and must arrive whole
    ui.PlayText();
    EXPECT_EQ(text.text, "\xC3\xA9");
    world.Frames(8, kDt);
    EXPECT_EQ(text.text, "\xC3\xA9t");

    ui.PlayText(); // again while typing: the whole message, from its first letter
    EXPECT_EQ(text.text, "\xC3\xA9");
    world.Frames(16, kDt);
    EXPECT_EQ(text.text, "\xC3\xA9t\xC3\xA9");

    world.Frames(8, kDt); // the typing's last wait
    text.text = "";
    const size_t running = world.RunningSequenceCount();
    ui.PlayText(); // an empty message ends at once
    EXPECT_EQ(world.RunningSequenceCount(), running);
    EXPECT_EQ(text.text, "");
}

TEST_F(LevelFlowTest, TheMathOpeningTypesItsObjective) {
    UiManager& ui = EnterLevel(1, 1);
    EXPECT_EQ(ui.KidDialogueText->text, "") << "nothing is typed before the dialogue shows";
    ASSERT_TRUE(TestSupport::WatchTheOpening(world, kDt));
    EXPECT_EQ(ui.KidDialogueText->text.size(), 1u);
    RunSeconds(20);
    EXPECT_EQ(ui.KidDialogueText->text, "Answer the sums to reach the level's score!");
}

// ---------------------------------------------------------------------------------------------
// Adverts

TEST_F(LevelFlowTest, EachMomentAsksTheNetworkItNames) {
    world.CreateGameObject("AdsManager")->AddComponent<AdsManager>(); // survives the loads, as in the game
    struct Case {
        const char* moment;
        std::function<void(UiManager&)> act;
        const char* network; // the level events ask network B only; leaving buttons take A when it is loaded
    };
    const Case cases[] = {
        {"complete", [](UiManager& ui) { ui.OnLevelCompleted.Invoke(); }, "B"},
        {"fail", [](UiManager& ui) { ui.OnLevelFailed.Invoke(); }, "B"},
        {"pause", [](UiManager& ui) { ui.OnPauseButtonPressed(); }, "B"},
        {"restart", [](UiManager& ui) { ui.OnLevelRestart(); }, "A"},
        {"next", [](UiManager& ui) { ui.OnlevelupNext(); }, "A"},
        {"menu", [](UiManager& ui) { ui.OnMainMenuClick(); }, "A"},
    };
    Engine::AdSystem& ads = Engine::AdSystem::Of(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        UiManager& ui = EnterLevel(3, 2);
        ads.TakeShown();
        c.act(ui);
        EXPECT_EQ(ads.TakeShown(), std::vector<std::string>{c.network});
        ASSERT_NE(ads.Card(), nullptr);
        ads.Card()->Close();
        world.Frame(kDt);
    }
}

TEST_F(LevelFlowTest, ASecondCompletionAsksForASecondAdvert) {
    world.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    UiManager& ui = EnterLevel(1, 3);
    Engine::AdSystem& ads = Engine::AdSystem::Of(world);
    ads.TakeShown();
    ui.OnLevelCompleted.Invoke();
    ads.Card()->Close();
    world.Frame(kDt);
    ui.OnLevelCompleted.Invoke();
    EXPECT_EQ(ads.TakeShown(), (std::vector<std::string>{"B", "B"}));
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 4);
}

// ---------------------------------------------------------------------------------------------
// Registration and missing pieces

TEST_F(LevelFlowTest, TheFirstLivingControllerStaysRegistered) {
    UiManager& first = EnterLevel(3, 1);
    Engine::GameObject* extra = world.CreateGameObject("SecondFlow");
    extra->AddComponent<UiManager>();
    world.Frame(kDt);
    EXPECT_EQ(UiManager::Instance.Get(), &first);

    Engine::Ref<UiManager> old(&first);
    UiManager& reloaded = EnterLevel(3, 1); // the old scene and its controller are gone
    EXPECT_FALSE(old);
    EXPECT_EQ(UiManager::Instance.Get(), &reloaded);
}

TEST_F(LevelFlowTest, AControllerWithoutContentStillStoresAndSaysWhatIsMissing) {
    gm->GameMode = 2;
    gm->SelectedLevel = 5;
    UiManager* ui = world.CreateGameObject("BareFlow")->AddComponent<UiManager>();
    world.Frame(kDt);
    ScopedLogCapture cap;
    ui->OnLevelCompleted.Invoke();
    ui->OnGamePause.Invoke();
    ui->OkButton();
    ui->PlayText();
    ui->EnableNightMode();
    EXPECT_EQ(store.GetInt("UnlockLevel_2"), 6);
    for (const char* field :
         {"'LevelCompleteScreen' is not set", "'PauseScreen' is not set", "'shapeGame' is not set",
          "'ObjectiveDialogue' is not set", "'KidDialogueText' is not set", "'NightVisionEffect' is not set"})
        EXPECT_TRUE(cap->Contains(field)) << field;
}

TEST_F(LevelFlowTest, WithoutTheGameStateTheButtonsStillLeave) {
    UiManager& ui = EnterLevel(3, 3);
    world.DestroyImmediate(gm->gameObject());
    ScopedLogCapture cap;
    ui.OnLevelCompleted.Invoke();
    EXPECT_TRUE(cap->Contains("no game state is registered; the next level was not unlocked"));
    ui.OnMainMenuClick();
    world.Frame(kDt);
    EXPECT_EQ(world.ActiveSceneName(), "MainMenu");
    EXPECT_EQ(world.time().timeScale, 1);
}

} // namespace
