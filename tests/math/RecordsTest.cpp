// The math game's records, its play counter and its level target checker, on their own.
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "math/GameManager.h"
#include "math/MathQuizManager.h"
#include "math/ScoreManager.h"
#include "platform/ads/AdSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

using namespace Obrisk::MathGame;

// Base of the Target fixture below as well, so both kinds of test start with an empty store and
// world.
class Records : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Declared before the world, so it is destroyed after it and is still there while the world's
    // objects go.
    Engine::Store store;
    Engine::World world;
};

TEST_F(Records, SavingAScoreKeepsTheBestOnlyWhenBeaten) {
    struct Case {
        const char* what;
        int storedBest; // -1: nothing stored
        int score;
        int level;
        int newBest;
        int best;
    };
    const Case cases[] = {
        {"first game, no right answer", -1, 0, 1, 0, 0},
        {"first game", -1, 7, 2, 1, 7},
        {"beaten", 7, 8, 2, 1, 8},
        {"tied", 7, 7, 2, 0, 7},
        {"lower", 7, 3, 1, 0, 7},
    };
    for (const Case& c : cases) {
        // Also wipes the last score and the new-best flag, so a case can't pass on what the one
        // before it wrote.
        store.DeleteAll();
        // With -1 the key stays missing and the best reads as 0. That is why a first game with
        // score 0 is no new best (0 does not beat 0) while one with 7 is.
        if (c.storedBest >= 0) store.SetInt("BEST_SCORE", c.storedBest);
        ScoreManager::SaveScore(c.score, c.level);
        EXPECT_EQ(ScoreManager::GetLastScore(), c.score) << c.what;
        EXPECT_EQ(ScoreManager::GetLastLevel(), c.level) << c.what;
        // Read with a default of -1, so a flag that was never written fails instead of passing as
        // 0.
        EXPECT_EQ(store.GetInt("LAST_SCORE_IS_NEW_BEST", -1), c.newBest) << c.what;
        EXPECT_EQ(ScoreManager::GetLastScoreIsBest(), c.newBest == 1) << c.what;
        EXPECT_EQ(ScoreManager::GetBestScore(), c.best) << c.what;
    }
}

