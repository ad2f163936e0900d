#include "state/GameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace MainGame {

void GameManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else {
        // A copy laid out in a scene that is loaded again: the first one keeps the state.
        world().Destroy(gameObject());
    }
    world().DontDestroyOnLoad(gameObject());
}

void GameManager::ChangeScene(const std::string& SceneName) {
    world().LoadScene(SceneName);
}

} // namespace MainGame
