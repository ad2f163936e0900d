/*
 * Fills the text with the objective first, because PlayText types what it holds.
 */
#include "state/OpeningDialogue.h"

void OpeningDialogue::OnEnable() {
    UiManager* flow = ui.Get();
    if (!flow || objective.empty() || !flow->KidDialogueText) return;
    flow->KidDialogueText->text = objective;
    flow->PlayText();
}
