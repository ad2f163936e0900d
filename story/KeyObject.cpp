#include "story/KeyObject.h"

#include "platform/core/Debug.h"
#include "story/StorModeManager.h"

Engine::GameObject* CurrentKeyObject() {
    const StorModeManager* manager = StorModeManager::instance.Get();
    const LevelSetting* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return nullptr;
    if (level->Objects.empty()) {
        // A content fault (every level names its key object first); said at each event that needs it.
        Engine::Debug::LogWarning("Story level " + std::to_string(manager->lvlnumber + 1) +
                                  " has no objects; no key object to compare with");
        return nullptr;
    }
    return level->Objects.front().Get();
}
