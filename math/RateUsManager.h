#pragma once
// The rating prompt: after enough math game overs it fades in and asks whether the player would rate
// the game. "Yes" opens the store page and never asks again, "Later" starts the count again, "Never"
// never asks again. The count lives under "NUMOFLEVELPLAYED" (-1: never ask again).
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace Obrisk::MathGame {

class RateUsManager : public Engine::Component {
public:
    static constexpr const char* kCountKey = "NUMOFLEVELPLAYED";
    static constexpr int kNeverAgain = -1;
    static constexpr float kFadeSeconds = 1; // game time

    int NumberOfLevelPlayedToShowRateUs = 30; // game overs counted before the prompt shows
    std::string ANDROIDURL;                   // the store page; a build setting that content copies in
    Engine::Ref<Engine::Button> btnYes;
    Engine::Ref<Engine::Button> btnLater;
    Engine::Ref<Engine::Button> btnNever;
    Engine::Ref<Engine::CanvasGroup> popupCanvasGroup; // the prompt: shown, hidden and faded

    void Awake() override;
    void OnEnable() override;
    void RequireFields(Engine::RequiredFields& fields) const override;
    void OnDisable() override;

    // At every math game over.
    void CheckIfPromptRateDialogue();
    void PromptPopup();
    // Fades `c` from `from` to `to` over `time` seconds, then runs `callback`.
    Engine::Coroutine DoLerpAlpha(Engine::Ref<Engine::CanvasGroup> c, float from, float to, float time,
                                  std::function<void()> callback);

    // The prompt's answers; bound to its buttons once it has faded in.
    void OnYesClicked();
    void OnLaterClicked();
    void OnNeverClicked();

    bool AnswersListening() const { return listeners_[0] != 0; }

private:
    void Answer(int count);
    void Hide();
    void AddHandlers();
    void RemoveHandlers();
    Engine::GameObject* Popup() const;

    int gameOverListener_ = 0;
    int listeners_[3] = {0, 0, 0}; // yes, later, never
    Engine::SequenceHandle fade_;
};

} // namespace Obrisk::MathGame
