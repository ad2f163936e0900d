/*
 * Runs the presentation as a chain of callbacks in which the completion of one tween starts the
 * next step. StartScoreAppearance launches the chain and, in the same call, reads tempScore and
 * tempCash from the two texts. The count steps later overwrite those texts with the running
 * TempVal, so the targets must be read before counting starts. GrowRow, CountUp and Fill each take
 * the next step as `then` and must call it on every path, or the buttons after them never fill in.
 */
#include "state/LevelCompleteHandler.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

constexpr const char* kWho = "LevelCompleteHandler";

constexpr float kPanelSeconds = 0.25f;
// Longer than kPanelSeconds, so the score row starts growing only after the panel has finished.
constexpr double kScoreWaitSeconds = 0.3;
constexpr float kRowSeconds = 0.3f;
// Spent on each step of a count, so the time grows with the figure: a score of 200 counts for
// about 10 s.
constexpr float kPopSeconds = 0.05f;
constexpr float kResetSeconds = 0.001f;
constexpr float kMainMenuFillSeconds = 0.2f;
constexpr float kRestartFillSeconds = 0.25f;
constexpr float kNextFillSeconds = 0.3f;

std::string Who(const char* operation) {
    return std::string(kWho) + "." + operation;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

bool LevelCompleteHandler::ParseCount(std::string_view text, int32_t& out) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches a lone sign as well as an empty or all-blank text.
    if (text.empty()) return false;
    // 64 bits wide so the range check can come after the multiplication: value is at most
    // 2147483647 before a step, and ten times that still fits. "2147483648" is therefore rejected
    // at its last digit.
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max()) return false;
    }
    // "-0" passes as 0, while "-5" fails.
    if (negative && value != 0) return false; // a count below zero has no count-up to show
    out = static_cast<int32_t>(value);
    return true;
}

namespace {

// A button takes presses only once it is drawn: one not yet filled in waits for its fill.
void TakePressesOnceFilled(const Engine::Ref<Engine::GameObject>& button) {
    Engine::GameObject* go = button.Get();
    Engine::Button* b = go ? go->GetComponent<Engine::Button>() : nullptr;
    const Engine::Image* image = go ? go->GetComponent<Engine::Image>() : nullptr;
    // Fill switches the button on again when its image is full. A button without an image is left
    // as it is, because Fill skips it and would never switch it back on.
    if (b && image && image->fillAmount < 1) b->interactable = false;
}

} // namespace

void LevelCompleteHandler::StartScoreAppearance() {
    Engine::Debug::Log("LEVEL COMPLETE SCRIPT ENTRY ");
    // Done before the chain begins, since the fills are its last steps and the buttons would
    // otherwise take presses during the whole count.
    for (const auto* button : {&MainMenuBtn, &RestartBtn, &NextLevelBtn})
        TakePressesOnceFilled(*button);
    if (Engine::GameObject* panel = StatsPannel.Get())
        Engine::Tween::Scale(panel, Engine::Vector3::One(), kPanelSeconds)
            .SetEase(Engine::Ease::OutBounce)
            .SetUpdate(true);
    else
        Engine::Debug::LogWarning(Who("StartScoreAppearance") +
                                  ": 'StatsPannel' is not set; it does not grow in");

    // Begun before the texts are read: a bad text stops the reading below, not the presentation.
    StartCoroutine(AppearScore());

    // `into` changes only on success, so the figures in the error message are the ones the counts
    // will really run to.
    auto read = [this](const Engine::Ref<Engine::Text>& number, const char* field, int32_t& into) {
        const Engine::Text* t = number.Get();
        if (t && ParseCount(t->text, into)) return true;
        Engine::Debug::LogError(
            Who("StartScoreAppearance") + ": '" + field + "' " +
            (t ? "holds '" + t->text + "', not a whole number of 0 or more" : std::string("is not set")) +
            "; the counts stay at " + std::to_string(tempScore) + " and " + std::to_string(tempCash));
        return false;
    };
    if (!read(ScoreText, "ScoreText", tempScore)) return;
    // When only this read fails, tempScore already holds the new score; when the score fails, the
    // cash is not read at all.
    if (!read(CashText, "CashText", tempCash)) return;
    Engine::Debug::Log("Temp Coins are " + std::to_string(tempScore));
    Engine::Debug::Log("Temp Cash are " + std::to_string(tempCash));
}

void LevelCompleteHandler::ResetPositions() {
    auto shrink = [](Engine::GameObject* go, const char* field) {
        if (go)
            Engine::Tween::Scale(go, Engine::Vector3::Zero(), kResetSeconds).SetUpdate(true);
        else
            Engine::Debug::LogWarning(Who("ResetPositions") + ": '" + field +
                                      "' is not set; it is not reset");
    };
    shrink(Score.Get(), "Score");
    shrink(Cash.Get(), "Cash");
    // The number texts are shrunk as well as their rows, because CountUp takes a text's current
    // scale as the start of every pop.
    shrink(ScoreText ? ScoreText->gameObject() : nullptr, "ScoreText");
    shrink(CashText ? CashText->gameObject() : nullptr, "CashText");
    shrink(StatsPannel.Get(), "StatsPannel");
    // Cleared so that a later text that cannot be read counts to 0 and not to the previous result.
    tempScore = 0;
    tempCash = 0;
}

Engine::Coroutine LevelCompleteHandler::AppearScore() {
    co_await Engine::WaitRealtime(kScoreWaitSeconds);
    GrowRow(Score, "Score", Engine::Bind(this, &LevelCompleteHandler::CountScore));
}

// Both figures share CountUp and Pop; the member pointer selects which target is counted to.
void LevelCompleteHandler::CountScore() {
    CountUp(ScoreText, &LevelCompleteHandler::tempScore, "ScoreText",
            Engine::Bind(this, &LevelCompleteHandler::AppearCash));
}

