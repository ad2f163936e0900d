// Board setup, tile laying, hurdle periods, score and records.
#include <algorithm>
#include <climits>
#include <cmath>

#include "tests/shape/RunnerFixture.h"

// Checks what the board holds after set steps: the tiles in the world, the texts, the stored
// records, and the speed and hurdle period that follow the score. Open stops while the opening
// fade still runs, OpenToMenu goes past it, and StartRun begins the game and steps one frame.
// Tiles and points come mostly from direct calls to buildTile and addScore, so a test reaches an
// exact count without depending on play.
TEST_F(Runner, NewBoardIsTwentyOnePlainTilesFromZ3To63) {
    Open();
    EXPECT_EQ(TextOf("scoreText"), "00000");
    EXPECT_EQ(TextOf("scoreText1"), "00000");
    EXPECT_EQ(TextOf("menuBestScore"), "BEST SCORE: 0");
    EXPECT_EQ(TextOf("menuGamesPlayed"), "GAMES PLAYED: 0");
    auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 21u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Engine::Vector3 p = tiles[i]->transform().Position();
        EXPECT_FLOAT_EQ(p.z, 3.0f + 3.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(p.x, -2);
        EXPECT_FLOAT_EQ(p.y, -2);
        EXPECT_EQ(tiles[i]->name, "Tile");
        EXPECT_FALSE(IsHurdle(tiles[i])) << "tile " << i;
    }
    EXPECT_TRUE(Find("Plane"));
    EXPECT_TRUE(Find("Jelly"));
    EXPECT_TRUE(Find("cube"));
    // The records exist from the controller's first frame on.
    EXPECT_TRUE(store.HasKey("HiScore"));
    EXPECT_TRUE(store.HasKey("GamesPlayed"));
}

TEST_F(Runner, HurdlesComeOnMultiplesOfThePeriodCountedOverAllTiles) {
    Open();
    // The count reads 20 with 21 tiles on the board, so the next tile built is number 21. With a
    // period of 20 the loop then expects hurdles at 40, 60 and 80.
    ASSERT_EQ(game().NumOfTiles(), 20);
    for (int n = 21; n <= 80; ++n) {
        game().buildTile(false);
        world.Frame(kDt); // the new tile's tag and children settle
        EXPECT_EQ(IsHurdle(LastTile()), n % 20 == 0) << "tile " << n;
    }
    // Period 22 after the 50th point: the next hurdle is the next multiple of 22 (88), not 80 + 22.
    for (int i = 0; i < 50; ++i)
        game().addScore(1);
    EXPECT_EQ(game().showHurdlesAfterNumOfTiles, 22);
    EXPECT_FLOAT_EQ(playerController::speed, 8);
    for (int n = 81; n <= 88; ++n) {
        game().buildTile(false);
        EXPECT_EQ(IsHurdle(LastTile()), n == 88) << "tile " << n;
    }
}

TEST_F(Runner, FiftyPointStepsAndTheirResetAtGameOver) {
    OpenToMenu();
    StartRun();
    struct Step {
        int points;
        float speed;
        int period;
    };
    // The points add up over the steps to 49, 50, 99 and 100, so both changes are checked one
    // point before they are due and again on the point itself. Each adds 2 to the speed and 2 to
    // the period.
    for (Step s : {Step{49, 6, 20}, Step{1, 8, 22}, Step{49, 8, 22}, Step{1, 10, 24}}) {
        for (int i = 0; i < s.points; ++i)
            game().addScore(1);
        EXPECT_FLOAT_EQ(playerController::speed, s.speed) << "at " << game().score;
        EXPECT_EQ(game().showHurdlesAfterNumOfTiles, s.period) << "at " << game().score;
    }
    const int tiles = game().NumOfTiles();
    game().gameOver();
    EXPECT_FLOAT_EQ(playerController::speed, 6);
    EXPECT_EQ(game().showHurdlesAfterNumOfTiles, 20);
    EXPECT_EQ(game().NumOfTiles(), tiles); // the tile count carries on over games
    game().retryGame();
    // A new board lays 21 tiles but moves the count on by 20, the same offset as on the first
    // board.
    EXPECT_EQ(game().NumOfTiles(), tiles + 20);
}

