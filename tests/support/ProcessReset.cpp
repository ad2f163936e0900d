/*
 * Clears the static state that outlives a test's own objects, so tests sharing one process don't
 * depend on their order. The engine layer goes first, then the game's shared instances and plain
 * statics, module by module. DriverFixture runs it before building a game and again once the
 * driver and the game are destroyed.
 */
#include "tests/support/ProcessReset.h"

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "audio/AudioManager.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "math/GameManager.h"
#include "math/MathQuizManager.h"
#include "shape/ShapeQuizManager.h"
#include "shape/gameScript.h"
#include "shape/jelly.h"
#include "shape/playerController.h"
#include "state/GameManager.h"
#include "state/LevelSelectionHandler.h"
#include "state/MainMenuHandler.h"
#include "state/UiManager.h"
#include "story/BoomBox.h"
#include "story/DirectionArrow.h"
#include "story/DoorStateChecker.h"
#include "story/DovransEngine.h"
#include "story/FOVDetection.h"
#include "story/ObjectiveHandler.h"
#include "story/PlayerManager.h"
#include "story/StorModeManager.h"
#include "story/ZombieHandlerScript.h"

namespace TestSupport {

void ResetProcess(Engine::World* current) {
    ResetEngine(current);
    MainGame::GameManager::Instance.Reset();
    LevelSelectionHandler::Instance.Reset();
    MainMenuHandler::Instance.Reset();
    UiManager::Instance.Reset();
    AudioClipsSource::Instance.Reset();
    AudioManager::Instance.Reset();
    // These flags are static, so emptying the instance leaves them alone; a test that muted the
    // game would mute the next one.
    AudioManager::IsSoundOn = true;
    AudioManager::IsMusicOn = true;
    Singleton<SoundManager>::ResetForTests();
    AdsManager::instance.Reset();
    Obrisk::MathGame::MathQuizManager::Instance.Reset();
    // The event is static too: listeners added by an earlier test would still be called in the
    // next.
    Obrisk::MathGame::GameManager::OnGameOver.RemoveAllListeners();
    ShapeQuizManager::Instance.Reset();
    gameScript::Instance.Reset();
    jelly::Instance.Reset();
    // Taken from the game's own constant, so a changed start speed carries over to the tests.
    playerController::speed = gameScript::kStartSpeed;
    Halvorn::DovransEngine::openable.clear();
    StorModeManager::instance.Reset();
    BoomBox::instance.Reset();
    DirectionArrow::Instance.Reset();
    PlayerManager::instance.Reset();
    ObjectiveHandler::Instance.Reset();
    FOVDetection::instance.Reset();
    ZombieHandlerScript::instance.Reset();
    ZombieHandlerScript::warnedPath = 0;
}

} // namespace TestSupport
