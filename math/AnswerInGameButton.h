#pragma once
// One of the quiz's four answer buttons: a press hands its label to the math game controller, which
// judges it. It stays registered after a press, so it can be pressed any number of times.
#include <string>

#include "math/ButtonHelper.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Obrisk::MathGame {

class AnswerInGameButton : public ButtonHelper {
public:
    // The button's own label; when not set, the first text among the button's children is taken and kept.
    Engine::Ref<Engine::Text> text;

    // The highlighted look's trigger: phones have no hover, so they stay on the normal look.
    std::string highlightedTrigger = "Highlighted";

    static bool IsMobilePlatform();

    void Awake() override;
    void OnClicked() override;
};

} // namespace Obrisk::MathGame
