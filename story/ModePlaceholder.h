#pragma once
// FIXME: stands in for the story mode until it is built: names the mode and the level being played,
// and its Finish and Fail buttons raise the level events the mode itself will raise.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class ModePlaceholder : public Engine::Component {
public:
    std::string modeName;
    Engine::Ref<Engine::Text> caption;
    // The score Finish hands over, by level (level 1 first); a level outside the table takes its
    // nearest end.
    std::vector<int32_t> scoreForLevel;

    void Start() override;
    // Bound to the stand-in's buttons: complete the level with its score, or raise OnLevelFailed.
    void FinishLevel();
    void FailLevel();

private:
    int32_t ScoreFor(int32_t level) const;
};
