#pragma once
// The runner's controller: its states and panels, the lane of tiles it keeps laying ahead of the ball,
// the score with its records, the speed-ups and the slow day/night cycle.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shape/ManagerBase.h"

class gameScript : public ManagerBase {
public:
    enum class GameState : int { fadeblackout = 0, menu = 1, game = 2, over = 3, exit = 4 };

    static inline Engine::Ref<gameScript> Instance;

    // Designer references.
    std::vector<Engine::Template> tile; // 0 plain, 1.. hurdles
    Engine::Template plane;
    Engine::Template sphere;
    Engine::Ref<Engine::GameObject> menuPanel;
    Engine::Ref<Engine::GameObject> rulePanel;
    Engine::Ref<Engine::GameObject> exitPanel;
    Engine::Ref<Engine::GameObject> gameOverPanel;
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<Engine::Text> scoreText1;
    Engine::Ref<Engine::Text> hiScoreText1;
    Engine::Ref<Engine::Text> menuBestScore;
    Engine::Ref<Engine::Text> menuGamesPlayed;
    Engine::Ref<Engine::Image> fader;
    Engine::Ref<Engine::Light> dayLight;
    std::shared_ptr<Engine::Material> tileMat;

    int showHurdlesAfterNumOfTiles = 20;
    int score = 0;
    GameState gameState = GameState::fadeblackout;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool inGame() const { return gameState == GameState::game; }
    // True in the frame a run began or resumed: the press that started it is no tap of the run.
    bool RunBeganThisFrame() const;
    // Whether the run takes taps now: it runs, did not begin in this frame, and neither the in-level
    // flow's screens nor a frozen clock hold it.
    bool TakesTaps() const;
    // Whether the finger that went down this frame landed on the UI (a button, a panel): such a press
    // is for the UI, not a tap of the run.
    static bool PressOnUi();
    // A game controller's A this frame, as a tap: a pad has no place on the screen, so it counts
    // wherever the pointer was left; not while the focus ring is up (A then pressed that button).
    static bool PadTap();
    void addScore(int amount);
    void gameOver();
    void setupGame();
    void buildTile(bool start);

    // ---- bound to the runner's buttons
    void playGame();
    void showRules();
    void exitRules();
    void exitGame();
    void resumeGame();
    void retryGame();
    void quitGame();

    // Read by tests and the autoplay.
    int NumOfTiles() const { return numOfTiles; }
    Engine::Vector3 ActualPosition() const { return actualPosition; }
    int Direction() const { return direction; }
    bool CamColorLerp() const { return camColorLerp; }
    static constexpr int kStartTiles = 20;
    static constexpr int kDefaultPeriod = 20;
    static constexpr float kStartSpeed = 6;

private:
    void ShowScore();
    void Shown(const Engine::Ref<Engine::GameObject>& panel, bool shown, const char* field) const;
    void DayNight(float dt);
    void DropFade(); // the fader hidden at alpha 0, as at the end of the opening fade
    Engine::GameObject* Lay(const Engine::Template& t, const Engine::Vector3& at);

    Engine::Vector3 startPosition;
    Engine::Vector3 actualPosition;
    int numOfTiles = 0;
    float timer = 0;
    float timerInterval = 0.1f;
    Engine::Color col;
    Engine::Color camColor{0.75f, 0.75f, 0.75f, 1};
    Engine::Color camColorBlack{0, 0, 0, 1};
    float camLerpTimer = 0;
    float camLerpInterval = 1;
    bool camColorLerp = false;
    int direction = 1;
    std::vector<Engine::Color> tileMatDay;
    Engine::Color tileMatNight{0, 0.03125f, 0.04296875f, 1};
    int actTileColor = 0;
    float daytimeTimer = 0;
    float dayTimeInterval = 15;
    uint64_t runBeganFrame_ = UINT64_MAX;
    bool exitFromRun_ = false; // the exit panel froze a run; "Play on" goes back to it
};
