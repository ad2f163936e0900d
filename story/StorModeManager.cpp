/*
 * Runs a story level from scene start to finish. Awake registers the controller and works out the
 * record index, the first enabling switches the scenery on, and StartLevelSettings hands the scene
 * to the player. SwitchButton then starts a timed call to GameCOmplete, which raises the
 * completion event on UiManager. The steps share lvlnumber, through which CurrentLevel finds the
 * record.
 */
#include "story/StorModeManager.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"
#include "state/GameManager.h"
#include "state/UiManager.h"

namespace {

void SwitchOn(const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
    for (const auto& o : objects)
        if (o) o->SetActive(true); // a removed entry (collected in an earlier pass) is skipped
}

int32_t LevelIndex() {
    const MainGame::GameManager* game = MainGame::GameManager::Instance.Get();
    return (game ? game->SelectedLevel : 1) - 1;
}

} // namespace

void StorModeManager::Awake() {
    Engine::TweenSystem::Of(world());
    // Read now as well, so an arrow or panel enabled before this controller reads the right record.
    lvlnumber = LevelIndex();
    if (!instance) {
        instance = this; // one from an unloaded scene reads empty
    } else if (instance.Get() != this) {
        world().DontDestroyOnLoad(gameObject());
    }
}

void StorModeManager::OnEnable() {
    if (started_) return; // only when first enabled
    started_ = true;
    // The selection may have changed since Awake if the object was enabled later.
    lvlnumber = LevelIndex();
    if (const LevelSetting* level = CurrentLevel()) SwitchOn(level->EnvironemtnObjects);
}

const LevelSetting* StorModeManager::CurrentLevel() const {
    // With three records, indexes 0 to 2 are found, while 3 is reported as level 4.
    if (lvlnumber >= 0 && static_cast<size_t>(lvlnumber) < MyLevelSetting.size())
        return &MyLevelSetting[static_cast<size_t>(lvlnumber)];
    if (!warnedLevel_)
        Engine::Debug::LogWarning("StorModeManager: no level record for level " +
                                  std::to_string(lvlnumber + 1) + " (" +
                                  std::to_string(MyLevelSetting.size()) + " given)");
    warnedLevel_ = true;
    return nullptr;
}

void StorModeManager::StartLevelSettings() {
    if (Player) Player->SetActive(true);
    if (teacher) teacher->SetActive(true);
    const LevelSetting* level = CurrentLevel();
    if (level && level->cutscene) level->cutscene->SetActive(false);
    if (objectivePanel) objectivePanel->SetActive(false);
    // Checked only here, so that a level without a record still gets its player and teacher and
    // loses the objective panel.
    if (!level) return;
    SwitchOn(level->Objects);
    SwitchOn(level->EnvironemtnObjects);
}

void StorModeManager::SwitchButton() {
    if (switchbtn) switchbtn->SetEnabled(true);
    if (kitchenDoor) kitchenDoor->SetEnabled(true);
    Invoke("GameCOmplete", kSwitchCompleteSeconds, [this] { GameCOmplete(); });
}

void StorModeManager::GameCOmplete() {
    UiManager* flow = UiManager::Instance.Get();
    if (!flow) {
        Engine::Debug::LogWarning("StorModeManager: no UiManager in the scene; the level cannot end");
        return;
    }
    flow->OnLevelCompleted.Invoke();
}
