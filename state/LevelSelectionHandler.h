#pragma once
// The level-selection panel: turns a mode's stored progress into selectable level buttons.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelSelectionHandler : public Engine::Component {
public:
    static inline Engine::Ref<LevelSelectionHandler> Instance;

    std::vector<Engine::Ref<Engine::GameObject>> LockObjs;  // LockObjs[k] covers level k + 2
    std::vector<Engine::Ref<Engine::GameObject>> LevelObjs; // LevelObjs[k] is the button of level k + 1
    int32_t LvlUnlocked = 1;

    static constexpr int32_t kLevels = 10; // levels per mode

    void Awake() override;
    void Start() override;
    // Each showing recomputes the locks for the mode it is shown for (a panel kept from math mode must
    // not offer story levels that were never earned).
    void OnEnable() override;

    void LevelButtonPressed(int val);
    // Starts the held level, clamped to the levels the shown mode has open (level 1 always is).
    void NextButtonClick();
    void BackButtonClick();
    void UnlockLevels();

private:
    void ComputeLocks();
    bool started_ = false;
};