void LevelCompleteHandler::AppearCash() {
    GrowRow(Cash, "Cash", Engine::Bind(this, &LevelCompleteHandler::CountCash));
}

void LevelCompleteHandler::CountCash() {
    CountUp(CashText, &LevelCompleteHandler::tempCash, "CashText",
            Engine::Bind(this, &LevelCompleteHandler::AppearBtns));
}

void LevelCompleteHandler::AppearBtns() {
    Fill(MainMenuBtn, "MainMenuBtn", kMainMenuFillSeconds,
         Engine::Bind(this, &LevelCompleteHandler::FillRestart));
}

void LevelCompleteHandler::FillRestart() {
    Fill(RestartBtn, "RestartBtn", kRestartFillSeconds, Engine::Bind(this, &LevelCompleteHandler::FillNext));
}

void LevelCompleteHandler::FillNext() {
    Fill(NextLevelBtn, "NextLevelBtn", kNextFillSeconds, [] { Engine::Debug::Log("Buttons Appeared "); });
}

// ---------------------------------------------------------------------------------------------
// The steps' moving parts. A missing piece is skipped with one line and the chain goes on, so the
// buttons always arrive.

void LevelCompleteHandler::GrowRow(const Engine::Ref<Engine::GameObject>& row, const char* field,
                                   std::function<void()> then) {
    Engine::GameObject* go = row.Get();
    if (!go) {
        Engine::Debug::LogWarning(std::string(kWho) + ": '" + field + "' is not set; its row is skipped");
        then();
        return;
    }
    go->SetActive(true);
    Engine::Tween::Scale(go, Engine::Vector3::One(), kRowSeconds)
        .SetEase(Engine::Ease::InOutBounce)
        .SetUpdate(true)
        .OnComplete(std::move(then));
}

void LevelCompleteHandler::CountUp(const Engine::Ref<Engine::Text>& number,
                                   int32_t LevelCompleteHandler::*count, const char* field,
                                   std::function<void()> then) {
    Engine::Text* t = number.Get();
    if (!t) {
        Engine::Debug::LogWarning(std::string(kWho) + ": '" + field + "' is not set; its count is skipped");
        then();
        return;
    }
    t->gameObject()->SetActive(true);
    // A count of 0 still pops once; every pop starts again from where the first one started.
    const int64_t pops = std::max<int64_t>(1, this->*count);
    // The scale is read once here and handed from pop to pop. After the first pop the text stands
    // at full scale, so reading it again would leave later pops nothing to grow.
    Pop(number, count, pops, t->gameObject()->transform().localScale, std::move(then));
}

// Plays one tween and calls itself from that tween's completion, so the pops run one after
// another. For a target of 3, `left` goes 3, 2, 1 while the text shows 1, 2, 3, and the pop with
// `left` at 1 calls finish.
void LevelCompleteHandler::Pop(Engine::Ref<Engine::Text> number, int32_t LevelCompleteHandler::*count,
                               int64_t left, Engine::Vector3 from, std::function<void()> then) {
    // TempVal must be back at 0 before the next step runs, because the cash count uses the same
    // field: after a score of 3, the cash would otherwise begin at 4.
    auto finish = [this](const std::function<void()>& next) {
        Engine::Debug::Log("Times Loop Begun....... " + std::to_string(TempVal));
        TempVal = 0;
        next();
        Engine::Debug::Log("Score Appear");
    };
    Engine::Text* t = number.Get();
    if (!t) { // removed during the count: the rest of the chain still runs
        finish(then);
        return;
    }
    Engine::Ref<LevelCompleteHandler> self(this);
    Engine::Tween::Scale(t->gameObject(), Engine::Vector3::One(), kPopSeconds)
        .SetFrom(from)
        .SetUpdate(true)
        .OnComplete([self, number, count, left, from, then = std::move(then), finish] {
            // The component may be gone by the time the tween ends, and then the chain stops here.
            // finish holds a plain `this`, so it may run only after this check.
            LevelCompleteHandler* h = self.Get();
            if (!h) return;
            // With a target of 0 the single pop leaves TempVal alone and the text shows 0.
            if (h->*count != 0) ++h->TempVal;
            // A text removed during this pop is only skipped here; the next Pop finds it gone and
            // ends the count early.
            if (Engine::Text* shown = number.Get()) shown->text = std::to_string(h->TempVal);
            if (left > 1)
                h->Pop(number, count, left - 1, from, then);
            else
                finish(then);
        });
}

void LevelCompleteHandler::Fill(const Engine::Ref<Engine::GameObject>& button, const char* field,
                                float seconds, std::function<void()> then) {
    // A missing object and an object without an image are handled alike, and differ only in the
    // warning.
    Engine::Image* image = button ? button->GetComponent<Engine::Image>() : nullptr;
    if (!image) {
        Engine::Debug::LogWarning(std::string(kWho) + ": '" + field + "' " +
                                  (button ? "has no image" : "is not set") + "; it is not filled in");
        then();
        return;
    }
    Engine::Ref<Engine::Image> img(image);
    // May be empty when the object has no button component; the image then still fills and the
    // chain goes on.
    Engine::Ref<Engine::Button> pressable(button->GetComponent<Engine::Button>());
    Engine::Tween::To(
        image, [img] { return img->fillAmount; }, [img](float v) { img->fillAmount = v; }, 1.0f, seconds)
        .SetUpdate(true)
        .OnComplete([pressable, then = std::move(then)] {
            // Each button opens as its own fill ends, so the main menu can be pressed while
            // restart is still filling in.
            if (Engine::Button* b = pressable.Get())
                b->interactable = true; // drawn in full: it can be pressed
            then();
        });
}
