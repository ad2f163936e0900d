// A controller whose content is missing pieces: log lines, no crash, the rest still works.
#include "platform/render/Camera.h"
#include "tests/shape/RunnerFixture.h"

TEST_F(Runner, ABareControllerLogsWhatIsMissingAndKeepsGoing) {
    Engine::ScopedLogCapture cap;
    Engine::GameObject* go = world.CreateGameObject("GameController");
    auto* bare = go->AddComponent<gameScript>();
    EXPECT_TRUE(cap->Contains("no tile material"));
    EXPECT_TRUE(cap->Contains("no ball template"));
    EXPECT_TRUE(cap->Contains("no tile templates"));
    EXPECT_TRUE(cap->Contains("no main camera"));
    world.Frame(kDt); // no fader: straight to the menu
    EXPECT_EQ(bare->gameState, gameScript::GameState::menu);
    bare->playGame();
    Frames(30);
    bare->addScore(1);
    bare->gameOver();
    bare->retryGame();
    Key(Engine::KeyCode::Escape);
    bare->resumeGame();
    EXPECT_EQ(bare->gameState, gameScript::GameState::menu);
    EXPECT_EQ(store.GetInt("GamesPlayed"), 1);
}

TEST_F(Runner, ASpoiledHurdleSetupMeansNoHurdlesRatherThanAFault) {
    OpenToMenu();
    StartRun();
    // A period spoiled to zero would never come round: no hurdles, no division by zero.
    game().showHurdlesAfterNumOfTiles = 0;
    for (int i = 0; i < 20; ++i) {
        game().buildTile(false);
        EXPECT_FALSE(IsHurdle(LastTile()));
    }
    // With the plain tile alone there is no hurdle to draw.
    game().showHurdlesAfterNumOfTiles = 20;
    game().tile.resize(1);
    for (int i = 0; i < 40; ++i)
        game().buildTile(false);
    for (Engine::GameObject* t : Tiles())
        EXPECT_FALSE(IsHurdle(t));
}
