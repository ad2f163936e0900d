// The time bar and the end of a game: how fast the bar drains at each in-game level, when the game
// ends, and everything a game over does, in its order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MathSceneFixture.h"
#include "math/GameManager.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/AdTestCard.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using Obrisk::MathGame::GameManager;

// These tests play the real scene and read the bar, the running flag, the store, the sounds and
// the adverts from outside. A test opens the scene, starts a game, then steps frames, because the
// bar drains and the end of the game is noticed only as frames tick. Answers change the bar
// between ticks: a right one refills it, a wrong one cuts it. The game over tests let the bar run
// out and then check what was stored, announced and shown.
class Timer : public MathScene {};

TEST_F(Timer, TheBarLosesTheRootOfTheLevelOverAHundredPlusAHundredthEachFrame) {
    Open();
    StartGame();
    struct Case {
        int level;
        float loss;
    };
    // Loss is sqrt(level) / 100 + 0.01. Level 4 gives 0.02 + 0.01 = 0.03; level 2 gives 0.024142,
    // listed rounded, which the 1e-4 tolerance absorbs.
    const Case cases[] = {{1, 0.02f}, {2, 0.0241f}, {4, 0.03f}, {9, 0.04f}, {16, 0.05f}, {25, 0.06f}};
    for (const Case& c : cases) {
        gm().level = c.level;
        const float before = Bar();
        Frames(1);
        EXPECT_NEAR(before - Bar(), c.loss, 1e-4) << "in-game level " << c.level;
    }
}

TEST_F(Timer, AFullBarLastsFiftyTicksPerUnitAtTheFirstLevel) {
    Open();
    ASSERT_TRUE(Press("PlayButton")); // the game starts with the press: one tick then, one in its frame
    // Level 1 loses 0.02 a tick, so one unit lasts 1 / 0.02 = 50 ticks.
    const int ticks = gm().timeTotalGame * 50;
    // Two ticks went with the press, so these bring the count to ticks - 1: a sliver of bar is
    // left and the next frame must end the game.
    Frames(ticks - 3);
    EXPECT_TRUE(gm().IsRunning());
    EXPECT_GT(Bar(), 0);
    Frames(1);
    EXPECT_FALSE(gm().IsRunning()) << "over at tick " << ticks;
    EXPECT_EQ(Bar(), 0);
}

TEST_F(Timer, AWrongAnswerOnALowBarEmptiesItAndTheNextTickEndsTheGame) {
    Open();
    StartGame();
    const float fifth = static_cast<float>(gm().timeTotalGame / 5);
    // Drain to a fifth or less first, so that the cut for a wrong answer is larger than what is
    // left and the bar has to stop at exactly 0.
    while (Bar() > fifth)
        Frames(1);
    Find(ButtonLabelled(RightLabel(), false))->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(Bar(), 0);
    // The press itself does not end the game; the empty bar is acted on by the following tick.
    EXPECT_TRUE(gm().IsRunning());
    Frames(1);
    EXPECT_FALSE(gm().IsRunning());
}

TEST_F(Timer, ARightAnswerAlwaysRefillsTheBar) {
    Open();
    StartGame();
    // At 0.02 a frame these drain 0.1, 6 and 11.2 units: nearly full, part used and low. Three
    // right answers keep the game at level 1, so the rate stays the same.
    for (int drain : {5, 300, 560}) {
        Frames(drain);
        ASSERT_TRUE(gm().IsRunning());
        Find(ButtonLabelled(RightLabel(), true))->GetComponent<Engine::Button>()->Press();
        // Exact equality, since the refill sets the full value whatever was left instead of adding
        // to it.
        EXPECT_EQ(Bar(), static_cast<float>(gm().timeTotalGame)) << "after " << drain << " frames";
        Frames(13);
    }
}

