// The controller's states: opening fade, panels, Escape and resume, the day/night cycle.
#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/shape/RunnerFixture.h"

// Drives the controller through its fade, menu, game, exit and over states and checks that the
// state, the visible panel and the clock agree after each step. Buttons are pressed by calling
// their handlers directly, while Escape goes through the input queue and takes two frames. The
// time scale is shared by the exit panel and the level's own pause, so at 0 frames still step but
// the run stands still. The day/night tests run for many seconds of game time with the ball
// switched off, so that no crash can end the run.
TEST_F(Runner, OpeningFadeCountsFramesNotSeconds) {
    Open();
    int frames = 0;
    // The limit of 500 makes a fade that never ends fail the test instead of hanging it. Frames
    // here last twice the usual 1/60 s, so a fade timed in seconds would finish in about 50 of
    // them, not 100.
    while (game().gameState == gameScript::GameState::fadeblackout && frames < 500) {
        world.Frame(1.0 / 30); // per frame, not per second
        ++frames;
    }
    EXPECT_NEAR(frames, 100, 2);
    EXPECT_FALSE(Shown("Fader"));
    EXPECT_TRUE(Shown("MenuPanel"));
}

TEST_F(Runner, PanelsFollowTheButtons) {
    OpenToMenu();
    game().showRules();
    EXPECT_TRUE(Shown("RulePanel"));
    EXPECT_FALSE(Shown("MenuPanel"));
    // The rules are only a panel over the menu: the state does not change, so nothing has to be
    // restored when they close.
    EXPECT_EQ(game().gameState, gameScript::GameState::menu);
    game().exitRules();
    EXPECT_FALSE(Shown("RulePanel"));
    EXPECT_TRUE(Shown("MenuPanel"));
    game().playGame();
    EXPECT_FALSE(Shown("MenuPanel"));
    EXPECT_TRUE(game().inGame());
}

TEST_F(Runner, EscapeFreezesARunAndResumeContinuesIt) {
    OpenToMenu();
    StartRun();
    Frames(30);
    Key(Engine::KeyCode::Escape);
    EXPECT_EQ(game().gameState, gameScript::GameState::exit);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_TRUE(Shown("ExitPanel"));
    const float z = Find("cube")->transform().Position().z;
    const int tiles = game().NumOfTiles();
    Frames(30);
    // Exact equality is intended: with the time scale at 0 the ball may not drift at all, although
    // 30 frames are stepped.
    EXPECT_FLOAT_EQ(Find("cube")->transform().Position().z, z);
    EXPECT_EQ(game().NumOfTiles(), tiles);

    game().resumeGame();
    EXPECT_FALSE(Shown("ExitPanel"));
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_TRUE(game().inGame());
    Frames(30);
    // Half a second at 6 units a second is about 3 units; asking for more than 2 leaves some
    // slack.
    EXPECT_GT(Find("cube")->transform().Position().z, z + 2);
    EXPECT_EQ(game().score, 0); // the same run, not a new board
}

TEST_F(Runner, EscapeOutsideARunLeavesTheClockAndResumeGoesToTheMenu) {
    OpenToMenu();
    Key(Engine::KeyCode::Escape);
    EXPECT_EQ(game().gameState, gameScript::GameState::exit);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_FALSE(Shown("MenuPanel"));
    const int tiles = game().NumOfTiles();
    game().resumeGame();
    EXPECT_EQ(game().gameState, gameScript::GameState::menu);
    EXPECT_TRUE(Shown("MenuPanel"));
    EXPECT_EQ(game().NumOfTiles(), tiles); // the plane is still there: no rebuild

    // After a game whose plane has dropped away, resuming from the exit panel builds a new board.
    StartRun();
    // Five seconds carry the ball about 30 units, still on the opening stretch of plain tiles that
    // reaches z 63, so no hurdle ends the run before gameOver is called below.
    Frames(300);
    ASSERT_FALSE(world.Find("Plane"));
    game().gameOver();
    Key(Engine::KeyCode::Escape);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    EXPECT_FALSE(Shown("GameOverPanel"));
    const int played = game().NumOfTiles();
    game().resumeGame();
    // The same step of 20 as after a retry, which shows that a whole board was laid.
    EXPECT_EQ(game().NumOfTiles(), played + 20);
    EXPECT_TRUE(world.Find("Plane"));
}

TEST_F(Runner, NightFallsAfterFifteenSecondsOfRunAndDayReturns) {
    OpenToMenu();
    auto* camera = Engine::Camera::MainOf(world);
    auto* light = Find("DayLight")->GetComponent<Engine::Light>();
    // Held from before the run: the night colour read through it below shows that this very
    // material is recoloured, not replaced by another.
    const auto tileMat = game().tileMat;
    // Ten seconds in the menu. If they counted, night would already have come by the check at 14
    // seconds of run, and the light would no longer be at 1.
    Frames(600); // menu time does not count
    StartRun();
    // Keep the ball alive for the whole cycle: it has no part in the colours.
    Find("Jelly")->SetActive(false);
    Frames(14 * 60);
    EXPECT_FLOAT_EQ(light->intensity, 1);
    EXPECT_FALSE(game().CamColorLerp());
    // This brings the run to about 16 seconds: past the 15 second mark, with another second for
    // the colours to finish blending. CamColorLerp is false on both sides of the blend, so the
    // light and colours have to tell night from day.
    Frames(62 + 60);
    EXPECT_FALSE(game().CamColorLerp());
    EXPECT_LE(light->intensity, 0.02f);
    EXPECT_LT(camera->backgroundColor.r, 0.02f);
    EXPECT_NEAR(tileMat->color.g, 0.03125f, 0.02f);
    EXPECT_NEAR(tileMat->color.b, 0.04296875f, 0.02f);
    EXPECT_EQ(game().Direction(), -1);
    Frames(15 * 60 + 30);
    EXPECT_GE(light->intensity, 0.98f);
    EXPECT_GT(camera->backgroundColor.r, 0.73f);
    EXPECT_EQ(game().Direction(), 1);
}

