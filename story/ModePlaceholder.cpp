/*
 * Shows which mode and level are being played, then passes the player's Finish or Fail on to
 * UiManager. The level is read from GameManager at each use, with 1 when there is none, so the
 * caption keeps the level seen at Start.
 */
#include "story/ModePlaceholder.h"

#include "platform/core/Debug.h"
#include "state/GameManager.h"
#include "state/UiManager.h"

namespace {

int32_t CurrentLevel() {
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    return state ? state->SelectedLevel : 1;
}

} // namespace

void ModePlaceholder::Start() {
    caption->text = modeName + ": level " + std::to_string(CurrentLevel());
}

void ModePlaceholder::FinishLevel() {
    if (UiManager* ui = UiManager::Instance.Get())
        ui->CompleteLevel(ScoreFor(CurrentLevel()));
    else
        Engine::Debug::LogWarning("FinishLevel: no level flow is registered; nothing happens");
}

int32_t ModePlaceholder::ScoreFor(int32_t level) const {
    // Must come before the clamp: with no scores it would turn level 1 into 0 and index -1.
    if (scoreForLevel.empty()) return 0;
    if (level < 1) level = 1;
    if (level > static_cast<int32_t>(scoreForLevel.size()))
        level = static_cast<int32_t>(scoreForLevel.size());
    return scoreForLevel[static_cast<size_t>(level - 1)];
}

void ModePlaceholder::FailLevel() {
    if (UiManager* ui = UiManager::Instance.Get())
        ui->OnLevelFailed.Invoke();
    else
        Engine::Debug::LogWarning("FailLevel: no level flow is registered; nothing happens");
}
