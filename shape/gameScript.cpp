/*
 * Drives the runner from menu to game over. Awake lays the first board, and Update steps the
 * current gameState: the opening fade, or the run, which lays tiles on a timer and advances the
 * day/night blend. Button handlers switch panels and state, while playerController reports points
 * through addScore and the end through gameOver. The resets are split: setupGame renews score and
 * board, gameOver puts back speed and hurdle period.
 */
#include "shape/gameScript.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/ui/UiEventSystem.h"
#include "shape/SoundManagerBall.h"
#include "shape/cameraScript.h"
#include "shape/playerController.h"
#include "state/UiManager.h"

using Engine::Color;
using Engine::Debug;
using Engine::Vector3;

namespace {

// Pads to five digits without cutting: 42 gives "00042" and 123456 stays whole. The longest int,
// with sign and terminator, takes 12 of the 16 bytes.
std::string D5(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", value);
    return buf;
}

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* t = label.Get()) t->text = text;
}

const Vector3 kBoardStart{-2, -2, 3};

} // namespace

void gameScript::Awake() {
    if (!Instance)
        Instance = this;
    else
        Instance = nullptr; // two controllers: neither is trusted

    camColor = {0.75f, 0.75f, 0.75f, 1};
    camColorBlack = {0, 0, 0, 1};
    tileMatNight = {0, 0.03125f, 0.04296875f, 1};
    camLerpInterval = 1;
    dayTimeInterval = 15;
    direction = 1;
    actTileColor = 0;
    // DayNight indexes this list with 0 to 2, so three entries have to exist before the first run.
    // Entry 0 matches actTileColor, so the first fade to night starts from the colour the tiles
    // already have.
    tileMatDay = {{0.0390625f, 0.54296875f, 0.79296875f, 1},
                  {0.0390625f, 0.78125f, 0.078125f, 1},
                  {0.859375f, 0.6640625f, 0.17578125f, 1}};
    if (tileMat)
        tileMat->color = tileMatDay[0];
    else
        Debug::LogWarning("gameScript: no tile material; the tiles keep their colour");

    setupGame();
    gameState = GameState::fadeblackout;
    Shown(menuPanel, true, "menuPanel");
    Shown(rulePanel, false, "rulePanel");
    Shown(exitPanel, false, "exitPanel");
    Shown(gameOverPanel, false, "gameOverPanel");
}

void gameScript::Start() {
    Engine::Store& store = Engine::Store::Current();
    if (!store.HasKey("HiScore")) store.SetInt("HiScore", 0);
    if (!store.HasKey("GamesPlayed")) store.SetInt("GamesPlayed", 0);
}

bool gameScript::RunBeganThisFrame() const {
    // runBeganFrame_ starts at the largest uint64_t, so no real frame matches until playGame or
    // resumeGame records one.
    return world().time().frameCount == runBeganFrame_;
}

namespace {

bool LevelHeld() {
    UiManager* flow = UiManager::Instance.Get();
    return flow && flow->HoldsLevel();
}

} // namespace

bool gameScript::TakesTaps() const {
    return inGame() && !RunBeganThisFrame() && Engine::Time::timeScale() > 0 && !LevelHeld();
}

bool gameScript::PadTap() {
    const Engine::World* w = Engine::World::Current();
    // With the focus ring up, A pressed the focused button instead.
    return w && Engine::Input::GetKeyDown(Engine::KeyCode::PadA) &&
           !Engine::UiEventSystem::FocusRingButton(*w);
}

bool gameScript::PressOnUi() {
    const Engine::World* w = Engine::World::Current();
    const Engine::InputSystem* input = w ? w->GetSystem<Engine::InputSystem>() : nullptr;
    if (!input || !input->MouseDown(0)) return false;
    return Engine::UiEventSystem::Raycast(*w, input->MouseDownPosition(0)).target != nullptr;
}