TEST_F(Timer, GameOverStoresTheRecordsBringsTheMenuBackTellsListenersSoundsAndAsksForAnAdvert) {
    Open(3, /*adverts=*/true);
    Frames(3);
    Engine::AdSystem::Of(world).TakeShown();
    StartGame();
    EXPECT_TRUE(Has(Played(), "MathMusic"));
    for (int n = 0; n < 6; ++n)
        AnswerRightAndWait(); // in-game level 2 after five
    ASSERT_EQ(gm().level, 2);

    std::vector<std::string> calls;
    // Two listeners, to show that they are called in the order they were added, once each.
    const int first = GameManager::OnGameOver.AddListener([&] {
        calls.push_back("first");
        // Already stored when the listeners hear of it, and the menu is on its way.
        EXPECT_EQ(store.GetInt("LAST_SCORE"), 6);
        EXPECT_TRUE(Shown("MENU"));
    });
    const int second = GameManager::OnGameOver.AddListener([&] { calls.push_back("second"); });
    // Discards adverts shown so far, so the check below sees only the one the game over asks for.
    Engine::AdSystem::Of(world).TakeShown();
    while (gm().IsRunning())
        Frames(1);
    // OnGameOver is static and the lambdas capture locals by reference, so both must be removed
    // before this test returns.
    GameManager::OnGameOver.RemoveListener(first);
    GameManager::OnGameOver.RemoveListener(second);

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(store.GetInt("LAST_SCORE"), 6);
    EXPECT_EQ(store.GetInt("LAST_LEVEL"), 2);
    EXPECT_EQ(store.GetInt("LAST_SCORE_IS_NEW_BEST"), 1);
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 6);
    EXPECT_TRUE(Has(Played(), "gameOver"));
    EXPECT_EQ(Engine::AdSystem::Of(world).TakeShown(), std::vector<std::string>{"B"});

    // The menu grows in over the shrinking game panel; then the game panel is gone and its music with it.
    // Behind the advert the game stands still, so the player closes it first.
    EXPECT_TRUE(Shown("MENU"));
    EXPECT_TRUE(Shown("GAME"));
    ASSERT_NE(Engine::AdSystem::Of(world).Card(), nullptr);
    Engine::AdSystem::Of(world).Card()->Close();
    Frames(kTransitionFrames);
    EXPECT_FALSE(Shown("GAME"));
    Engine::AudioSource* music = Singleton<SoundManager>::Instance()->BGAudioSource().Get();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(Timer, AGameWithoutARightAnswerStillWritesItsRecords) {
    Open();
    StartGame();
    while (gm().IsRunning())
        Frames(1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("LAST_SCORE", -1), 0);
    EXPECT_EQ(store.GetInt("LAST_LEVEL", -1), 1);
    EXPECT_EQ(store.GetInt("LAST_SCORE_IS_NEW_BEST", -1), 0);
    EXPECT_FALSE(store.HasKey("BEST_SCORE")) << "0 does not beat a best that reads 0";
}

TEST_F(Timer, AStoppedClockStopsTheBar) {
    Open();
    StartGame();
    const float bar = Bar();
    world.SetTimeScale(0);
    Frames(200);
    EXPECT_EQ(Bar(), bar);
    EXPECT_TRUE(gm().IsRunning());
    world.SetTimeScale(1);
    // Only one tick is lost: the 200 stopped frames, worth 4 units, are not caught up afterwards.
    Frames(1);
    EXPECT_NEAR(Bar(), bar - 0.02f, 1e-4);
}

TEST_F(Timer, WithoutATimeBarTheGameRunsWithoutALimitAndSaysSo) {
    Open();
    Engine::ScopedLogCapture log;
    // The bar goes before the game starts, because the start is where its absence is logged.
    world.DestroyImmediate(Find("slider"));
    StartGame();
    EXPECT_TRUE(log->Contains("'slider' is not set; this game has no time limit"));
    Frames(2000);
    EXPECT_TRUE(gm().IsRunning());
    AnswerWrong(); // no bar to cut: nothing breaks
    AnswerRight();
    EXPECT_EQ(gm()._score, 1);
}

TEST_F(Timer, TheFillIsShortenedWithItsRoundedEndAndTheHandleSitsOnItsEnd) {
    Open();
    StartGame();
    Engine::GameObject* fill = Find("TimeFill");
    Engine::GameObject* handle = Find("TimeHandle");
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(handle, nullptr);
    const Engine::Rect area = Engine::RectTransform::ScreenRectOf(Find("Fill Area"));
    for (float left : {1.0f, 0.5f, 0.1f}) {
        gm().slider->SetNormalizedValue(left);
        Frames(1);
        // Read back rather than using `left`, as the frame just played has drained a little more.
        const float t = gm().slider->normalizedValue();
        const Engine::Rect f = Engine::RectTransform::ScreenRectOf(fill);
        const Engine::Rect h = Engine::RectTransform::ScreenRectOf(handle);
        EXPECT_FLOAT_EQ(fill->GetComponent<Engine::Image>()->fillAmount, 1) << "never clipped square";
        EXPECT_NEAR(f.width, area.width * t, 0.5f) << left;
        EXPECT_NEAR(f.xMin(), area.xMin(), 0.5f);
        EXPECT_GE(h.xMin(), area.xMin() - 0.5f) << "the handle stays on the track";
        EXPECT_LE(h.xMax(), area.xMax() + 0.5f);
        EXPECT_TRUE(h.xMin() <= f.xMax() && f.xMax() <= h.xMax()) << "the fill ends under the handle";
    }
    // Drawn later than the fill (a later sibling), so the handle is on top.
    const auto& siblings = fill->transform().Parent()->Children();
    // Both iterators come from the same child list, so the smaller one is the earlier sibling.
    EXPECT_LT(std::find(siblings.begin(), siblings.end(), &fill->transform()),
              std::find(siblings.begin(), siblings.end(), &handle->transform()));
    EXPECT_FALSE(gm().slider->Enabled()) << "the slider keeps the time; the pictures show it";
}
