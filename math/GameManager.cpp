#include "math/GameManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "math/MathQuizManager.h"
#include "math/MenuManager.h"
#include "math/ScoreManager.h"
#include "math/StateAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/RequiredFields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/Store.h"

namespace Obrisk::MathGame {

// ============================================================================ question side

namespace {

constexpr int kAdd = 0;
constexpr int kSubtract = 1;
constexpr int kMultiply = 2;
constexpr int kDivide = 3;

// The difficulty step: ln L in single precision, truncated (0 for levels 1-2, 1 for 3-7, 2 for 8-20 ...).
int LogBand(int L) {
    return static_cast<int>(std::log(static_cast<float>(L)));
}

} // namespace

void GameManager::ChooseOperator() {
    // Level 1 asks + and -, levels 2-3 add x, division joins at level 4. A level below 1 is a fault
    // elsewhere; CreateQuestion reports it and asks what level 1 would.
    const int operators = level >= 4 ? 4 : level >= 2 ? 3 : 2;
    CreateQuestion(Engine::Random::Range(0, operators));
}

void GameManager::CreateQuestion(int operateur) {
    int L = level;
    if (L < 1) {
        Engine::Debug::LogWarning("Math question: in-game level " + std::to_string(L) +
                                  " is below 1; asking a level-1 question");
        L = 1;
    }
    int o = operateur;
    if (o < kAdd || o > kDivide) {
        Engine::Debug::LogWarning("Math question: operator code " + std::to_string(o) +
                                  " is not one of 0..3; asking an addition");
        o = kAdd;
    }
    const int k = LogBand(L);

    for (int attempt = 0; attempt < kMaxQuestionDraws; ++attempt) {
        int a = 0, b = 0;
        switch (o) {
        case kAdd:
        case kMultiply:
            a = Engine::Random::Range(k / 2 + 1, 2 * k + 5);
            b = Engine::Random::Range(k / 2 + 1, 2 * k + 5);
            break;
        case kSubtract:
            // The second operand first, so the first one can sit above it.
            b = Engine::Random::Range(k / 2 + 1, k + 5);
            a = Engine::Random::Range(b + k / 2, b + 2 * k + 5);
            break;
        default: { // kDivide: built from the quotient so it always comes out whole
            const int q = Engine::Random::Range(k + 2, 2 * k + 2);
            // 64 bits: only absurd levels come near the int limits, and those must not wrap.
            const int64_t top = std::min<int64_t>(int64_t{L} + 3, INT_MAX);
            b = Engine::Random::Range(L / 2 + 2, static_cast<int>(top));
            const int64_t product = int64_t{q} * b;
            if (product > INT_MAX) continue;
            a = static_cast<int>(product);
            break;
        }
        }
        const int r = GetResult(a, b, o);

        // (a) no question whose answer reads the same under the neighbouring operator (2 + 2, 4 - 2)
        const bool ambiguous = (o == kSubtract || o == kDivide) ? a / b == a - b : a + b == a * b;
        if (ambiguous) continue;
        // (b) never the last question again
        if (r == _result && a == _number1 && b == _number2 && o == _operateur) continue;
        // (c) nothing at or below 0
        if (r < 1) continue;
        // (d) divisions come out whole and are not "x ÷ x"; no "1 x n"
        if (o == kDivide && (a % b != 0 || r < 2)) continue;
        if (o == kMultiply && (a < 2 || b < 2 || r < 2)) continue;
        // (e) small results while the child starts out
        if (L <= 2 && (r > 9 || a < 1 || b < 1)) continue;
        if (L <= 4 && (r > 50 || a < 1 || b < 1)) continue;
        if (r > 99) continue;

        _result = r;
        _number1 = a;
        _number2 = b;
        _operateur = o;
        SetText(a, b, o, r);
        return;
    }

    // Only reachable for combinations play never asks for (a division at level 1 right after the one
    // division level 1 has, levels in the tens of millions): keep the game going with a plain sum.
    const bool repeat = _result == 3 && _number1 == 1 && _number2 == 2 && _operateur == kAdd;
    const int a = repeat ? 2 : 1;
    const int b = repeat ? 1 : 2;
    Engine::Debug::LogWarning("Math question: no acceptable question for operator " + GetOperator(o) +
                              " at in-game level " + std::to_string(L) + " after " +
                              std::to_string(kMaxQuestionDraws) + " draws; asking " + std::to_string(a) +
                              " + " + std::to_string(b));
    _result = 3;
    _number1 = a;
    _number2 = b;
    _operateur = kAdd;
    SetText(a, b, kAdd, 3);
}

int GameManager::GetResult(int n1, int n2, int oper) {
    // Wide arithmetic and a wrapping narrow: no input a caller passes can overflow into undefined
    // behaviour (INT_MIN ÷ -1 comes back as INT_MIN).
    const int64_t x = n1, y = n2;
    int64_t r = 0;
    switch (oper) {
    case kAdd:
        r = x + y;
        break;
    case kSubtract:
        r = x - y;
        break;
    case kMultiply:
        r = x * y;
        break;
    case kDivide:
        if (y == 0) {
            Engine::Debug::LogWarning("Math question: division by zero (" + std::to_string(n1) +
                                      " \xC3\xB7 0) computes to 0");
            return 0;
        }
        r = x / y; // C++ division truncates toward zero, as the quiz wants
        break;
    default:
        return 0;
    }
    return static_cast<int>(r);
}

std::string GameManager::GetOperator(int oper) {
    switch (oper) {
    case kAdd:
        return "+";
    case kSubtract:
        return "-";
    case kMultiply:
        return "x";
    case kDivide:
        return "\xC3\xB7"; // U+00F7 in UTF-8
    default:
        return {};
    }
}

void GameManager::SetText(int n1, int n2, int oper, int result) {
    std::string problems; // content faults of this layout, reported as one line at the end

    const int hidden = Engine::Random::Range(0, 4); // 0 first operand, 1 operator, 2 second operand, 3 result
    SetLabel(questionNumber1, "questionNumber1", hidden == 0 ? "?" : std::to_string(n1), problems);
    SetLabel(questionOperator, "questionOperator", hidden == 1 ? "?" : GetOperator(oper), problems);
    SetLabel(questionNumber2, "questionNumber2", hidden == 2 ? "?" : std::to_string(n2), problems);
    SetLabel(questionResult, "questionResult", hidden == 3 ? "?" : std::to_string(result), problems);

    GOODANSWER = hidden == 0 ? n1 : hidden == 1 ? oper : hidden == 2 ? n2 : result;

    SetMarker(questionNumber1, "questionNumber1", hidden == 0, problems);
    SetMarker(questionOperator, "questionOperator", hidden == 1, problems);
    SetMarker(questionNumber2, "questionNumber2", hidden == 2, problems);
    SetMarker(questionResult, "questionResult", hidden == 3, problems);

    if (hidden == 1) {
        // Slot order is operator code order, so the expected answer is the slot number. "x" and "÷"
        // keep whatever size they had.
        for (size_t slot = 0; slot < 4; ++slot) {
            Engine::Text* label = AnswerLabel(slot, problems);
            if (!label) continue;
            label->text = GetOperator(static_cast<int>(slot));
            if (slot < 2) label->fontSize = kOperatorFontSize;
        }
        if (oper < kAdd || oper > kDivide)
            problems += "operator code " + std::to_string(oper) + " has no answer button; ";
    } else {
        const int G = GOODANSWER;
        std::array<int, 4> answers{G, 0, 0, 0};
        if (G < 1) {
            // Below 1 there are not three other numbers in 1..2G+2 and the draw would never end.
            problems += "answer " + std::to_string(G) + " is below 1, showing it with the next three; ";
            answers = {G, G + 1, G + 2, G + 3};
        } else {
            const int top = static_cast<int>(std::min<int64_t>(2 * int64_t{G} + 3, INT_MAX));
            size_t count = 1;
            while (count < answers.size()) {
                const int v = Engine::Random::Range(1, top);
                if (std::find(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(count), v) ==
                    answers.begin() + static_cast<std::ptrdiff_t>(count))
                    answers[count++] = v;
            }
        }
        // Ascending, never shuffled: the right answer stands at its rank.
        std::sort(answers.begin(), answers.end());
        for (size_t slot = 0; slot < 4; ++slot) {
            Engine::Text* label = AnswerLabel(slot, problems);
            if (!label) continue;
            label->fontSize = kNumberFontSize;
            label->text = std::to_string(answers[slot]);
        }
    }

    if (!problems.empty()) {
        problems.resize(problems.size() - 2); // the last "; "
        Engine::Debug::LogError("Math question layout on '" + gameObject()->name + "': " + problems);
    }
}

void GameManager::SetLabel(const Engine::Ref<Engine::Text>& label, const char* field, std::string text,
                           std::string& problems) {
    if (Engine::Text* t = label.Get())
        t->text = std::move(text);
    else
        problems += std::string(field) + " is not set; ";
}

void GameManager::SetMarker(const Engine::Ref<Engine::Text>& label, const char* field, bool hidden,
                            std::string& problems) {
    Engine::Text* t = label.Get();
    if (!t) return; // already reported by SetLabel
    Engine::Transform* parent = t->gameObject()->transform().Parent();
    Engine::Transform* marker = parent ? parent->Find("Selected") : nullptr;
    if (!marker) {
        problems += std::string("no \"Selected\" marker beside ") + field + "; ";
        return;
    }
    marker->gameObject()->SetActive(hidden);
}

Engine::Text* GameManager::AnswerLabel(size_t slot, std::string& problems) const {
    Engine::Text* label = slot < reponses.size() ? reponses[slot].Get() : nullptr;
    if (!label) problems += "reponses[" + std::to_string(slot) + "] is not set; ";
    return label;
}

// ============================================================================ answer side

namespace {

// The bar's loss per tick at in-game level L: sqrt(L) / 100 + 0.01, in single precision (0.02 at level 1,
// 0.03 at 4, 0.04 at 9).
float TickLoss(int L) {
    return std::sqrt(static_cast<float>(std::max(L, 1))) / 100.0f + 0.01f;
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

void GameManager::OnEnable() {
    // The timer's 0.01 s wait ticks once a frame at this rate, which is what the bar's speed assumes.
    Engine::Application::SetTargetFrameRate(kFrameRate);
    StartGame();
}

void GameManager::OnDisable() {
    StopMusic();
    // Hiding the panel ends the game's sequences; switching only the component off ends them too.
    StopAllCoroutines();
    running_ = false;
    nextQuestionDue_ = false;
}

void GameManager::StartGame() {
    PlayMusic();
    level = 1;
    _score = 0;
    running_ = true;
    nextQuestionDue_ = false;
    winRecorded_ = false;
    for (const auto* mark : {&goodAnswerMark, &wrongAnswerMark}) // left up when the last game ended
        if (Engine::GameObject* m = mark->Get()) m->SetActive(false);
    if (Engine::Text* p = point.Get()) p->text = "0";
    if (Engine::Text* t = levelText.Get()) t->text = "Level " + std::to_string(level);
    ChooseOperator();
    StartCoroutine(TimerStart());
}

void GameManager::RequireFields(Engine::RequiredFields& fields) const {
    fields.Need("point", point);
    fields.Need("levelText", levelText);
}

int GameManager::FullTime() {
    if (timeTotalGame >= 1) return timeTotalGame;
    // Zero or less would end every game at its first tick.
    WarnOnce(kWarnTime, "'timeTotalGame' is " + std::to_string(timeTotalGame) + "; a bar of 1 is used");
    return 1;
}

Engine::Coroutine GameManager::TimerStart() {
    Engine::Slider* bar = slider.Get();
    if (!bar) {
        WarnOnce(kWarnSlider, "'slider' is not set; this game has no time limit");
        co_return;
    }
    const auto full = static_cast<float>(FullTime());
    bar->minValue = 0;
    bar->maxValue = full;
    bar->SetValue(full);
    for (;;) {
        bar = slider.Get();
        if (!bar) {
            WarnOnce(kWarnSlider, "'slider' is gone; this game has no time limit any more");
            co_return;
        }
        bar->SetValue(bar->value() - TickLoss(level)); // the bar stops at 0
        if (bar->value() == 0) {
            GameOver();
            co_return;
        }
        co_await Engine::Wait(kTickSeconds);
    }
}

bool GameManager::ReadAnswer(const std::string& text, int& answer) {
    static const char* const kSymbols[4] = {"+", "-", "x", "\xC3\xB7"};
    if (Engine::Text::CharacterCount(text) <= 1)
        for (int code = 0; code < 4; ++code)
            if (text.find(kSymbols[code]) != std::string::npos) {
                answer = code;
                return true;
            }
    std::string digits = Trimmed(text);
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    if (digits.empty()) return false;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, answer);
    return ec == std::errc() && ptr == end;
}

void GameManager::OnClicked(const std::string& text) {
    // A finished game takes no more answers (the panel is still shrinking away), and a question that
    // has been answered right scores once, however fast the second tap comes.
    if (!running_ || nextQuestionDue_) return;
    int answer = 0;
    if (!ReadAnswer(text, answer)) {
        Engine::Debug::LogWarning("Math game: the answer label '" + Engine::Text::SanitizeUtf8(text) +
                                  "' is neither a number nor an operator; the press is ignored");
        return;
    }
    if (answer == GOODANSWER) {
        ++_score;
        if (_score % 5 == 0) {
            ++level;
            if (Engine::Text* t = levelText.Get()) t->text = "Level " + std::to_string(level);
        }
        if (Engine::Text* t = pointsText.Get()) t->text = std::to_string(_score);
        nextQuestionDue_ = true;
        StartCoroutine(GoodAnswerAnim());
        if (Engine::Slider* bar = slider.Get()) bar->SetValue(bar->value() + static_cast<float>(FullTime()));
        StartCoroutine(AnimColorBACKGROUND_BACK_Corout(true));
        PlayState(BUTTONS_GO, kWarnButtons, "BUTTONS_GO", "AnimButtonGame");
        PlaySoundGood();
        ShowMark(goodAnswerMark, wrongAnswerMark);
        if (MathQuizManager* quiz = MathQuizManager::Instance.Get()) {
            // A win is a finished game too: its score goes into the records as a game over's would.
            if (quiz->CheckComplete(_score) && !winRecorded_) {
                winRecorded_ = true;
                ScoreManager::SaveScore(_score, level);
            }
        } else
            Engine::Debug::LogWarning(
                "Math game: no MathQuizManager is registered; the level target is not checked");
    } else {
        if (Engine::Slider* bar = slider.Get())
            bar->SetValue(bar->value() - static_cast<float>(FullTime() / 5));
        PlaySoundFalse();
        StartCoroutine(AnimColorBACKGROUND_BACK_Corout(false));
        ShowMark(wrongAnswerMark, goodAnswerMark);
    }
}

Engine::Coroutine GameManager::GoodAnswerAnim() {
    PlayState(QUESTIONS_GO, kWarnQuestions, "QUESTIONS_GO", "AnimQuestionChange");
    ThrowBurst();
    co_await Engine::Wait(kGoodAnswerSeconds);
    nextQuestionDue_ = false;
    ChooseOperator();
}

void GameManager::ThrowBurst() {
    if (!burstTemplate) {
        WarnOnce(kWarnBurst, "'burstTemplate' is not set; a right answer throws no sparks");
        return;
    }
    const Engine::Text* from = point.Get();
    const Engine::Vector3 at =
        (from ? from->transform().Position() : transform().Position()) + Engine::Vector3{0, 0, 2};
    Engine::GameObject* copy = world().Instantiate(burstTemplate, at, Engine::Quaternion::Identity());
    if (!copy) return; // Instantiate has said why
    copy->SetActive(true);
    if (auto* sparks = copy->GetComponentInChildren<Engine::ParticleSystem>())
        sparks->Emit(kBurstParticles);
    else
        WarnOnce(kWarnBurst, "the burst template '" + burstTemplate.name + "' has no ParticleSystem");
}

void GameManager::AnimColorBACKGROUND_BACK(bool isGoodAnswer) {
    StartCoroutine(AnimColorBACKGROUND_BACK_Corout(isGoodAnswer));
}

Engine::Coroutine GameManager::AnimColorBACKGROUND_BACK_Corout(bool isGoodAnswer) {
    const Engine::Color flash = isGoodAnswer ? GOOD_COLOR : FAIL_COLOR;
    double remaining = kFlashSeconds;
    for (;;) {
        if (remaining <= 0) co_return; // the last frame already wrote NORMAL_COLOR
        Engine::Image* background = BACKGROUND_BACK.Get();
        if (!background) {
            WarnOnce(kWarnBackground, "'BACKGROUND_BACK' is not set; answers do not flash");
            co_return;
        }
        remaining -= world().time().deltaTime;
        const auto t = static_cast<float>(std::clamp(remaining / kFlashSeconds, 0.0, 1.0));
        background->color = Engine::Color::Lerp(NORMAL_COLOR, flash, t);
        co_await Engine::NextFrame();
    }
}

void GameManager::ShowMark(const Engine::Ref<Engine::GameObject>& mark,
                           const Engine::Ref<Engine::GameObject>& other) {
    if (Engine::GameObject* o = other.Get()) o->SetActive(false);
    Engine::GameObject* m = mark.Get();
    if (!m) return; // marks are optional content
    m->SetActive(true);
    StopCoroutine(markHider_);
    markHider_ = StartCoroutine(HideMarkLater(mark));
}

Engine::Coroutine GameManager::HideMarkLater(Engine::Ref<Engine::GameObject> mark) {
    co_await Engine::Wait(kMarkSeconds);
    if (Engine::GameObject* m = mark.Get()) m->SetActive(false);
}

void GameManager::GameOver() {
    running_ = false;
    ++gamesOver_; // before the menu comes back, so it shows the game-over variant
    ScoreManager::SaveScore(_score, level);
    if (auto* menu = world().FindObjectOfType<MenuCorvel::MenuManager>())
        menu->GoToMenu();
    else
        Engine::Debug::LogError("Math game over: no MenuManager in the scene; the menu does not come back");
    if (OnGameOver.Count() > 0)
        // A listener's fault is logged there; the sound and the advert still follow.
        world().Guard(this, "OnGameOver", [] { OnGameOver.Invoke(); });
    if (AudioClipsSource* clips = AudioClipsSource::Instance.Get())
        PlayEffect(clips->gameOver);
    else
        Engine::Debug::LogWarning("Math game over: no clip catalogue; 'gameOver' is not played");
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowNetworkBInterstitial();
    else
        Engine::Debug::LogWarning("Math game over: no advert controller; no interstitial requested");
}

void GameManager::PlayEffect(const Engine::ClipRef& clip) const {
    Engine::Ref<SoundManager> sounds = Singleton<SoundManager>::Instance();
    if (SoundManager* s = sounds.Get()) s->PlayEffect(clip); // it skips a missing clip with a log line
}

void GameManager::PlaySoundGood() {
    PlayEffect(goodAnswerSound);
}

void GameManager::PlaySoundFalse() {
    PlayEffect(falsedAnswerSound);
}

void GameManager::PlayMusic() {
    if (!music) {
        WarnOnce(kWarnMusic, "'music' is not set; the game plays without music");
        return;
    }
    // Through the sound manager, so the player's music switch holds here too and the level selection's
    // tune gives way instead of playing on underneath.
    musicPlayer_ = Singleton<SoundManager>::Instance();
    if (SoundManager* s = musicPlayer_.Get()) s->PlayBackgroundMusic(music);
}

void GameManager::StopMusic() {
    SoundManager* s = musicPlayer_.Get();
    musicPlayer_.Reset();
    if (!s) return;
    Engine::AudioSource* source = s->BGAudioSource().Get();
    if (source && source->clip == music) source->Stop(); // someone else's tune plays on
}

void GameManager::ShowAds() {
    Engine::Store& store = Engine::Store::Current();
    int count = store.AddInt(kGameOverCountKey, 1); // a stored count at the int limit stays there
    store.Flush();
    const bool due = count >= numberOfPlayToShowInterstitial;
    if (due) {
        Engine::Debug::Log("Math game: " + std::to_string(count) +
                           " plays since the last interstitial; one is due");
        count = 0;
    }
    store.SetInt(kGameOverCountKey, count);
    store.Flush();
    if (!due) return;
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowInterstitialMediation();
    else
        Engine::Debug::LogWarning(
            "Math game: no advert controller; the interstitial that is due is not shown");
}

void GameManager::PlayState(const Engine::Ref<Engine::GameObject>& group, unsigned bit, const char* field,
                            const char* state) {
    Engine::GameObject* go = group.Get();
    auto* animation = go ? go->GetComponent<StateAnimation>() : nullptr;
    if (!animation) {
        WarnOnce(bit, std::string("'") + field + "' has no animation; '" + state + "' is not played");
        return;
    }
    animation->Play(state);
}

void GameManager::WarnOnce(unsigned bit, const std::string& text) {
    if (warned_ & bit) return;
    warned_ |= bit;
    Engine::Debug::LogWarning("Math game on '" + gameObject()->name + "': " + text);
}

} // namespace Obrisk::MathGame
