#pragma once
// The math game's records in the persistent store. No state of its own: every operation reads or
// writes the keys below, and a missing key reads 0.
namespace Obrisk::MathGame {

class ScoreManager {
public:
    static constexpr const char* kLastScore = "LAST_SCORE";
    static constexpr const char* kLastLevel = "LAST_LEVEL";
    static constexpr const char* kLastScoreIsNewBest = "LAST_SCORE_IS_NEW_BEST";
    static constexpr const char* kBestScore = "BEST_SCORE";

    // The last game's score and in-game level; the best score only when beaten (a tie is not a new best).
    static void SaveScore(int lastScore, int level);
    static int GetLastScore();
    static int GetLastLevel();
    static int GetBestScore();
    static bool GetLastScoreIsBest();
};

} // namespace Obrisk::MathGame
