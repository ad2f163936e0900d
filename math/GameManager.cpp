#include "math/GameManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"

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
// (answer check, timer, score and game over go here)

} // namespace Obrisk::MathGame
