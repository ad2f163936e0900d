/*
 * Puts the score and coin figures into the texts first and only then starts the presentation,
 * because StartScoreAppearance reads its count targets back out of those texts.
 */
#include "state/CompleteScreenContent.h"

#include <string>

#include "platform/core/Debug.h"
#include "state/GameManager.h"
#include "state/UiManager.h"

void CompleteScreenContent::OnEnable() {
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    const int32_t level = state ? state->SelectedLevel : 1;
    // Without a game state the level counts as 1, so the next-level button shows.
    const bool last = level >= UiManager::kLastLevel;
    if (nextLevel) nextLevel->SetActive(!last);
    if (allLevelsDone) allLevelsDone->SetActive(last);
    // The score the mode handed over as it completed the level; the coins follow from it.
    int32_t score = 0;
    // A negative levelScore means none was handed over; 0 is a valid score.
    if (UiManager* ui = UiManager::Instance.Get(); ui && ui->levelScore >= 0)
        score = ui->levelScore;
    else
        Engine::Debug::LogWarning("LevelCompleteScreen: no score was handed over; 0 is shown");
    if (panel->ScoreText) panel->ScoreText->text = std::to_string(score);
    if (panel->CashText) panel->CashText->text = std::to_string(coinsForScore ? coinsForScore(score) : 0);
    panel->StartScoreAppearance();
}