TEST_F(Runner, TheExitPanelAndTheLevelsPauseKeepOneStateInEitherOrder) {
    OpenToMenu();
    StartRun();
    Frames(30);
    // The back key while the level's pause screen is up belongs to the pause screen.
    ui->PauseScreen = world.CreateGameObject("PauseScreen");
    ui->OnPauseButtonPressed();
    Key(Engine::KeyCode::Escape);
    // Escape must not move the controller to its exit state here, or two pauses would hold the run
    // at once.
    EXPECT_EQ(game().gameState, gameScript::GameState::game);
    EXPECT_FALSE(Shown("ExitPanel"));
    ui->OnResumeButtonClick();
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    // The exit panel first, then the level's pause and its Play: the run stays frozen until "Play on".
    Key(Engine::KeyCode::Escape);
    ASSERT_TRUE(Shown("ExitPanel"));
    ui->OnPauseButtonPressed();
    // In the first half this same call set the clock back to 1. Now the exit panel still holds the
    // run, so the clock has to stay at 0 until resumeGame.
    ui->OnResumeButtonClick();
    const float z = Find("cube")->transform().Position().z;
    Frames(30);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(Find("cube")->transform().Position().z, z);
    game().resumeGame();
    EXPECT_TRUE(game().inGame());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    Frames(30);
    EXPECT_GT(Find("cube")->transform().Position().z, z + 2);
    // A second jelly would mean that resuming had built a new ball beside the old one.
    EXPECT_EQ(world.FindObjectsOfType<jelly>().size(), 1u);
}

TEST_F(Runner, EscapeDuringTheOpeningFadeDropsItAndTheMenuFollows) {
    Open();
    // 20 frames are well inside the fade of about 100, so Escape arrives while the cover is still
    // up.
    Frames(20);
    Key(Engine::KeyCode::Escape);
    EXPECT_FALSE(Shown("Fader")) << "no cover left over the rest of the visit";
    game().resumeGame();
    EXPECT_EQ(game().gameState, gameScript::GameState::menu);
    EXPECT_TRUE(Shown("MenuPanel"));
}

TEST_F(Runner, AtNightTheLaneEdgesHurdlesAndBallGlowWhileTheTilesKeepTheNightColour) {
    OpenToMenu();
    StartRun();
    Find("Jelly")->SetActive(false); // the ball stays for the cycle; its shapes are looked at below
    // The same 16 seconds as in the night test; the assertion after it stops the test if night has
    // not come, since the glow checks would then mean nothing.
    Frames(14 * 60 + 62 + 60);
    ASSERT_LE(Find("DayLight")->GetComponent<Engine::Light>()->intensity, 0.02f);
    EXPECT_NEAR(game().tileMat->color.b, 0.04296875f, 0.02f) << "the night colour is kept";
    // Gives the brightest emission channel, and 0 when the object, its renderer or its material is
    // absent, so a missing part fails its threshold instead of crashing the test.
    auto glow = [](const Engine::GameObject* go) {
        const auto* r = go ? go->GetComponent<Engine::MeshRenderer>() : nullptr;
        const auto m = r ? r->sharedMaterial() : nullptr;
        return m ? std::max({m->emissionColor.r, m->emissionColor.g, m->emissionColor.b}) : 0.0f;
    };
    int hurdles = 0;
    for (Engine::GameObject* tile : Tiles()) {
        for (const char* edge : {"LaneEdgeLeft", "LaneEdgeRight"}) {
            Engine::Transform* e = tile->transform().Find(edge);
            ASSERT_NE(e, nullptr) << "every tile has both edges";
            EXPECT_GE(glow(e->gameObject()), 0.4f);
            EXPECT_EQ(e->gameObject()->GetComponent<Engine::Collider>(), nullptr) << "drawn only";
        }
        for (Engine::Transform* part : tile->transform().Children())
            if (part->gameObject()->CompareTag("gameove") &&
                part->gameObject()->GetComponent<Engine::MeshRenderer>()) {
                ++hurdles;
                EXPECT_GE(glow(part->gameObject()), 0.2f) << part->gameObject()->name;
            }
    }
    // Without this the hurdle check would pass unnoticed on a lane that happened to hold no
    // hurdles.
    EXPECT_GT(hurdles, 0);
    // Jelly was switched off above and a ball shows one shape at a time, so the lookup has to
    // include inactive objects.
    for (const char* shape : {"Jelly/Ball/Body", "Jelly/Pillar/Body", "Jelly/Slab/Body"})
        EXPECT_GE(glow(world.Find(shape, true)), 0.2f) << shape;
}
