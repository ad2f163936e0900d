#pragma once
// The runner's level target: enough points through openings complete the level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ShapeQuizManager : public Engine::Component {
public:
    static inline Engine::Ref<ShapeQuizManager> Instance;

    std::vector<int> TargetQuizScore; // entry i belongs to level i + 1
    int selectedLevel = 0;

    void Awake() override;
    void Start() override;
    void CheckComplete(int score);
};
