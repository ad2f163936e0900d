/*
 * Turns the selected level into a target score and tells whether a given score reaches it. Start
 * fixes the level index, and CheckComplete passes it to TargetAt, which other code can also call
 * with its own index. The two warning flags are mutable because TargetAt is const, and they keep
 * repeated checks from logging the same table fault again.
 */
#include "math/MathQuizManager.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "state/GameManager.h"
#include "state/UiManager.h"

namespace Obrisk::MathGame {

void MathQuizManager::Awake() {
    if (!Instance)
        Instance = this;
    else
        Instance.Reset(); // two would be a content fault; neither is trusted
}

void MathQuizManager::Start() {
    if (MainGame::GameManager* state = MainGame::GameManager::Instance.Get()) {
        // Levels count from 1 and the table from 0, so level 3 reads entry 2.
        selectedLevel = state->SelectedLevel - 1;
    } else {
        Engine::Debug::LogError(
            "MathQuizManager: no game state is registered; the targets of level 1 are used");
        selectedLevel = 0;
    }
}

bool MathQuizManager::TargetAt(int index, int& target) const {
    if (TargetQuizScore.empty()) {
        if (!warnedEmpty_) {
            warnedEmpty_ = true;
            Engine::Debug::LogError("MathQuizManager: 'TargetQuizScore' is empty; no level can be completed");
        }
        return false;
    }
    const int last = static_cast<int>(TargetQuizScore.size()) - 1;
    // Needs the empty check above, since `last` would be -1. With five entries, index 7 becomes 4.
    const int clamped = std::clamp(index, 0, last);
    if (clamped != index && !warnedIndex_) {
        warnedIndex_ = true;
        Engine::Debug::LogError("MathQuizManager: level " + std::to_string(index + 1) + " has no entry in " +
                                "'TargetQuizScore' (levels 1 to " + std::to_string(last + 1) +
                                "); the target of level " + std::to_string(clamped + 1) + " is used");
    }
    target = TargetQuizScore[static_cast<size_t>(clamped)];
    return true;
}

bool MathQuizManager::CheckComplete(int score) {
    int target = 0;
    if (!TargetAt(selectedLevel, target) || score < target) return false;
    Engine::Debug::Log("Level Completed");
    UiManager* ui = UiManager::Instance.Get();
    if (!ui) {
        Engine::Debug::LogError(
            "MathQuizManager: no UiManager is registered; the completed level is not shown");
        // The target was reached, so the result stays true without a UI to show it.
        return true;
    }
    ui->CompleteLevel(score);
    return true;
}

} // namespace Obrisk::MathGame
