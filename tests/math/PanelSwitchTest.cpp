// The math mode's panel switcher and the button base its buttons share, on a small scene of their own.
#include <gtest/gtest.h>

#include <string>

#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "math/ButtonHelper.h"
#include "math/GameManager.h"
#include "math/MenuManager.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

using MenuCorvel::MenuManager;

namespace {

// Counts how often its panel is switched on: a game starts at that moment.
class EnableProbe : public Engine::Component {
public:
    // Stays 0 as long as the panel has never been enabled, so even a brief flash during loading is
    // caught.
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Overrides only the press itself. Registering and removing the handler is left to the base, which
// is the part under test.
class CountingButton : public Obrisk::MathGame::ButtonHelper {
public:
    int presses = 0;
    void OnClicked() override { ++presses; }
};

} // namespace

class Panels : public ::testing::Test {
protected:
    // At this step the 0.2 s shrink takes 12 frames and a whole change, shrink and then growth,
    // about 24.
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        // The batch holds back waking until SetUp ends, so the switcher already has its panels and
        // colour when it wakes.
        Engine::World::Batch batch(world);
        // The switcher first: it wakes first and hides the game panel before anything on it is enabled.
        switcher = world.CreateGameObject("Switcher")->AddComponent<MenuManager>();
        menu = world.CreateGameObject("MENU");
        game = world.CreateGameObject("GAME");
        setting = world.CreateGameObject("SETTING");
        probe = game->AddComponent<EnableProbe>();
        background = world.CreateGameObject("Background")->AddComponent<Engine::Image>();
        switcher->MENU = menu;
        switcher->GAME = game;
        switcher->SETTING = setting;
        switcher->BACKGROUND_BACK = background;
        switcher->NORMAL_COLOR = {1, 1, 1, 1};
    }
    // Runs while the world and the store still exist, since the fixture's members are destroyed
    // only afterwards.
    void TearDown() override { TestSupport::ResetProcess(); }

    static float ScaleOf(Engine::GameObject* go) { return go->transform().localScale.x; }

    // Declared before the world, so it is destroyed after it and outlives the components in it.
    Engine::Store store;
    Engine::World world;
    Engine::GameObject* menu = nullptr;
    Engine::GameObject* game = nullptr;
    Engine::GameObject* setting = nullptr;
    EnableProbe* probe = nullptr;
    Engine::Image* background = nullptr;
    MenuManager* switcher = nullptr;
};

TEST_F(Panels, TheModeOpensOnItsMenuWhateverTheSceneWasSavedWith) {
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_FALSE(game->ActiveSelf());
    EXPECT_FALSE(setting->ActiveSelf());
    // All three panels were created active, so a count of 0 proves the game panel was hidden
    // before its components were enabled.
    EXPECT_EQ(probe->enables, 0);
}

TEST_F(Panels, TheIncomingPanelIsUpAtOnceAtScaleZeroAndGrowsAfterTheOutgoingOneHasShrunk) {
    switcher->GoToGame();
    // The game panel's components are on from the first moment: the game starts with the press.
    EXPECT_TRUE(game->ActiveSelf());
    EXPECT_EQ(ScaleOf(game), 0);
    EXPECT_EQ(probe->enables, 1);
    EXPECT_EQ(ScaleOf(menu), 1);

    world.Frame(kDt); // the outgoing panel starts shrinking on the next frame
    // The shrink is linear over 0.2 s: one frame leaves (0.2 - 1/60) / 0.2, about 0.917.
    EXPECT_NEAR(ScaleOf(menu), (0.2 - kDt) / 0.2, 1e-5);
    EXPECT_EQ(ScaleOf(game), 0);
    // Stops one frame short of the full 12. At frame 6 the menu is at 0.5 and at frame 11 at about
    // 0.083, still active.
    for (int frame = 2; frame <= 11; ++frame) {
        world.Frame(kDt);
        ASSERT_TRUE(menu->ActiveSelf()) << "frame " << frame;
        EXPECT_NEAR(ScaleOf(menu), std::max(0.0, (0.2 - frame * kDt) / 0.2), 1e-5) << "frame " << frame;
        EXPECT_EQ(ScaleOf(game), 0) << "frame " << frame << ": still waiting out its 0.2 s";
    }
    // Now 14 frames in, about 0.233 s: the shrink is over and the growth has had only some 0.03 s
    // of its 0.2.
    world.Frames(3, kDt);
    EXPECT_FALSE(menu->ActiveSelf()) << "hidden once its change has ended";
    EXPECT_EQ(ScaleOf(menu), 0);
    EXPECT_GT(ScaleOf(game), 0);
    EXPECT_LT(ScaleOf(game), 0.5);

    // 26 frames are about 0.43 s, past the 0.4 s the whole change needs.
    world.Frames(12, kDt);
    EXPECT_TRUE(game->ActiveSelf());
    EXPECT_EQ(ScaleOf(game), 1);
    EXPECT_EQ(probe->enables, 1);
}

