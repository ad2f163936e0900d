#pragma once
// The story level controller: the level's records, the scene start (the level's scenery on), the level
// start once the objective is confirmed, and the switch-button ending.
#include <cstdint>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "story/LevelSetting.h"

class StorModeManager : public Engine::Component {
public:
    static inline Engine::Ref<StorModeManager> instance;

    static constexpr double kSwitchCompleteSeconds = 3; // game time from the switch to the level's end

    std::vector<LevelSetting> MyLevelSetting; // one per level, level 1 first
    Engine::Ref<Engine::GameObject> teacher;
    Engine::Ref<Engine::GameObject> Player;
    Engine::Ref<Engine::GameObject> objectivePanel;
    Engine::Ref<Engine::Animator> switchbtn;
    Engine::Ref<Engine::Animator> kitchenDoor;
    int32_t lvlnumber = 0; // SelectedLevel - 1

    void Awake() override;
    void OnEnable() override;

    // The record of the level being played; null (said once) when the level has none.
    const LevelSetting* CurrentLevel() const;

    // Bound to the objective panel's confirm control.
    void StartLevelSettings();
    // Bound to the on-screen switch button.
    void SwitchButton();
    void GameCOmplete();

private:
    bool started_ = false;
    mutable bool warnedLevel_ = false;
};
