#pragma once
// The in-level flow of the gameplay scene: the three level events every mode raises, the screens they
// open (pause, failed, complete), the unlock of the next level, and the buttons that leave a level.
//
// Every handler and button goes through all of its steps even when a piece is missing (a screen the
// content did not set, no advert controller, no sound): each missing piece is one log line, so a
// completed level always stores its unlock and a leaving button always leaves.
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class AudioClipsSource;

class UiManager : public Engine::Component {
public:
    static inline Engine::Ref<UiManager> Instance;

    // Each mode has ten levels; the next-level button never goes past the last one.
    static constexpr int32_t kLastLevel = 10;
    // Seconds of game time between two letters of PlayText.
    static constexpr double kLetterSeconds = 0.125;

    // Raised by the modes (and the pause button); content may bind listeners of its own.
    Engine::Event OnLevelFailed;
    Engine::Event OnLevelCompleted;
    Engine::Event OnGamePause;

    // Designer references.
    Engine::Ref<Engine::GameObject> PauseScreen;
    Engine::Ref<Engine::GameObject> LevelFailedScreen;
    Engine::Ref<Engine::GameObject> LevelCompleteScreen;
    Engine::Ref<Engine::GameObject> ObjectiveDialogue; // opening dialogue of the math and shape modes
    Engine::Ref<Engine::Text> KidDialogueText;         // what PlayText types
    Engine::Ref<Engine::GameObject> NightVisionEffect;
    Engine::Ref<Engine::GameObject> MathGame;
    Engine::Ref<Engine::GameObject> shapeGame;
    Engine::Ref<Engine::GameObject> firstCutScene;
    Engine::Ref<Engine::GameObject> schoolEnv;

    // Set once this scene's life has stored the unlock of the next level.
    bool levelupcheck = false;
    // The final score of the level, handed over by the mode that completed it; -1 until one has.
    int32_t levelScore = -1;

    // True while one of the flow's screens (pause, failed, complete) holds the level: a mode takes no
    // taps and no back key of its own then.
    bool HoldsLevel() const;

    // For the modes: keeps the level's final score for the complete screen, then raises OnLevelCompleted.
    void CompleteLevel(int32_t score);

    void Awake() override;
    void Start() override;

    // ---- bound to buttons of the gameplay scene
    void OnPauseButtonPressed();
    void OnResumeButtonClick();
    void OnLevelRestart();
    void OnlevelupNext();
    void OnMainMenuClick();
    void RestartTeaserMode();
    void OkButton();
    void EnableNightMode();
    // Types KidDialogueText's current text again, one letter (UTF-8 character) per kLetterSeconds.
    void PlayText();

private:
    void LevelFailed();
    void LevelCompleted();
    void GamePaused();
    void StoreUnlock(const char* who);

    void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown, const char* who,
                  const char* field) const;
    void PlayEffect(Engine::ClipRef AudioClipsSource::*clip, const char* clipName, const char* who) const;
    // Through the game-state object when there is one, so a scene change is asked for the usual way.
    void ChangeScene(const std::string& scene, const char* who) const;
    static void RequestInterstitial(bool networkBOnly, const char* who);

    Engine::Coroutine TypeText(std::string message);

    Engine::SequenceHandle typing_;
    std::string typingMessage_; // the whole message of the typing in progress
    std::string typedSoFar_;    // what that typing has written, to tell it from a text content put in
};
