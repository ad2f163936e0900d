/*
 * Counts game overs in the store and, once enough are counted, takes a popup through fade-in,
 * answer and fade-out. The OnGameOver listener, added on enable and removed on disable, leads to
 * CheckIfPromptRateDialogue and from there to PromptPopup. The fade-in's callback binds the answer
 * buttons; each answer goes through Answer, which stores the new count and calls Hide. Both fades
 * share fade_, so the running one is stopped before another starts, and listeners_ keeps the ids
 * needed to unbind the buttons.
 */
#include "math/RateUsManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "math/GameManager.h"
#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/World.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"

namespace Obrisk::MathGame {

Engine::GameObject* RateUsManager::Popup() const {
    Engine::CanvasGroup* c = popupCanvasGroup.Get();
    return c ? c->gameObject() : nullptr;
}

void RateUsManager::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("popupCanvasGroup", popupCanvasGroup);
}

void RateUsManager::Awake() {
    if (Engine::GameObject* popup = Popup()) {
        // Popup() is non-null only when popupCanvasGroup is set, so the group needs no check of
        // its own here.
        popupCanvasGroup->alpha = 0;
        popup->SetActive(false);
    }
}

void RateUsManager::OnEnable() {
    gameOverListener_ = GameManager::OnGameOver.AddListener(
        Engine::Bind(this, &RateUsManager::CheckIfPromptRateDialogue), "CheckIfPromptRateDialogue");
}

void RateUsManager::OnDisable() {
    GameManager::OnGameOver.RemoveListener(gameOverListener_);
    gameOverListener_ = 0;
}

// With the default of 30, the first 30 game overs store 1 to 30, and the next one finds 30 and
// shows the prompt. Showing it leaves the count alone, so an unanswered prompt comes back at the
// next game over.
void RateUsManager::CheckIfPromptRateDialogue() {
    Engine::Store& store = Engine::Store::Current();
    int c = store.GetInt(kCountKey, 0);
    if (c == kNeverAgain) return;
    if (c < kNeverAgain) {
        Engine::Debug::LogWarning("RateUsManager: the stored count " + std::to_string(c) + " under '" +
                                  kCountKey + "' is not a count; counting again from 0");
        c = 0;
    }
    if (c >= NumberOfLevelPlayedToShowRateUs) { // c + 1 would overflow at the int limit
        PromptPopup();
        store.Flush();
        return;
    }
    store.SetInt(kCountKey, c + 1);
    store.Flush();
}

void RateUsManager::PromptPopup() {
    Engine::GameObject* popup = Popup();
    if (!popup) return;
    // Asked again while already up (the next game over): start the fade over, with one set of handlers.
    RemoveHandlers();
    // The running fade may be a fade-out, whose callback would deactivate the popup that is about
    // to be shown.
    StopCoroutine(fade_);
    popupCanvasGroup->alpha = 0;
    popup->SetActive(true);
    fade_ = StartCoroutine(
        DoLerpAlpha(popupCanvasGroup, 0, 1, kFadeSeconds, Engine::Bind(this, &RateUsManager::AddHandlers)));
}

Engine::Coroutine RateUsManager::DoLerpAlpha(Engine::Ref<Engine::CanvasGroup> c, float from, float to,
                                             float time, std::function<void()> callback) {
    float elapsed = 0; // seconds of game time
    if (c) c->alpha = from;
    for (;;) {
        Engine::CanvasGroup* group = c.Get();
        if (!group) co_return; // the prompt was removed meanwhile
        // The test is strict and comes before the step, so the final alpha is set a frame before
        // the callback runs. With time 1 and frames of 0.25, the fourth pass reaches t = 1, the
        // fifth moves elapsed to 1.25 and the sixth calls back.
        if (elapsed > time) {
            group->alpha = to;
            if (callback) callback();
            co_return;
        }
        elapsed += static_cast<float>(world().time().deltaTime);
        const float t = time > 0 ? std::clamp(elapsed / time, 0.0f, 1.0f) : 1.0f;
        group->alpha = from + (to - from) * t;
        co_await Engine::NextFrame();
    }
}

void RateUsManager::AddHandlers() {
    RemoveHandlers();
    using Handler = void (RateUsManager::*)();
    const std::array<std::pair<const Engine::Ref<Engine::Button>*, std::pair<Handler, const char*>>, 3>
        answers{{
            {&btnYes, {&RateUsManager::OnYesClicked, "OnYesClicked"}},
            {&btnLater, {&RateUsManager::OnLaterClicked, "OnLaterClicked"}},
            {&btnNever, {&RateUsManager::OnNeverClicked, "OnNeverClicked"}},
        }};
    for (size_t i = 0; i < answers.size(); ++i) {
        Engine::Button* b = answers[i].first->Get();
        // Plain names, not a structured binding: the browser build's compiler cannot capture those.
        const auto handler = answers[i].second.first;
        const auto name = answers[i].second.second;
        if (!b) {
            Engine::Debug::LogWarning(std::string("RateUsManager: the button for '") + name + "' is not set");
            // The slot keeps the 0 that RemoveHandlers gave it, and the other answers are still
            // bound.
            continue;
        }
        listeners_[i] = b->onClick.AddListener(Engine::Bind(this, handler), name);
    }
}

void RateUsManager::RemoveHandlers() {
    const Engine::Ref<Engine::Button>* buttons[3] = {&btnYes, &btnLater, &btnNever};
    for (size_t i = 0; i < 3; ++i) {
        if (Engine::Button* b = buttons[i]->Get(); b && listeners_[i])
            b->onClick.RemoveListener(listeners_[i]);
        // Cleared even when the button is gone, so a stale id is not used later.
        listeners_[i] = 0;
    }
}

void RateUsManager::OnYesClicked() {
    if (ANDROIDURL.empty())
        Engine::Debug::LogWarning("RateUsManager: 'ANDROIDURL' is not set; no store page is opened");
    else
        Engine::UrlOpener::Open(ANDROIDURL);
    Answer(kNeverAgain);
}

void RateUsManager::OnLaterClicked() {
    Answer(0);
}

void RateUsManager::OnNeverClicked() {
    Answer(kNeverAgain);
}

void RateUsManager::Answer(int count) {
    Engine::Store& store = Engine::Store::Current();
    store.SetInt(kCountKey, count);
    store.Flush();
    Hide();
}

void RateUsManager::Hide() {
    Engine::GameObject* popup = Popup();
    // One answer per showing: a second tap while it fades out must not open the store twice.
    RemoveHandlers();
    if (!popup) return;
    StopCoroutine(fade_);
    Engine::Ref<Engine::GameObject> shown(popup);
    // Starting at 1 matches the popup's state, because the buttons are bound only after the
    // fade-in has finished.
    fade_ = StartCoroutine(DoLerpAlpha(popupCanvasGroup, 1, 0, kFadeSeconds, [shown] {
        if (Engine::GameObject* p = shown.Get()) p->SetActive(false);
    }));
}

} // namespace Obrisk::MathGame