TEST_F(Records, ThePlayCounterWrapsAtItsPeriodAndAsksForAnAdvertThen) {
    {
        // The inner scope ends the batch before the frames below run, so the manager has its game
        // id by the time it starts.
        Engine::World::Batch batch(world);
        world.CreateGameObject("AdsManager")->AddComponent<AdsManager>()->AdsGameId = "b-game-under-test";
    }
    world.Frames(2, 1.0 / 60); // network A's first interstitial has loaded
    // Throws away whatever was shown while starting up, so the numbers below come from ShowAds
    // alone.
    Engine::AdSystem::Of(world).TakeShown();
    Engine::GameObject* panel = world.CreateGameObject("GamePanel");
    panel->SetActive(false); // the counter needs no running game
    auto* gm = panel->AddComponent<GameManager>();
    Engine::ScopedLogCapture log;
    std::vector<int> seen;
    std::vector<size_t> adverts;
    for (int i = 0; i < 7; ++i) {
        gm->ShowAds();
        seen.push_back(store.GetInt("GAMEOVER_COUNT", -1));
        adverts.push_back(Engine::AdSystem::Of(world).TakeShown().size());
    }
    // The fifth call brings the count to 5, the period: it stores 0 and asks for one advert. The
    // sixth then starts again at 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
    EXPECT_EQ(adverts, (std::vector<size_t>{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(log->Count("one is due"), 1u);

    // A remainder by this value would divide by zero. The count was 2 and goes to 0, as at any due
    // call.
    gm->numberOfPlayToShowInterstitial = 0; // a content slip: every call is due, nothing breaks
    gm->ShowAds();
    EXPECT_EQ(store.GetInt("GAMEOVER_COUNT", -1), 0);

    // A stored count at the int limit (a hand edit, a very old record) must not wrap past it.
    gm->numberOfPlayToShowInterstitial = 5;
    store.SetInt("GAMEOVER_COUNT", INT_MAX);
    gm->ShowAds();
    EXPECT_EQ(store.GetInt("GAMEOVER_COUNT", -1), 0) << "the limit counts as due";
    // The logged number is the stored count itself; adding this play to it first would have
    // overflowed.
    EXPECT_TRUE(log->Contains("2147483647 plays since the last interstitial"));
}

// Adds the level flow to the store and world. The tests watch `completions`, which the UiManager's
// event raises.
class Target : public Records {
protected:
    // The scene's level flow and state, and a target checker for `selectedLevel`.
    MathQuizManager* Make(int selectedLevel, std::vector<int> targets = {3, 5, 8}) {
        // Open until Make returns, so the targets and the selected level are in place before the
        // checker's Start reads the level in the next frame.
        Engine::World::Batch batch(world);
        // Made on the first call only. A later call adds just another checker, so one completion
        // is still counted once.
        if (!state) {
            state = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
            ui = world.CreateGameObject("UiManager")->AddComponent<UiManager>();
            ui->LevelCompleteScreen = world.CreateGameObject("LevelCompleteScreen");
            ui->OnLevelCompleted.AddListener([this] { ++completions; });
        }
        state->SelectedLevel = selectedLevel;
        auto* quiz = world.CreateGameObject("MathQuizManager")->AddComponent<MathQuizManager>();
        quiz->TargetQuizScore = std::move(targets);
        return quiz;
    }

    MainGame::GameManager* state = nullptr;
    UiManager* ui = nullptr;
    int completions = 0;
};

TEST_F(Target, TheSelectedLevelsTargetCompletesItEveryTimeItIsReached) {
    MathQuizManager* quiz = Make(2);
    world.Frame(0.01); // Start reads the level
    // SelectedLevel counts from 1 and the checker's own field from 0: level 2 becomes index 1,
    // whose target is 5. So 4 is too low and 5 completes.
    EXPECT_EQ(quiz->selectedLevel, 1);
    Engine::ScopedLogCapture log;
    quiz->CheckComplete(4);
    EXPECT_EQ(completions, 0);
    quiz->CheckComplete(5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log->Contains("Level Completed"));
    // Reaching the target doesn't lock the checker: a score past it completes the level again.
    quiz->CheckComplete(6);
    EXPECT_EQ(completions, 2);
}

TEST_F(Target, ALevelOutsideTheTableIsLoggedOnceAndTakesTheNearestTarget) {
    struct Case {
        int selected;
        int reachesAt;
    };
    // 0 and -4 lie below the first level and take the first target, 3. 4 and 11 lie above the last
    // of three and take the last one, 8.
    for (const Case& c : {Case{0, 3}, Case{-4, 3}, Case{11, 8}, Case{4, 8}}) {
        // Empties the shared registration, so each case's checker registers as if it were the
        // first.
        MathQuizManager::Instance.Reset();
        MathQuizManager* quiz = Make(c.selected);
        world.Frame(0.01);
        // Starts after the level was read, so the counted line comes from the checks. Two checks
        // must give one line.
        Engine::ScopedLogCapture log;
        completions = 0;
        quiz->CheckComplete(c.reachesAt - 1);
        quiz->CheckComplete(c.reachesAt);
        EXPECT_EQ(completions, 1) << "SelectedLevel " << c.selected;
        EXPECT_EQ(log->Count("has no entry in 'TargetQuizScore'"), 1u) << "SelectedLevel " << c.selected;
        world.DestroyImmediate(quiz->gameObject());
    }
}

TEST_F(Target, AnEmptyTableCompletesNothingAndSaysSo) {
    MathQuizManager* quiz = Make(1, {});
    world.Frame(0.01);
    Engine::ScopedLogCapture log;
    // With no target there is nothing to reach, so even a high score completes nothing. The second
    // call shows that the log line isn't repeated.
    quiz->CheckComplete(1000);
    quiz->CheckComplete(1000);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(log->Count("'TargetQuizScore' is empty"), 1u);
}

TEST_F(Target, ASecondCheckerClearsTheSharedOneAndAGoneOneMakesRoom) {
    MathQuizManager* first = Make(1);
    EXPECT_EQ(MathQuizManager::Instance.Get(), first);
    // A second checker doesn't replace the first: the registration is emptied and neither of them
    // holds it.
    Make(1);
    EXPECT_EQ(MathQuizManager::Instance.Get(), nullptr);
    world.DestroyImmediate(first->gameObject());
    MathQuizManager* third = Make(1);
    EXPECT_EQ(MathQuizManager::Instance.Get(), third)
        << "the registration was empty, so the new one takes it";
}

TEST_F(Target, WithoutALevelFlowTheCompletionIsLoggedNotACrash) {
    // Built by hand, since Make would add the UiManager this test has to do without. With one
    // entry in the table, 1 is the nearest target for whatever level is read.
    auto* quiz = world.CreateGameObject("MathQuizManager")->AddComponent<MathQuizManager>();
    quiz->TargetQuizScore = {1};
    world.Frame(0.01);
    Engine::ScopedLogCapture log;
    quiz->CheckComplete(1);
    EXPECT_TRUE(log->Contains("Level Completed"));
    EXPECT_TRUE(log->Contains("no UiManager is registered"));
}
