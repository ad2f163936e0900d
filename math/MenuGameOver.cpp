#include "math/MenuGameOver.h"

#include <string>

#include "math/MathQuizManager.h"
#include "math/ScoreManager.h"
#include "platform/core/Debug.h"
#include "state/GameManager.h"

namespace Obrisk::MathGame {

namespace {

// The chosen level's target as text; "?" (logged) when there is no table to read it from.
std::string TargetText() {
    int selected = 1;
    if (MainGame::GameManager* state = MainGame::GameManager::Instance.Get())
        selected = state->SelectedLevel;
    else
        Engine::Debug::LogWarning(
            "MenuGameOver: no game state is registered; the target of level 1 is shown");
    const MathQuizManager* quiz = MathQuizManager::Instance.Get();
    if (!quiz) {
        Engine::Debug::LogWarning("MenuGameOver: no MathQuizManager is registered; the target shows as '?'");
        return "?";
    }
    int target = 0;
    return quiz->TargetAt(selected - 1, target) ? std::to_string(target) : "?";
}

// A label that is not set was reported when the menu was made; the others are still filled in.
void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* t = label.Get()) t->text = text;
}

} // namespace

void MenuGameOver::OnEnable() {
    SetText(level, std::to_string(ScoreManager::GetLastLevel()));
    // The target first: "20/13" is thirteen of twenty.
    SetText(score, TargetText() + "/" + std::to_string(ScoreManager::GetLastScore()));
    SetText(bestScore, std::to_string(ScoreManager::GetBestScore()));
    if (Engine::GameObject* label = newBestScoreLabel.Get())
        label->SetActive(ScoreManager::GetLastScoreIsBest());
}

void MenuGameOver::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("level", level);
    fields.Need("score", score);
    fields.Need("bestScore", bestScore);
    fields.Need("newBestScoreLabel", newBestScoreLabel);
}

} // namespace Obrisk::MathGame
