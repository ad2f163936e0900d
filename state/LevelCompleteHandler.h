#pragma once
// The level-complete screen's presentation: the stats panel grows in, the score row pops in and counts
// up to the final score, the cash row does the same, then the three buttons fill in one by one.
//
// It all runs on real time: the screen is shown by the level-completed handler, which has just frozen
// game time, so on game time the presentation would never move.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Text.h"

class LevelCompleteHandler : public Engine::Component {
public:
    // Designer references. The buttons carry a filled image whose fill starts at 0.
    Engine::Ref<Engine::GameObject> MainMenuBtn;
    Engine::Ref<Engine::GameObject> RestartBtn;
    Engine::Ref<Engine::GameObject> NextLevelBtn;
    Engine::Ref<Engine::GameObject> StatsPannel;
    Engine::Ref<Engine::GameObject> Score;
    Engine::Ref<Engine::Text> ScoreText; // holds the final score when the presentation starts
    Engine::Ref<Engine::GameObject> Cash;
    Engine::Ref<Engine::Text> CashText; // holds the final cash when the presentation starts

    int32_t tempScore = 0; // what the score counts up to
    int32_t tempCash = 0;  // what the cash counts up to
    int32_t TempVal = 0;   // the running count, shared by both count-ups

    // Content calls these when the screen shows.
    void StartScoreAppearance();
    void ResetPositions();

    // The chained steps; each one starts the next when it is done.
    Engine::Coroutine AppearScore();
    void AppearCash();
    void AppearBtns();

    // A whole decimal number as the score and cash texts hold it: blanks around, an optional sign,
    // digits, within 32 bits. Anything else (and a negative count) is false and leaves `out` alone.
    static bool ParseCount(std::string_view text, int32_t& out);

private:
    // The steps of the presentation after each row and fill.
    void CountScore();
    void CountCash();
    void FillRestart();
    void FillNext();
    void GrowRow(const Engine::Ref<Engine::GameObject>& row, const char* field, std::function<void()> then);
    // One pop of the number per step of the count (one pop for a count of 0), then `then`.
    void CountUp(const Engine::Ref<Engine::Text>& number, int32_t LevelCompleteHandler::*count,
                 const char* field, std::function<void()> then);
    void Pop(Engine::Ref<Engine::Text> number, int32_t LevelCompleteHandler::*count, int64_t left,
             Engine::Vector3 from, std::function<void()> then);
    void Fill(const Engine::Ref<Engine::GameObject>& button, const char* field, float seconds,
              std::function<void()> then);
};
