// The full-screen card a shown advert puts over the game.
#include <gtest/gtest.h>

#include <utility>

#include "platform/ads/AdNetworkB.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Engine::Vector2;

// A game screen with a pause button near the bottom-left corner, away from the card's panel so only
// the blocker stands over it, and one in the top-right corner, where the close button goes.
class CardFixture : public AdsFixture {
protected:
    // The scene is loaded and given a frame before the controller settles, so the game's buttons
    // exist by the time a test shows a card. Both scene names build the same screen, which lets a
    // test change scenes and still find a pause button to press.
    void SetUp() override {
        AdsFixture::SetUp();
        world.RegisterScene("Gameplay", [this](Engine::World& w) { BuildGameScreen(w); });
        world.RegisterScene("MainMenu", [this](Engine::World& w) { BuildGameScreen(w); });
        world.LoadScene("Gameplay");
        Frames(1);
        controller = SettledController(true, true);
    }

    // Runs again on each load of either scene and points pause and corner at the new buttons. A
    // position worked out from them before a load belongs to the old scene.
    void BuildGameScreen(Engine::World& w) {
        Engine::GameObject* canvas = w.CreateGameObject("GameCanvas");
        canvas->AddComponent<Engine::Canvas>();
        pause = AddButton(w, canvas, "OnPauseButtonPressed", {0, 0}, {160, 100});
        corner = AddButton(w, canvas, "CornerButton", {1, 1}, {-60, -60});
    }
    // The anchor picks the corner of the canvas and at is the offset from it, so {1, 1} with {-60,
    // -60} lies 60 units in from the top right.
    Engine::Button* AddButton(Engine::World& w, Engine::GameObject* canvas, const std::string& name,
                              Vector2 anchor, Vector2 at) {
        Engine::GameObject* go = w.CreateGameObject(name, &canvas->transform());
        auto* rect = go->AddComponent<Engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->anchoredPosition = at;
        rect->sizeDelta = {200, 120};
        go->AddComponent<Engine::Image>();
        auto* b = go->AddComponent<Engine::Button>();
        // Both buttons raise the same counter, so a count of 0 proves that neither was pressed.
        b->onClick.AddListener([this] { ++gamePresses; }, name);
        return b;
    }

    // A finger on the screen: down in the next frame, up in the one after.
    void Tap(Vector2 at) {
        Engine::Input::System(world).QueueTap(at);
        // Two frames are needed because the press and the release fall in different ones. After
        // one frame the finger would still be down.
        Frames(2);
    }
    // Looked up afresh on every call and null when no card is there, so tests need not hold a
    // pointer to a button that goes away with its card.
    Engine::GameObject* CloseButton() { return world.Find("CloseAdvert"); }

    AdsManager* controller = nullptr;
    Engine::Button* pause = nullptr;
    Engine::Button* corner = nullptr;
    int gamePresses = 0;
};

TEST_F(CardFixture, BlocksEveryPressMeantForTheGameUntilClosed) {
    // Taken before the card is up. The same point is tapped with the card shown and again after it
    // is closed, which makes the two results comparable.
    const Vector2 onPause = Engine::UiEventSystem::ScreenCenter(pause->gameObject());
    controller->ShowInterstitialMediation();
    ASSERT_NE(CloseButton(), nullptr);
    Tap(onPause);
    Tap({5, 5});
    EXPECT_EQ(gamePresses, 0);
    // No button is found at the pause button's centre, so the press is swallowed there and not
    // handed to some button of the card.
    EXPECT_EQ(Engine::UiEventSystem::HitTest(world, onPause), nullptr);

    Tap(Engine::UiEventSystem::ScreenCenter(CloseButton()));
    EXPECT_EQ(ads().Card(), nullptr);
    EXPECT_TRUE(log->Contains("HandleInterstitialClosed event received"));
    Frames(1);
    EXPECT_EQ(CloseButton(), nullptr) << "the card is removed once closed";
    // The same tap that counted for nothing under the card now gives exactly 1, so the earlier
    // taps were blocked and not merely delayed.
    Tap(onPause);
    EXPECT_EQ(gamePresses, 1);
}

TEST_F(CardFixture, CloseButtonIsLargeTopRightAndCoversNoGameButton) {
    controller->ShowInterstitialMediation();
    Engine::GameObject* close = CloseButton();
    ASSERT_NE(close, nullptr);
    Engine::Rect r = Engine::RectTransform::ScreenRectOf(close);
    EXPECT_GE(r.width, 96);
    EXPECT_GE(r.height, 96);
    // The screen is 1280 by 720, so the button's right edge must lie beyond 1216 and its top edge
    // beyond 656, that is, within 64 of the corner.
    EXPECT_GT(r.xMax(), 1280 - 64);
    EXPECT_GT(r.yMax(), 720 - 64);
    // The game's own corner button is hidden under the card, not reachable through it.
    EXPECT_EQ(
        Engine::UiEventSystem::HitTest(world, Engine::UiEventSystem::ScreenCenter(corner->gameObject())),
        close->GetComponent<Engine::Button>());
    EXPECT_EQ(close->GetComponent<Engine::Button>()->OperationNames(),
              std::vector<std::string>{"CloseAdvert"});
}