TEST_F(Panels, EachChangeMovesItsOwnPairOfPanels) {
    // 30 frames are half a second, so each change has ended before the next begins.
    auto settle = [this] { world.Frames(30, kDt); };
    switcher->OpenSettings();
    settle();
    EXPECT_TRUE(setting->ActiveSelf());
    EXPECT_FALSE(menu->ActiveSelf());
    switcher->CloseSettings();
    settle();
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_FALSE(setting->ActiveSelf());
    switcher->GoToGame();
    settle();
    EXPECT_TRUE(game->ActiveSelf());
    EXPECT_FALSE(menu->ActiveSelf());
    switcher->GoToMenu();
    settle();
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_FALSE(game->ActiveSelf());
    EXPECT_EQ(ScaleOf(menu), 1);
    // A panel that has left keeps scale 0 while it is hidden.
    EXPECT_EQ(ScaleOf(game), 0);
}

TEST_F(Panels, APanelSentBackBeforeItsChangeEndedStaysUpInsteadOfBlinkingOut) {
    switcher->OpenSettings();
    world.Frames(3, kDt);
    // The first change was due to hide the menu at 0.2 s. That pending hide must not strike now
    // that the menu is the incoming panel.
    switcher->CloseSettings(); // a quick child: in and straight back out
    // 40 frames, about 0.67 s, run past the end of both changes, so a late hide would be seen.
    for (int frame = 0; frame < 40; ++frame) {
        world.Frame(kDt);
        ASSERT_TRUE(menu->ActiveSelf()) << "frame " << frame;
    }
    EXPECT_EQ(ScaleOf(menu), 1);
    EXPECT_FALSE(setting->ActiveSelf());
}

TEST_F(Panels, TheBackgroundEasesToItsRestingColourAndHoldsItFromTheFirstSecond) {
    background->color = {0, 0, 0, 1};
    const double dt = 0.25;
    // The factor is the clock itself: 0.25, then 0.25 + 0.75 * 0.5 = 0.625, then 0.625 + 0.375 *
    // 0.75 = 0.90625, and from 1 s on the full distance.
    const float expected[4] = {0.25f, 0.625f, 0.90625f, 1.0f}; // c += (1 - c) * clamp(game time)
    for (float e : expected) {
        world.Frame(dt);
        EXPECT_NEAR(background->color.r, e, 1e-6) << "at " << world.time().time << " s";
    }
    // Past the first second the factor is clamped to 1, so any other colour is replaced within one
    // frame, exactly and in every channel.
    background->color = {0.2f, 0.4f, 0.6f, 1};
    world.Frame(dt);
    EXPECT_EQ(background->color, (Engine::Color{1, 1, 1, 1}));
}

TEST_F(Panels, AMissingPanelIsLoggedAndTheOtherStillMoves) {
    Engine::ScopedLogCapture log;
    // Clears only the switcher's reference; the panel object itself stays in the scene.
    switcher->SETTING.Reset();
    switcher->OpenSettings();
    EXPECT_TRUE(log->Contains("MenuManager.GoIn: the panel is not set"));
    world.Frames(30, kDt);
    EXPECT_FALSE(menu->ActiveSelf()) << "the menu still leaves";
}

