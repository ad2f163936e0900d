#pragma once
// The math quiz's game controller. The question side lives here in its own section: choosing the
// operator for the in-game level, drawing and vetting the numbers, and laying the question and the
// four answer labels out. The answer check, timer and game over join the same class below it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class SoundManager;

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

    // ======================================================================== answer side
    // A game runs from the moment the game panel is shown until the time bar is empty. A right answer
    // refills the bar, a wrong one takes a fifth of it; the score is checked against the level's target
    // after every right answer.

    using _GameOver = Engine::Event;
    // Raised at every game over; shared by all instances (the rating prompt listens).
    static inline _GameOver OnGameOver;

    // Designer values and references.
    int timeTotalGame = 10;             // full bar; a right answer adds this, a wrong one takes a fifth of it
    Engine::Ref<Engine::Slider> slider; // the time bar; its minimum is 0
    Engine::Color NORMAL_COLOR = Engine::Color::White();
    Engine::Color GOOD_COLOR = Engine::Color::White();
    Engine::Color FAIL_COLOR = Engine::Color::White();
    Engine::Ref<Engine::Image> BACKGROUND_BACK;   // flashes at every answer
    Engine::Ref<Engine::Text> point;              // "0" when a game starts; the burst starts here
    Engine::Ref<Engine::GameObject> QUESTIONS_GO; // plays "AnimQuestionChange" at a right answer
    Engine::Ref<Engine::GameObject> BUTTONS_GO;   // plays "AnimButtonGame" at a right answer
    Engine::ClipRef goodAnswerSound;
    Engine::ClipRef falsedAnswerSound;
    Engine::ClipRef music;          // the mode's own music, looped while a game runs
    Engine::Template burstTemplate; // particles thrown at a right answer
    // Shown for a moment after an answer, so right and wrong are told by more than the colour.
    Engine::Ref<Engine::GameObject> goodAnswerMark;
    Engine::Ref<Engine::GameObject> wrongAnswerMark;
    int numberOfPlayToShowInterstitial = 5; // period of the ShowAds counter

    static constexpr const char* kGameOverCountKey = "GAMEOVER_COUNT";
    static constexpr double kGoodAnswerSeconds = 0.21; // game time from a right answer to the next question
    static constexpr double kFlashSeconds = 0.3;
    static constexpr double kTickSeconds = 0.01; // at 60 frames a second the timer ticks once a frame
    static constexpr int kBurstParticles = 50;
    static constexpr double kMarkSeconds = 0.5;
    static constexpr int kFrameRate = 60;

    // Showing the game panel starts a game; hiding it stops the music and the game's sequences.
    void OnEnable() override;
    void RequireFields(Engine::RequiredFields& fields) const override;
    void OnDisable() override;

    // Judges the answer whose label is passed in (AnswerInGameButton calls it).
    void OnClicked(const std::string& text);
    void StartGame();
    Engine::Coroutine TimerStart();
    void GameOver();
    Engine::Coroutine GoodAnswerAnim();
    void AnimColorBACKGROUND_BACK(bool isGoodAnswer);
    Engine::Coroutine AnimColorBACKGROUND_BACK_Corout(bool isGoodAnswer);
    void PlaySoundGood();
    void PlaySoundFalse();
    void PlayMusic();
    void StopMusic();
    // Counts plays under "GAMEOVER_COUNT"; every numberOfPlayToShowInterstitial-th call says so in the log
    // and asks the advert controller for an interstitial (either network).
    void ShowAds();

    // An answer label as the check reads it: a one-character operator symbol gives its code, anything
    // else is a decimal number. False for a label that is neither.
    static bool ReadAnswer(const std::string& text, int& answer);
    // From StartGame until GameOver.
    bool IsRunning() const { return running_; }
    // Game overs in this controller's life (the menu shows its game-over variant once there was one).
    int GamesOver() const { return gamesOver_; }

private:
    // Hides or shows the "Selected" marker beside a question label; adds to `problems` what is missing.
    static void SetMarker(const Engine::Ref<Engine::Text>& label, const char* field, bool hidden,
                          std::string& problems);
    static void SetLabel(const Engine::Ref<Engine::Text>& label, const char* field, std::string text,
                         std::string& problems);
    Engine::Text* AnswerLabel(size_t slot, std::string& problems) const;

    // ---- answer side
    enum Warned : unsigned {
        kWarnSlider = 1,
        kWarnBackground = 2,
        kWarnTime = 4,
        kWarnBurst = 8,
        kWarnQuestions = 16,
        kWarnButtons = 32,
        kWarnMusic = 64,
    };
    int FullTime();
    void WarnOnce(unsigned bit, const std::string& text);
    void PlayState(const Engine::Ref<Engine::GameObject>& group, unsigned bit, const char* field,
                   const char* state);
    void ThrowBurst();
    void ShowMark(const Engine::Ref<Engine::GameObject>& mark, const Engine::Ref<Engine::GameObject>& other);
    Engine::Coroutine HideMarkLater(Engine::Ref<Engine::GameObject> mark);
    void PlayEffect(const Engine::ClipRef& clip) const;

    bool running_ = false;         // a game is on: answers count
    bool nextQuestionDue_ = false; // a right answer was taken; the next question is on its way
    int gamesOver_ = 0;
    bool winRecorded_ = false; // this game reached the level's target and its score is in the records
    unsigned warned_ = 0;
    Engine::Ref<SoundManager> musicPlayer_; // whom PlayMusic asked, so StopMusic never creates one
    Engine::SequenceHandle markHider_;
};

} // namespace Obrisk::MathGame
