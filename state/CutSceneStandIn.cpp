/*
 * Looks up the opening words for the current mode, then either opens the dialogue with them or
 * hides itself and the school.
 */
#include "state/CutSceneStandIn.h"

#include "state/GameManager.h"
#include "state/GameModes.h"

void CutSceneStandIn::Start() {
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    const int32_t mode = state ? state->GameMode : 0;
    // The size check covers a short list: mode 3 with two entries has no words.
    const bool known = MainGame::IsGameMode(mode) && static_cast<size_t>(mode - 1) < objectives.size();
    const std::string objective = known ? objectives[static_cast<size_t>(mode - 1)] : std::string();
    if (objective.empty()) {
        gameObject()->SetActive(false);
        if (school) school->SetActive(false);
        return;
    }
    if (ui->KidDialogueText) ui->KidDialogueText->text = objective;
    if (ui->ObjectiveDialogue) ui->ObjectiveDialogue->SetActive(true);
    ui->PlayText();
}
