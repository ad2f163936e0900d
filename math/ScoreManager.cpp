/*
 * Stores a finished game's score and level in one save and reads them back from the store key by
 * key. Whether the last score was a new best is decided once, at save time, because afterwards the
 * old best is gone.
 */
#include "math/ScoreManager.h"

#include "platform/store/Store.h"

namespace Obrisk::MathGame {

void ScoreManager::SaveScore(int lastScore, int level) {
    Engine::Store& store = Engine::Store::Current();
    store.SetInt(kLastScore, lastScore);
    store.SetInt(kLastLevel, level);
    // Compared before the best is raised: with 50 stored, 51 sets the flag and 50 clears it.
    if (store.GetInt(kBestScore, 0) < lastScore) {
        store.SetInt(kLastScoreIsNewBest, 1);
        store.RaiseInt(kBestScore, lastScore); // another copy of the game may have done better
    } else {
        store.SetInt(kLastScoreIsNewBest, 0);
    }
    store.Flush();
}

int ScoreManager::GetLastScore() {
    return Engine::Store::Current().GetInt(kLastScore, 0);
}
int ScoreManager::GetLastLevel() {
    return Engine::Store::Current().GetInt(kLastLevel, 0);
}
int ScoreManager::GetBestScore() {
    return Engine::Store::Current().GetInt(kBestScore, 0);
}
bool ScoreManager::GetLastScoreIsBest() {
    return Engine::Store::Current().GetInt(kLastScoreIsNewBest, 0) == 1;
}

} // namespace Obrisk::MathGame
