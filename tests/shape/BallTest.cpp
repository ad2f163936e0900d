// The ball: shape switching, tap scoring, falling, crashing, scoring through openings, level target.
#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/shape/RunnerFixture.h"
#include "tests/support/engine/UiSupport.h"

namespace {
std::string ShownName() {
    return App::AutoplayShape::ShownShape();
}
} // namespace

TEST_F(Runner, TapsCycleTheShapesDuringARunOnly) {
    OpenToMenu();
    EXPECT_EQ(ShownName(), "Ball");
    Tap(900); // menu
    game().showRules();
    Tap(900);
    game().exitRules();
    EXPECT_EQ(ShownName(), "Ball");

    StartRun();
    const char* const cycle[] = {"Pillar", "Slab", "Ball", "Pillar"};
    for (const char* expected : cycle) {
        Tap(900);
        EXPECT_EQ(ShownName(), expected);
        EXPECT_EQ(std::count_if(jelly::Instance->shapes.begin(), jelly::Instance->shapes.end(),
                                [](const auto& s) { return s->ActiveSelf(); }),
                  1);
    }
    // A new shape takes over where the old one was.
    const float z = Find("cube")->transform().Position().z;
    EXPECT_NEAR(jelly::Instance->Shown()->transform().Position().z, z, 0.2);

    Key(Engine::KeyCode::Escape); // exit state
    Tap(900);
    EXPECT_EQ(ShownName(), "Pillar");
    game().resumeGame();
    game().gameOver(); // over state
    Tap(900);
    EXPECT_EQ(ShownName(), "Pillar");
}

TEST_F(Runner, OnlyTheLeftHalfOfTheScreenScores) {
    OpenToMenu();
    StartRun();
    struct Case {
        float x;
        int points;
    };
    // 1080 pixels wide: half is 540, and 540 itself is the right half.
    for (Case c : {Case{539, 1}, Case{540, 0}, Case{0, 1}, Case{1079, 0}}) {
        const int before = game().score;
        const std::string shape = ShownName();
        Tap(c.x);
        EXPECT_EQ(game().score - before, c.points) << "x = " << c.x;
        EXPECT_NE(ShownName(), shape) << "every tap switches, x = " << c.x;
    }
}

TEST_F(Runner, SpaceScoresOnlyWithThePointerOnTheLeft) {
    OpenToMenu();
    StartRun();
    auto& input = Engine::Input::System(world);
    input.QueuePointerMove({100, 360});
    Key(Engine::KeyCode::Space);
    EXPECT_EQ(game().score, 1);
    input.QueuePointerMove({800, 360});
    Key(Engine::KeyCode::Space);
    EXPECT_EQ(game().score, 1);
    EXPECT_EQ(ShownName(), "Ball"); // the key does not switch
}

TEST_F(Runner, PadAIsATapWhereverThePointerWasLeftButNotWhileTheRingIsUp) {
    OpenToMenu();
    StartRun();
    auto& input = Engine::Input::System(world);
    input.QueuePointerMove({800, 360}); // right half: a finger there would not score
    const std::string shape = ShownName();
    Key(Engine::KeyCode::PadA);
    EXPECT_EQ(game().score, 1);
    EXPECT_NE(ShownName(), shape) << "A switches the shape as a tap does";
    // A step of the d-pad puts the focus on a button (the ring is up): A then presses it, no tap.
    Engine::GameObject* hud = world.CreateGameObject("PadHud");
    hud->AddComponent<Engine::Canvas>()->sortingOrder = 50;
    Engine::GameObject* corner = world.CreateGameObject("Corner", &hud->transform());
    TestSupport::PlaceBox(corner, 1100, 600, 100, 80);
    corner->AddComponent<Engine::Image>();
    corner->AddComponent<Engine::Button>();
    Key(Engine::KeyCode::PadDown);
    Engine::Button* focused = Engine::UiEventSystem::FocusRingButton(world);
    ASSERT_NE(focused, nullptr) << "the run's own buttons take the focus";
    int presses = 0;
    focused->onClick.AddListener([&presses] { ++presses; }, "Counted");
    const int before = game().score;
    const std::string now = ShownName();
    Key(Engine::KeyCode::PadA);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(game().score, before);
    EXPECT_EQ(ShownName(), now);
}

