#pragma once
// The math quiz's game controller. The question side lives here in its own section: choosing the
// operator for the in-game level, drawing and vetting the numbers, and laying the question and the
// four answer labels out. The answer check, timer and game over join the same class below it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace Obrisk::MathGame {

class GameManager : public Engine::Component {
public:
    // ======================================================================== question side
    // Operator codes, an int throughout: 0 "+", 1 "-", 2 "x", 3 "÷" (integer division toward zero).

    Engine::Ref<Engine::Text> questionNumber1;  // first operand or "?"
    Engine::Ref<Engine::Text> questionOperator; // operator symbol or "?"
    Engine::Ref<Engine::Text> questionNumber2;  // second operand or "?"
    Engine::Ref<Engine::Text> questionResult;   // result or "?"
    // Labels of the four answer buttons; slots 0..3 are used. Each question label's parent also holds
    // a child named "Selected" that marks the hidden position.
    std::vector<Engine::Ref<Engine::Text>> reponses;
    Engine::Ref<Engine::Text> levelText;  // "Level " and the in-game level
    Engine::Ref<Engine::Text> pointsText; // the score after each right answer

    int level = 1;  // in-game level: starts at 1 every game, one up every five right answers
    int _score = 0; // right answers this game
    // The expected answer: a number, or the operator code when the operator is the hidden position.
    int GOODANSWER = 0;

    // The last accepted question, kept from one game to the next so that the first question of a
    // game never repeats the last one of the previous game.
    int _result = 0;
    int _number1 = 0;
    int _number2 = 0;
    int _operateur = 0;

    // Picks an operator the current level allows and builds a question with it.
    void ChooseOperator();
    // Draws operands until the question is acceptable, stores it and lays it out.
    void CreateQuestion(int operateur);
    // Sum, difference, product or quotient truncated toward zero for codes 0..3; 0 for any other
    // code, and 0 (with a log line) for a division by zero.
    int GetResult(int n1, int n2, int oper);
    // "+", "-", "x", "÷" for codes 0..3; empty for any other code.
    std::string GetOperator(int oper);
    // Hides one of the four positions, fills the question labels, the markers, GOODANSWER and the
    // answer labels.
    void SetText(int n1, int n2, int oper, int result);

    // A question loop that cannot find an acceptable question gives up after this many draws.
    static constexpr int kMaxQuestionDraws = 10000;
    static constexpr int kOperatorFontSize = 130; // "+" and "-" when the operator is asked
    static constexpr int kNumberFontSize = 90;    // answer labels of a number question

private:
    // Hides or shows the "Selected" marker beside a question label; adds to `problems` what is missing.
    static void SetMarker(const Engine::Ref<Engine::Text>& label, const char* field, bool hidden,
                          std::string& problems);
    static void SetLabel(const Engine::Ref<Engine::Text>& label, const char* field, std::string text,
                         std::string& problems);
    Engine::Text* AnswerLabel(size_t slot, std::string& problems) const;
};

} // namespace Obrisk::MathGame
