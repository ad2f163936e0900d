#pragma once
// The level target of the math mode: after every right answer the score is compared with the target of
// the level the player chose, and reaching it raises the in-level flow's level-completed event.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Obrisk::MathGame {

class MathQuizManager : public Engine::Component {
public:
    // The shared one; a second manager in the scene clears it (one per scene, as content lays it out).
    static inline Engine::Ref<MathQuizManager> Instance;

    // Designer-set: entry i is the target score of math level i + 1.
    std::vector<int> TargetQuizScore;
    // SelectedLevel - 1, read when the manager starts.
    int selectedLevel = 0;

    void Awake() override;
    void Start() override;

    // Hands `score` to the in-level flow and raises OnLevelCompleted when it is at or above the target;
    // again on every later call. True when the target is reached.
    bool CheckComplete(int score);

    // The target of the level at `index` (SelectedLevel - 1). An index outside the table is a content
    // fault: it is logged and the nearest level's target is used. Fails (false) only on an empty table.
    bool TargetAt(int index, int& target) const;

private:
    mutable bool warnedIndex_ = false;
    mutable bool warnedEmpty_ = false;
};

} // namespace Obrisk::MathGame
