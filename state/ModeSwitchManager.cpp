#include "state/ModeSwitchManager.h"

#include "platform/core/Debug.h"
#include "state/GameManager.h"
#include "state/GameModes.h"

void ModeSwitchManager::Start() {
    int mode = MainGame::GameManager::Instance->GameMode;
    if (!MainGame::IsGameMode(mode) || mode > static_cast<int>(gameModes.size())) {
        // A content fault; nothing is switched on rather than indexing past the table.
        Engine::Debug::LogError("ModeSwitchManager: no mode root for game mode " + std::to_string(mode));
        return;
    }
    gameModes[static_cast<size_t>(mode - 1)]->SetActive(true);
}
