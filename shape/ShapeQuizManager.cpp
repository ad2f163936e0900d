/*
 * Compares the score with the selected level's target and tells UiManager when it is reached.
 * Start turns the one-based level into an index once, so a level chosen later in GameManager is
 * not picked up.
 */
#include "shape/ShapeQuizManager.h"

#include <string>

#include "platform/core/Debug.h"
#include "state/GameManager.h"
#include "state/UiManager.h"

void ShapeQuizManager::Awake() {
    if (!Instance)
        Instance = this;
    else
        Instance = nullptr;
}

void ShapeQuizManager::Start() {
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    // Level 3 gives index 2; with no GameManager, level 1 is assumed and gives 0.
    selectedLevel = (state ? state->SelectedLevel : 1) - 1;
}

void ShapeQuizManager::CheckComplete(int score) {
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(TargetQuizScore.size())) {
        // A level the table does not know never completes, rather than reading past it.
        Engine::Debug::LogError("ShapeQuizManager: no target for level " + std::to_string(selectedLevel + 1));
        return;
    }
    if (score < TargetQuizScore[static_cast<size_t>(selectedLevel)]) return;
    Engine::Debug::Log("Level Completed");
    if (UiManager* ui = UiManager::Instance.Get())
        ui->CompleteLevel(score);
    else
        Engine::Debug::LogWarning("ShapeQuizManager: no level flow to tell");
}
