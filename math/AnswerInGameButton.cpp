/*
 * Passes the text of the pressed button to the game manager as the answer. The label is looked up
 * on the first press that finds none set, then kept for later presses.
 */
#include "math/AnswerInGameButton.h"

#include "math/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Obrisk::MathGame {

bool AnswerInGameButton::IsMobilePlatform() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

void AnswerInGameButton::Awake() {
    // Overwrites whatever trigger was set before; the platform is fixed when the code is compiled.
    highlightedTrigger = IsMobilePlatform() ? "Normal" : "Highlighted";
}

void AnswerInGameButton::OnClicked() {
    if (!text) {
        for (Engine::Transform* child : transform().Children())
            if (auto* label = child->gameObject()->GetComponentInChildren<Engine::Text>(true)) {
                text = label;
                break;
            }
        if (!text) {
            Engine::Debug::LogError("AnswerInGameButton '" + gameObject()->name +
                                    "': no label is set or found among its children; the press is ignored");
            return;
        }
    }
    // Without a game manager the press does nothing.
    if (GameManager* game = gameManager()) game->OnClicked(text->text);
}

} // namespace Obrisk::MathGame