TEST_F(Runner, ScoreShowsFiveDigitsAndRecordsKeepTheBest) {
    OpenToMenu();
    StartRun();
    for (int i = 0; i < 42; ++i)
        game().addScore(1);
    EXPECT_EQ(TextOf("scoreText"), "00042");
    game().gameOver();
    EXPECT_TRUE(Shown("GameOverPanel"));
    EXPECT_EQ(TextOf("scoreText1"), "00042");
    EXPECT_EQ(TextOf("hiScoreText1"), "00042");
    EXPECT_EQ(store.GetInt("HiScore"), 42);
    EXPECT_EQ(store.GetInt("GamesPlayed"), 1);

    game().retryGame();
    EXPECT_EQ(TextOf("menuBestScore"), "BEST SCORE: 42");
    EXPECT_EQ(TextOf("menuGamesPlayed"), "GAMES PLAYED: 1");
    EXPECT_EQ(TextOf("scoreText"), "00000");

    // A poorer game keeps the best and still counts.
    game().playGame();
    for (int i = 0; i < 7; ++i)
        game().addScore(1);
    game().gameOver();
    EXPECT_EQ(store.GetInt("HiScore"), 42);
    EXPECT_EQ(TextOf("hiScoreText1"), "00042");
    EXPECT_EQ(TextOf("scoreText1"), "00007");
    EXPECT_EQ(store.GetInt("GamesPlayed"), 2);
}

TEST_F(Runner, GamesPlayedStopsAtTheIntLimit) {
    // Stored before the scene opens, so the controller meets a full counter from the start. One
    // more game would overflow an int, so the count has to stay where it is.
    store.SetInt("GamesPlayed", INT_MAX);
    OpenToMenu();
    StartRun();
    game().gameOver();
    EXPECT_EQ(store.GetInt("GamesPlayed"), INT_MAX);
    game().retryGame();
    EXPECT_EQ(TextOf("menuGamesPlayed"), "GAMES PLAYED: " + std::to_string(INT_MAX));
}

TEST_F(Runner, RetryClearsTheOldTilesAfterAFifthOfASecond) {
    OpenToMenu();
    StartRun();
    Frames(30);
    game().gameOver();
    const size_t before = Tiles().size();
    ASSERT_GT(before, 21u);
    game().retryGame();
    EXPECT_EQ(Tiles().size(), before + 21); // old ones still there for 0.2 s
    // 15 frames are 0.25 s, just past the delay, so what remains is the new board alone.
    Frames(15);
    EXPECT_EQ(Tiles().size(), 21u);
    EXPECT_EQ(game().gameState, gameScript::GameState::menu);
    EXPECT_TRUE(Shown("MenuPanel"));
    EXPECT_FALSE(Shown("GameOverPanel"));
}

TEST_F(Runner, DuringARunTheLaneGrowsTenTilesASecond) {
    OpenToMenu();
    StartRun();
    const int before = game().NumOfTiles();
    Frames(60);
    // 60 frames are one second; the margin of 1 allows for a tile that falls just inside or just
    // outside it.
    EXPECT_NEAR(game().NumOfTiles() - before, 10, 1);
    // The ball rides above the falling cue on a healthy lane and keeps to it.
    Engine::Vector3 p = Find("cube")->transform().Position();
    EXPECT_GT(p.y, -0.3f);
    EXPECT_NEAR(p.x, -2, 0.05);
    // StartRun has already stepped one frame, hence 61: from z 3 at 6 units a second the ball
    // should be near 9.1.
    EXPECT_NEAR(p.z, 3 + 6 * (61 * kDt), 0.3);
}
