#include "state/LevelSelectionHandler.h"

#include <algorithm>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "platform/core/Debug.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "state/GameManager.h"
#include "state/GameModes.h"

void LevelSelectionHandler::Awake() {
    if (!Instance)
        Instance = this;
    else
        Instance = nullptr;
}

void LevelSelectionHandler::Start() {
    // Without the sound manager and the catalogue the start stops here, before any lock is computed.
    Singleton<SoundManager>::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->LevelSelectionClip);
    started_ = true;
    ComputeLocks();
}

void LevelSelectionHandler::OnEnable() {
    if (started_) ComputeLocks(); // the first showing computes in Start, after the music
}

void LevelSelectionHandler::ComputeLocks() {
    std::string key = MainGame::ProgressKey(MainGame::GameManager::Instance->GameMode);
    if (key.empty()) {
        LvlUnlocked = 0;
    } else {
        // No lower clamp: 0 and below unlock nothing beyond level 1.
        LvlUnlocked = std::min(Engine::Store::Current().GetInt(key, 0), kLevels);
    }
    UnlockLevels();
}

void LevelSelectionHandler::UnlockLevels() {
    // Lock first, so a panel shown again for another mode does not keep the previous mode's openings.
    for (size_t i = 1; i < LevelObjs.size(); ++i) {
        if (i - 1 < LockObjs.size() && LockObjs[i - 1]) LockObjs[i - 1]->SetActive(true);
        if (LevelObjs[i])
            if (auto* b = LevelObjs[i]->GetComponent<Engine::Button>()) b->interactable = false;
    }
    for (int i = 1; i < LvlUnlocked; ++i) {
        LockObjs.at(static_cast<size_t>(i - 1))->SetActive(false);
        LevelObjs.at(static_cast<size_t>(i))->GetComponent<Engine::Button>()->interactable = true;
    }
}

void LevelSelectionHandler::LevelButtonPressed(int val) {
    MainGame::GameManager::Instance->SelectedLevel = val;
    MainGame::GameManager::Instance->ChangeScene("Loading"); // a locked level's button takes no press
}

void LevelSelectionHandler::NextButtonClick() {
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    if (!state) {
        Engine::Debug::LogError("LevelSelectionHandler: no game state is registered; no level is started");
        return;
    }
    // The held level may come from another mode (or from a stray value): only what the shown mode has
    // earned is started, read from the record now rather than from the last showing.
    const std::string key = MainGame::ProgressKey(state->GameMode);
    const int32_t earned = std::clamp(key.empty() ? 1 : Engine::Store::Current().GetInt(key, 0), 1, kLevels);
    if (state->SelectedLevel < 1 || state->SelectedLevel > earned) {
        Engine::Debug::LogWarning("LevelSelectionHandler: level " + std::to_string(state->SelectedLevel) +
                                  " is not open in mode " + std::to_string(state->GameMode) + "; level " +
                                  std::to_string(earned) + " is started");
        state->SelectedLevel = earned;
    }
    state->ChangeScene("Loading");
}

void LevelSelectionHandler::BackButtonClick() {
    MainGame::GameManager::Instance->ChangeScene("MainMenu");
}
