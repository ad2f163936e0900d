// The rating prompt: when it comes, what each answer stores, and that its buttons only answer once it
// has faded in.
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "math/GameManager.h"
#include "math/RateUsManager.h"
#include "platform/core/World.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

using Obrisk::MathGame::GameManager;
using Obrisk::MathGame::RateUsManager;

// The store and the world are members, so each test starts from an empty count and reads or seeds
// the very values the manager works with. No game is played here: the tests raise the game-over
// event themselves.
class RatePrompt : public ::testing::Test {
protected:
    // 0.25 is exact in binary, so four steps add up to exactly 1 and the frame counts don't hang
    // on rounding.
    static constexpr double kDt = 0.25; // the fade moves in quarters

    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        // Stays open until SetUp returns, so the manager's popup and buttons are all set before
        // the batch ends. The first test relies on it: it finds the popup hidden without running a
        // frame.
        Engine::World::Batch batch(world);
        rate = world.CreateGameObject("RateUsManager")->AddComponent<RateUsManager>();
        rate->ANDROIDURL = "https://example.org/store";
        popup = world.CreateGameObject("popupCanvasGroup");
        rate->popupCanvasGroup = popup->AddComponent<Engine::CanvasGroup>();
        yes = Answer("btnYes");
        later = Answer("btnLater");
        never = Answer("btnNever");
        rate->btnYes = yes;
        rate->btnLater = later;
        rate->btnNever = never;
    }
    void TearDown() override { TestSupport::ResetProcess(); }
    // The buttons are children of the popup, so they are shown and hidden along with it.
    Engine::Button* Answer(const std::string& name) {
        return world.CreateGameObject(name, &popup->transform())->AddComponent<Engine::Button>();
    }

    void GameOvers(int n) {
        for (int i = 0; i < n; ++i)
            GameManager::OnGameOver.Invoke();
    }
    int Count() { return store.GetInt("NUMOFLEVELPLAYED", 0); }
    bool Up() const { return popup->ActiveSelf(); }
    float Alpha() const { return popup->GetComponent<Engine::CanvasGroup>()->alpha; }
    // Six quarters are 1.5 s: four take the alpha from 0 to 1, the other two let the fade's end be
    // noticed. A fade out takes as long, so the tests use this for both directions.
    void FadeIn() { world.Frames(6, kDt); } // 1 s of fade and the frames that end it

    Engine::Store store;
    Engine::World world;
    RateUsManager* rate = nullptr;
    Engine::GameObject* popup = nullptr;
    Engine::Button* yes = nullptr;
    Engine::Button* later = nullptr;
    Engine::Button* never = nullptr;
};

TEST_F(RatePrompt, StartsHiddenAndComesAtTheThirtyFirstGameOverThenAtEveryOneUntilAnswered) {
    EXPECT_FALSE(Up());
    EXPECT_EQ(Alpha(), 0);
    GameOvers(30);
    EXPECT_EQ(Count(), 30);
    EXPECT_FALSE(Up());
    GameOvers(1);
    EXPECT_TRUE(Up());
    EXPECT_EQ(Count(), 30) << "showing does not count";
    FadeIn();
    GameOvers(1); // asked again while up: once more from the start (its first step comes at once)
    EXPECT_FLOAT_EQ(Alpha(), 0.25f);
    FadeIn();
    yes->Press();
    EXPECT_EQ(Engine::UrlOpener::TakeOpened(), std::vector<std::string>{"https://example.org/store"})
        << "one set of answer handlers, however often it was asked";
}

TEST_F(RatePrompt, ACountAtTheIntLimitShowsThePromptInsteadOfWrapping) {
    // One more than INT_MAX is signed overflow, so the count must be compared with the limit
    // before it is raised. It is far past 30, so the prompt is due and the stored value stays as
    // it is.
    store.SetInt("NUMOFLEVELPLAYED", INT_MAX);
    GameOvers(1);
    EXPECT_TRUE(Up());
    EXPECT_EQ(Count(), INT_MAX);
}

TEST_F(RatePrompt, TheFadeInTakesASecondAndTheAnswersWaitForIt) {
    GameOvers(31);
    // No frame has run when the prompt opens, so the step taken at once adds nothing and the first
    // frame brings 0.25.
    const float expected[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float a : expected) {
        yes->Press(); // too early: nothing
        world.Frame(kDt);
        EXPECT_FLOAT_EQ(Alpha(), a);
    }
    EXPECT_FALSE(rate->AnswersListening());
    world.Frames(2, kDt); // the frame that finds the fade over hands the buttons their answers
    EXPECT_TRUE(rate->AnswersListening());
    // The four early presses were dropped, not kept for the moment the buttons start to answer.
    EXPECT_TRUE(Engine::UrlOpener::TakeOpened().empty());
    EXPECT_EQ(Count(), 30);
}

TEST_F(RatePrompt, EachAnswerStoresItsCountAndFadesThePromptOut) {
    struct Case {
        const char* what;
        Engine::Button* button;
        int count;
        bool opensStore;
    };
    const Case cases[] = {{"yes", yes, -1, true}, {"later", later, 0, false}, {"never", never, -1, false}};
    for (const Case& c : cases) {
        // One manager serves all three cases. Seeding 30 makes the next game over show the prompt,
        // whatever the case before stored.
        store.SetInt("NUMOFLEVELPLAYED", 30);
        GameOvers(1);
        FadeIn();
        c.button->Press();
        c.button->Press(); // a second tap as it fades out
        EXPECT_EQ(Count(), c.count) << c.what;
        EXPECT_EQ(Engine::UrlOpener::TakeOpened().size(), c.opensStore ? 1u : 0u) << c.what;
        EXPECT_TRUE(Up()) << c.what << ": fading out";
        EXPECT_FALSE(rate->AnswersListening()) << c.what;
        FadeIn();
        EXPECT_FALSE(Up()) << c.what;
        EXPECT_EQ(Alpha(), 0) << c.what;
    }
}

TEST_F(RatePrompt, NeverAgainStaysNeverAgainAndLaterStartsTheCountOver) {
    // -1 is what both "yes" and "never" store. It is a mark and not a count, so a hundred game
    // overs neither raise it nor show the prompt.
    store.SetInt("NUMOFLEVELPLAYED", -1);
    GameOvers(100);
    EXPECT_EQ(Count(), -1);
    EXPECT_FALSE(Up());

    store.SetInt("NUMOFLEVELPLAYED", 30);
    GameOvers(1);
    FadeIn();
    later->Press();
    FadeIn();
    // "Later" stored 0, so these thirty only bring the count back to 30; the next one finds it
    // there and shows the prompt.
    GameOvers(30);
    EXPECT_FALSE(Up());
    GameOvers(1);
    EXPECT_TRUE(Up()) << "the 31st game over after 'Later'";
}

TEST_F(RatePrompt, ABrokenCountStartsOverAndAHiddenManagerDoesNotListen) {
    // -7 is neither the -1 mark nor a possible count. It is taken as 0, and this game over makes
    // it 1.
    store.SetInt("NUMOFLEVELPLAYED", -7);
    GameOvers(1);
    EXPECT_EQ(Count(), 1);

    rate->gameObject()->SetActive(false);
    GameOvers(5);
    EXPECT_EQ(Count(), 1);
}