void gameScript::Shown(const Engine::Ref<Engine::GameObject>& panel, bool shown, const char* field) const {
    if (Engine::GameObject* go = panel.Get())
        go->SetActive(shown);
    else if (panel.WasAssigned() || shown)
        Debug::LogWarning(std::string("gameScript: no ") + field + " to show or hide");
}

void gameScript::ShowScore() {
    SetText(scoreText, D5(score));
    SetText(scoreText1, D5(score));
}

Engine::GameObject* gameScript::Lay(const Engine::Template& t, const Vector3& at) {
    if (!t) {
        Debug::LogError("gameScript: a tile template is missing; no tile is laid");
        return nullptr;
    }
    Engine::GameObject* go = world().Instantiate(t, at, Engine::Quaternion::Identity());
    if (go) go->name = "Tile";
    return go;
}

void gameScript::setupGame() {
    score = 0;
    ShowScore();
    Engine::Store& store = Engine::Store::Current();
    SetText(menuBestScore, "BEST SCORE: " + std::to_string(store.GetInt("HiScore", 0)));
    SetText(menuGamesPlayed, "GAMES PLAYED: " + std::to_string(store.GetInt("GamesPlayed", 0)));

    // This search has to come before the new lane is laid, or the new tiles would be removed along
    // with the old ones.
    for (Engine::GameObject* old : world().FindGameObjectsWithTag("Tile"))
        world().Destroy(old, 0.2);

    Engine::World& w = world();
    if (plane) {
        if (Engine::GameObject* p = w.Instantiate(plane, kBoardStart, Engine::Quaternion::Identity()))
            p->name = "Plane";
    } else {
        Debug::LogWarning("gameScript: no start plane template");
    }
    // One ball: a ball still on the board is taken away before the new one is laid (renamed, so no
    // look-up by name finds it in the moment before it goes).
    if (Engine::GameObject* old = w.Find("Jelly", true)) {
        Debug::LogWarning("gameScript: a ball was still on the board; it is replaced");
        old->name = "Jelly (replaced)";
        if (Engine::Transform* marker = old->transform().Find("cube"))
            marker->gameObject()->name = "cube (replaced)";
        w.Destroy(old);
    }
    if (sphere) {
        // playerController::RemoveBall finds the ball by the name given here.
        if (Engine::GameObject* s = w.Instantiate(sphere, kBoardStart, Engine::Quaternion::Identity()))
            s->name = "Jelly";
    } else {
        Debug::LogError("gameScript: no ball template; the run has no ball");
    }

    if (Engine::Camera* cam = Engine::Camera::MainOf(w)) {
        cam->transform().SetPosition({5, 5, -5});
        // The ball is laid before this call, so a search for "cube" in setup() can already find
        // the new marker.
        if (auto* follow = cam->GetComponent<cameraScript>())
            follow->setup();
        else
            Debug::LogWarning("gameScript: the main camera has no cameraScript; it will not follow the ball");
    } else {
        Debug::LogWarning("gameScript: no main camera");
    }

    startPosition = kBoardStart;
    if (!tile.empty())
        Lay(tile[0], startPosition);
    else
        Debug::LogError("gameScript: no tile templates; the lane stays empty");
    actualPosition = startPosition;
    for (int i = 0; i < kStartTiles; ++i)
        buildTile(true);
}

// Steps 3 along z before laying, so the 20 start tiles run from z 6 to z 63. They take a fresh
// count to 20 and are all plain; while the period stays 20, the first possible hurdle is therefore
// tile 40.
void gameScript::buildTile(bool start) {
    numOfTiles += 1;
    actualPosition.z += 3;
    if (tile.empty()) return;
    size_t index = 0;
    // A period that is not positive would never come round: hurdles are then left out.
    if (!start && tile.size() >= 2 && showHurdlesAfterNumOfTiles > 0 &&
        numOfTiles % showHurdlesAfterNumOfTiles == 0)
        index = static_cast<size_t>(Engine::Random::Range(1, static_cast<int>(tile.size())));
    // setupGame clears the lane by this tag, not by the name.
    if (Engine::GameObject* go = Lay(tile[index], actualPosition)) go->tag = "Tile";
}