TEST_F(CardFixture, SaysItIsAnAdvertAndWhichNetwork) {
    // The show step is a function because the two networks are reached through different
    // controller calls.
    struct Case {
        std::function<void()> show;
        const char* label;
    };
    const Case cases[] = {
        {[this] { controller->ShowInterstitialMediation(); }, "Test advert \xE2\x80\x94 network A"},
        {[this] { controller->ShowNetworkBInterstitial(); }, "Test advert \xE2\x80\x94 network B"}};
    for (const Case& c : cases) {
        c.show();
        ASSERT_NE(world.Find("AdvertCard/AdvertPanel/AdvertTitle"), nullptr);
        EXPECT_EQ(world.Find("AdvertCard/AdvertPanel/AdvertTitle")->GetComponent<Engine::Text>()->text,
                  "Advert");
        EXPECT_EQ(world.Find("AdvertCard/AdvertPanel/AdvertLabel")->GetComponent<Engine::Text>()->text,
                  c.label);
        // The card must be closed and its frame finished before the next case, since a second
        // advert is refused while one is up and the look-up by path should meet just the new card.
        ads().Card()->Close();
        Frames(1);
    }
}

TEST_F(CardFixture, SurvivesSceneLoadsWhileShownAndClosesAfterThem) {
    controller->ShowInterstitialMediation();
    // Remembered to prove that closing after a scene change still reaches the controller, which
    // then holds a different interstitial.
    auto shown = controller->interstitial;
    world.LoadScene("MainMenu");
    // The new scene is in place after this frame, and only then does pause point at its button.
    Frames(1);
    ASSERT_EQ(world.ActiveSceneName(), "MainMenu");
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_TRUE(CloseButton()->ActiveInHierarchy());
    Tap(Engine::UiEventSystem::ScreenCenter(pause->gameObject())); // the new scene's button
    EXPECT_EQ(gamePresses, 0);
    Tap(Engine::UiEventSystem::ScreenCenter(CloseButton()));
    EXPECT_TRUE(log->Contains("HandleInterstitialClosed event received"));
    EXPECT_NE(controller->interstitial, shown);
    Frames(1);
    EXPECT_EQ(CardsOnScreen(), 0);
}

TEST_F(CardFixture, ClosesWhileTheGameIsFrozen) {
    // Set before the advert is shown, so showing, tapping, closing and the next load all happen at
    // time scale 0.
    world.SetTimeScale(0);
    controller->ShowInterstitialMediation();
    Tap(Engine::UiEventSystem::ScreenCenter(CloseButton()));
    EXPECT_EQ(ads().Card(), nullptr);
    // Closing requests the next interstitial, and its answer comes at the start of a following
    // frame.
    Frames(1);
    EXPECT_TRUE(controller->interstitial->IsLoaded()) << "the next one loads with the game frozen";
}

TEST_F(CardFixture, OnlyOneCardAtATime) {
    controller->ShowInterstitialMediation();
    // Tried twice, straight at the network and then through the controller, because both ways have
    // to respect the card that is up.
    EXPECT_FALSE(Engine::AdNetworkB::Show());
    controller->ShowNetworkBInterstitial();
    EXPECT_TRUE(log->Contains("is already on screen"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"A"});
    EXPECT_EQ(CardsOnScreen(), 1);
}

TEST_F(CardFixture, AClosedCardCanBeFollowedByANewOneInTheSameFrame) {
    controller->ShowNetworkBInterstitial();
    ads().Card()->Close(); // removed at the frame's end, but no longer on screen
    // No frame has run since the close, so the old card still awaits removal while the new one is
    // made. The count after the frame checks that the removal took the old card and spared the new
    // one.
    EXPECT_TRUE(Engine::AdNetworkB::Show());
    Frames(1);
    EXPECT_EQ(CardsOnScreen(), 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"B", "B"}));
}

// Sets the time scale from inside a frame, as a restart button pressed just before its advert does.
struct Ticker : Engine::Component {
    double setScale = -1;
    void Update() override {
        if (setScale >= 0) world().SetTimeScale(std::exchange(setScale, -1));
    }
};

// Behind a shown advert the game stands still: a level's chaser must not walk on while the player
// cannot see it. Whatever time scale the game had (or asked for while the card was up) comes back.
TEST_F(CardFixture, HoldsScaledTimeWhileUpAndGivesTheTimeScaleBack) {
    struct Case {
        double before;
        double setWhileUp; // negative: nobody touches the time scale while the card is up
        double after;
    };
    const Case cases[] = {
        {1, -1, 1},     // a level in play
        {0.5, -1, 0.5}, // slowed play
        {0, -1, 0},     // a result panel's advert: the level stays frozen after it
        {0, 1, 1},      // a restart pressed just before its advert wants normal time afterwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "before " << c.before << ", set while up " << c.setWhileUp);
        world.SetTimeScale(c.before);
        int fired = 0;
        Engine::GameObject* clock = world.CreateGameObject("Clock");
        auto* ticker = clock->AddComponent<Ticker>();
        ticker->Invoke("Tick", 0.05, [&fired] { ++fired; });
        controller->ShowInterstitialMediation();
        ASSERT_NE(ads().Card(), nullptr);
        EXPECT_EQ(world.time().timeScale, 0);
        ticker->setScale = c.setWhileUp;
        Frames(1);
        const double gameTime = world.time().time;
        Frames(30); // half a second of real time
        EXPECT_EQ(world.time().timeScale, 0);
        EXPECT_EQ(world.time().time, gameTime) << "no game time passes behind the card";
        EXPECT_EQ(fired, 0);

        Tap(Engine::UiEventSystem::ScreenCenter(CloseButton()));
        ASSERT_EQ(ads().Card(), nullptr);
        EXPECT_EQ(world.time().timeScale, c.after);
        Frames(10);
        EXPECT_EQ(fired, c.after > 0 ? 1 : 0);
        world.Destroy(clock);
        Frames(1);
    }
}

TEST_F(CardFixture, ACardRemovedWithoutItsCloseButtonStillGivesTimeBack) {
    controller->ShowNetworkBInterstitial();
    ASSERT_EQ(world.time().timeScale, 0);
    world.Destroy(world.Find("AdvertCard"));
    Frames(2);
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(ads().HoldsTime());
}

} // namespace