TEST_F(Panels, APanelRemovedDuringItsChangeEndsTheChangeQuietly) {
    switcher->GoToGame();
    // One frame in, the menu is shrinking and the game panel is still waiting at scale 0.
    world.Frame(kDt);
    Engine::ScopedLogCapture log;
    world.DestroyImmediate(game); // gone while it waits to grow
    world.Frames(30, kDt);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FALSE(log->Contains("Missing")) << "no fault reached the callback boundary";
}

TEST_F(Panels, AStoppedClockHoldsATransitionWhereItIs) {
    switcher->GoToGame();
    world.Frames(3, kDt);
    const float shrinking = ScaleOf(menu);
    world.SetTimeScale(0);
    // Frames go on but game time does not: at normal speed these 60 would be a second, far more
    // than the change needs.
    world.Frames(60, kDt);
    EXPECT_EQ(ScaleOf(menu), shrinking);
    EXPECT_TRUE(menu->ActiveSelf());
    world.SetTimeScale(1);
    // The change resumes from where it stood, with about 0.35 s of its 0.4 left, and half a second
    // covers that.
    world.Frames(30, kDt);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_EQ(ScaleOf(game), 1);
}

// ---------------------------------------------------------------------------------------------
// The button base

class Helper : public Panels {
protected:
    // Puts the Button on the object before the base that looks for it, in one batch. The parent is
    // a panel, so switching the panel switches the button with it.
    CountingButton* MakeButton(Engine::GameObject* parent) {
        Engine::World::Batch batch(world);
        Engine::GameObject* go = world.CreateGameObject("Counting", &parent->transform());
        button = go->AddComponent<Engine::Button>();
        return go->AddComponent<CountingButton>();
    }
    Engine::Button* button = nullptr;
};

TEST_F(Helper, ThePressHandlerIsRegisteredExactlyWhileTheButtonIsEnabled) {
    CountingButton* b = MakeButton(menu);
    EXPECT_EQ(button->onClick.Count(), 1u);
    EXPECT_TRUE(button->onClick.HasListenerNamed("CountingButton.OnClicked"));
    button->Press();
    EXPECT_EQ(b->presses, 1);

    menu->SetActive(false);
    EXPECT_EQ(button->onClick.Count(), 0u);
    menu->SetActive(true);
    // Activating an active panel is no new enabling, so the handler must not be added again.
    menu->SetActive(true); // no second registration
    EXPECT_EQ(button->onClick.Count(), 1u);

    // Takes the handler off while the button stays enabled; the next enabling puts it back.
    b->RemoveListener();
    button->Press();
    EXPECT_EQ(b->presses, 1);
    b->RemoveListener(); // twice is harmless
    menu->SetActive(false);
    menu->SetActive(true);
    button->Press();
    EXPECT_EQ(b->presses, 2) << "back with the next showing";
}

TEST_F(Helper, TheManagersAreFoundOnceAndFoundAgainWhenTheKeptOneIsGone) {
    CountingButton* b = MakeButton(menu);
    EXPECT_EQ(b->menuManager(), switcher);
    // The lookup leaves its result in this field, which later calls use while the object lives.
    EXPECT_EQ(b->_menuManager.Get(), switcher);
    // The game controller waits on its hidden panel: it is still found.
    auto* gm = setting->AddComponent<Obrisk::MathGame::GameManager>();
    EXPECT_EQ(b->gameManager(), gm);

    auto* second = world.CreateGameObject("Switcher2")->AddComponent<MenuManager>();
    EXPECT_EQ(b->menuManager(), switcher) << "kept";
    // With the kept manager destroyed, the next call searches again and finds the second one.
    world.DestroyImmediate(switcher->gameObject());
    EXPECT_EQ(b->menuManager(), second);

    world.DestroyImmediate(second->gameObject());
    Engine::ScopedLogCapture log;
    EXPECT_EQ(b->menuManager(), nullptr);
    EXPECT_TRUE(log->Contains("no MenuManager in the scene"));
}

TEST_F(Helper, AButtonBaseWithoutAButtonSaysSo) {
    // Capturing starts before the object is made, because the message comes while the component is
    // being added.
    Engine::ScopedLogCapture log;
    world.CreateGameObject("Bare", &menu->transform())->AddComponent<CountingButton>();
    EXPECT_TRUE(log->Contains("there is no Button on the object"));
}