void gameScript::Update() {
    // The back key belongs to the in-level flow while one of its screens is up: the runner keeps the
    // one state it is in, so the two panels never disagree.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && !LevelHeld()) {
        // The flag survives a second press of the back key on the exit panel. From the menu, the
        // fade or game over it becomes false, so resumeGame leads to the menu instead of a run.
        exitFromRun_ = gameState == GameState::game || (gameState == GameState::exit && exitFromRun_);
        if (exitFromRun_) world().SetTimeScale(0);
        // The fade only advances in its own state, which ends on the next line; without this the
        // fader would stay at its current alpha.
        if (gameState == GameState::fadeblackout) DropFade();
        gameState = GameState::exit;
        exitGame();
    }
    // A run frozen by the exit panel stays frozen whatever let the clock go meanwhile (the in-level
    // pause's Play sets normal time): only "Play on" continues it.
    if (gameState == GameState::exit && exitFromRun_ && Engine::Time::timeScale() != 0 && !LevelHeld())
        world().SetTimeScale(0);
    const float dt = Engine::Time::deltaTime();
    switch (gameState) {
    case GameState::game:
        // The remainder is kept and at most one tile is laid per update: with an interval of 0.1,
        // a total of 0.35 lays one tile and leaves 0.25, so the next two updates lay one each.
        timer += dt;
        if (timer >= timerInterval) {
            timer -= timerInterval;
            buildTile(false);
        }
        DayNight(dt);
        break;
    case GameState::fadeblackout: {
        Engine::Image* image = fader.Get();
        if (!image) { // nothing to fade: straight to the menu
            gameState = GameState::menu;
            break;
        }
        col = image->color;
        // The step is per update, not per second: from alpha 1 the fade takes about 100 updates.
        col.a -= 0.01f;
        if (col.a > 0) {
            image->color = col;
        } else {
            DropFade();
            gameState = GameState::menu;
        }
        break;
    }
    default:
        break;
    }
}

void gameScript::DropFade() {
    Engine::Image* image = fader.Get();
    if (!image) return;
    col = image->color;
    col.a = 0;
    image->gameObject()->SetActive(false);
    image->color = col;
}

// Update calls this only in the game state, so the cycle stands still in the menus. When
// daytimeTimer passes 15 seconds, a blend of about one second starts; direction 1 goes from day to
// night, -1 back to day.
void gameScript::DayNight(float dt) {
    daytimeTimer += dt;
    if (daytimeTimer > dayTimeInterval) {
        daytimeTimer = 0;
        camColorLerp = true;
        camLerpTimer = 0;
    }
    if (!camColorLerp) return;
    camLerpTimer += dt;
    const float t = std::clamp(camLerpTimer / camLerpInterval, 0.0f, 1.0f);
    const Color day = tileMatDay[static_cast<size_t>(std::clamp(actTileColor, 0, 2))];
    Engine::Camera* cam = Engine::Camera::MainOf(world());
    if (direction == 1) {
        if (cam) cam->backgroundColor = Color::Lerp(camColor, camColorBlack, t);
        if (tileMat) tileMat->color = Color::Lerp(day, tileMatNight, t);
        if (Engine::Light* l = dayLight.Get()) l->intensity = 1 - t;
    } else {
        if (cam) cam->backgroundColor = Color::Lerp(camColorBlack, camColor, t);
        if (tileMat) tileMat->color = Color::Lerp(tileMatNight, day, t);
        if (Engine::Light* l = dayLight.Get()) l->intensity = t;
    }
    // Past 98% the blend counts as finished; the colours keep their last step until the next blend
    // begins from the exact end colour.
    if (camLerpTimer / camLerpInterval > 0.98f) {
        camLerpTimer = 1;
        camColorLerp = false;
        direction = -direction;
        // The next day colour is picked when a fade to night ends, while the tiles show the night
        // colour, so the change is first seen on the return to day.
        if (direction == -1) actTileColor = Engine::Random::Range(0, 3);
    }
}