TEST_F(Runner, TheTapThatStartsTheRunIsNoTapOfTheRun) {
    OpenToMenu();
    // A finger on the Play button, which is on the left half: it starts the run and nothing else.
    Engine::GameObject* play = Find("playGame");
    const Engine::Vector2 at = Engine::UiEventSystem::ScreenCenter(play);
    ASSERT_LT(at.x, 540);
    ASSERT_EQ(Engine::UiEventSystem::HitTest(world, at), play->GetComponent<Engine::Button>());
    Engine::Input::System(world).QueueTap(at);
    Frames(2);
    EXPECT_TRUE(game().inGame());
    EXPECT_EQ(ShownName(), "Ball");
    EXPECT_EQ(game().score, 0);
}

TEST_F(Runner, FallingOffCuesOnceThenEndsTheGameBelowMinusTen) {
    OpenToMenu();
    StartRun();
    Engine::ScopedLogCapture cap;
    for (Engine::GameObject* t : world.FindGameObjectsWithTag("Tile"))
        world.Destroy(t);
    world.Destroy(world.Find("Plane"));
    auto* ball = jelly::Instance->Shown()->GetComponent<playerController>();
    int cueFrame = -1;
    for (int i = 0; i < 300 && game().inGame(); ++i) {
        world.Frame(kDt);
        if (cueFrame < 0 && ball->fallingDown) {
            cueFrame = i;
            auto* music = Find("Music")->GetComponent<Engine::AudioSource>();
            EXPECT_EQ(music->clip->name(), "runnerGameOverMusic");
            EXPECT_FALSE(music->loop);
            EXPECT_TRUE(game().inGame()); // a cue, not yet the end
        }
    }
    EXPECT_GE(cueFrame, 0);
    EXPECT_EQ(game().gameState, gameScript::GameState::over);
    world.Frame(kDt);
    EXPECT_FALSE(world.Find("Jelly"));
    EXPECT_EQ(store.GetInt("GamesPlayed"), 1);
}

TEST_F(Runner, ACrashRemovesTheBallAndTheSparkleClearsItselfASecondLater) {
    OpenToMenu();
    StartRun();
    Engine::ScopedLogCapture cap;
    // Without taps the ball keeps its round shape, which only the hoop lets through.
    for (int i = 0; i < 60 * 120 && game().inGame(); ++i)
        world.Frame(kDt);
    ASSERT_EQ(game().gameState, gameScript::GameState::over);
    EXPECT_TRUE(cap->Contains("Wall") || cap->Contains("Bar") || cap->Contains("Top"));
    world.Frame(kDt);
    EXPECT_FALSE(world.Find("Jelly"));
    EXPECT_TRUE(Shown("GameOverPanel"));
    ASSERT_TRUE(world.Find("Sparkle"));
    Frames(50);
    EXPECT_TRUE(world.Find("Sparkle"));
    Frames(15);
    EXPECT_FALSE(world.Find("Sparkle"));
}

TEST_F(Runner, AWellPlayedRunScoresThroughHurdlesToTheLevelTarget) {
    OpenToMenu(1);
    int completions = 0;
    ui->OnLevelCompleted.AddListener([&] { ++completions; }, "test");
    StartRun();
    for (int i = 0; i < 60 * 90 && completions == 0 && game().inGame(); ++i) {
        if (App::AutoplayShape::WantsTap(world))
            Tap(900);
        else
            world.Frame(kDt);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(game().score, ShapeQuizManager::Instance->TargetQuizScore[0]);
    // The in-level flow froze the game and stored the next level of this mode.
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_EQ(store.GetInt("UnlockLevel_2"), 2);
    EXPECT_TRUE(game().inGame());
    EXPECT_TRUE(world.Find("Jelly"));
}

TEST_F(Runner, TheLevelCheckRaisesAtTheTargetEveryTime) {
    Open(4);
    ShapeQuizManager& quiz = *ShapeQuizManager::Instance;
    ASSERT_EQ(quiz.selectedLevel, 3);
    quiz.TargetQuizScore = {10, 10, 10, 10};
    int completions = 0;
    ui->OnLevelCompleted.AddListener([&] { ++completions; }, "test");
    Engine::ScopedLogCapture cap;
    quiz.CheckComplete(9);
    EXPECT_EQ(completions, 0);
    quiz.CheckComplete(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(cap->Contains("Level Completed"));
    quiz.CheckComplete(11);
    EXPECT_EQ(completions, 2);
    // A level the table does not hold: a log line, no event, no crash.
    quiz.selectedLevel = 12;
    quiz.CheckComplete(99);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(cap->Contains("no target for level 13"));
}