// A score that lands on a multiple of 50 makes the ball faster and the hurdles rarer: from the
// defaults, 50 points give speed 8 and a period of 22, and 100 give 10 and 24. playerController
// adds one point at a time, so it does not step over a multiple.
void gameScript::addScore(int amount) {
    score += amount;
    if (score % 50 == 0) {
        Debug::Log(std::to_string(score));
        playerController::speed += 2;
        showHurdlesAfterNumOfTiles += 2;
    }
    ShowScore();
}

void gameScript::gameOver() {
    // The speed is static and outlives the ball, so without this reset the next run would start at
    // the last speed reached.
    playerController::speed = kStartSpeed;
    showHurdlesAfterNumOfTiles = kDefaultPeriod;
    // From here inGame() is false, which stops the ball, the tile timer and the taps.
    gameState = GameState::over;
    Shown(gameOverPanel, true, "gameOverPanel");

    Engine::Store& store = Engine::Store::Current();
    // Against the file, so another copy of the game on the same folder cannot lower the best.
    const int best = store.RaiseInt("HiScore", score);
    SetText(scoreText1, D5(score));
    SetText(hiScoreText1, D5(best));
    store.AddInt("GamesPlayed", 1); // held at the int limit, never wrapping

    AudioClipsSource* clips = AudioClipsSource::Instance.Get();
    if (clips && clips->gameOver) Singleton<SoundManager>::Instance()->PlayEffect(clips->gameOver);
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowInterstitialMediation();
    else
        Debug::LogWarning("gameScript: no advert controller; no advert after the game");
}

// Starts on the board already laid and does not build one. Recording the frame keeps the press on
// the menu button from counting as a tap of the run.
void gameScript::playGame() {
    Shown(menuPanel, false, "menuPanel");
    gameState = GameState::game;
    runBeganFrame_ = world().time().frameCount;
    if (SoundManagerBall* s = soundManager()) s->PlayMusicGame();
}

void gameScript::showRules() {
    Shown(menuPanel, false, "menuPanel");
    Shown(rulePanel, true, "rulePanel");
}

void gameScript::exitRules() {
    Shown(menuPanel, true, "menuPanel");
    Shown(rulePanel, false, "rulePanel");
    gameState = GameState::menu;
}

void gameScript::exitGame() {
    Shown(menuPanel, false, "menuPanel");
    Shown(gameOverPanel, false, "gameOverPanel");
    Shown(exitPanel, true, "exitPanel");
}

void gameScript::resumeGame() {
    Shown(exitPanel, false, "exitPanel");
    // What the exit panel froze decides, not the clock: the in-level pause may have let it go meanwhile.
    if (exitFromRun_ && gameState == GameState::exit) {
        // Update freezes the clock again while this flag and the exit state both hold, so they are
        // cleared together with the time scale.
        exitFromRun_ = false;
        world().SetTimeScale(1);
        gameState = GameState::game;
        runBeganFrame_ = world().time().frameCount;
        return;
    }
    if (!world().Find("Plane")) setupGame();
    Shown(menuPanel, true, "menuPanel");
    gameState = GameState::menu;
}

// Lays the new board at once, then waits on the menu for playGame.
void gameScript::retryGame() {
    setupGame();
    Shown(menuPanel, true, "menuPanel");
    Shown(gameOverPanel, false, "gameOverPanel");
    gameState = GameState::menu;
    if (SoundManagerBall* s = soundManager()) s->PlayMenuMusic();
}

void gameScript::quitGame() {
    Engine::Application::Quit();
}
