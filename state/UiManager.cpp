#include "state/UiManager.h"

#include <algorithm>
#include <utility>

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "state/GameManager.h"
#include "state/GameModes.h"

namespace {

constexpr const char* kWho = "UiManager";

std::string Who(const char* operation) {
    return std::string(kWho) + "." + operation;
}

// Bytes of the UTF-8 character that starts at `at`; a broken lead byte counts as one, so typing
// never cuts a letter in half and never stalls on bad text.
size_t CharacterLength(const std::string& s, size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    if (at + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 1;
    return n;
}

} // namespace

void UiManager::Awake() {
    // A controller left over from an unloaded gameplay scene reads empty, so the new one takes over.
    if (!Instance) Instance = this;
}

void UiManager::Start() {
    OnLevelFailed.AddListener(Engine::Bind(this, &UiManager::LevelFailed));
    OnLevelCompleted.AddListener(Engine::Bind(this, &UiManager::LevelCompleted));
    OnGamePause.AddListener(Engine::Bind(this, &UiManager::GamePaused));
}

// ---------------------------------------------------------------------------------------------
// The three level events

void UiManager::LevelFailed() {
    world().SetTimeScale(0);
    SetShown(LevelFailedScreen, true, "OnLevelFailed", "LevelFailedScreen");
    PlayEffect(&AudioClipsSource::gameOver, "gameOver", "OnLevelFailed");
    RequestInterstitial(true, "OnLevelFailed");
}

bool UiManager::HoldsLevel() const {
    for (const Engine::Ref<Engine::GameObject>* screen :
         {&PauseScreen, &LevelFailedScreen, &LevelCompleteScreen})
        if (const Engine::GameObject* go = screen->Get(); go && go->ActiveInHierarchy()) return true;
    return false;
}

void UiManager::CompleteLevel(int32_t score) {
    if (score < 0) {
        Engine::Debug::LogWarning(Who("CompleteLevel") + ": a score of " + std::to_string(score) +
                                  " was handed over; 0 is shown");
        score = 0;
    }
    levelScore = score;
    OnLevelCompleted.Invoke();
}

void UiManager::LevelCompleted() {
    world().SetTimeScale(0);
    SetShown(LevelCompleteScreen, true, "OnLevelCompleted", "LevelCompleteScreen");
    if (!levelupcheck) {
        levelupcheck = true;
        StoreUnlock("OnLevelCompleted");
    }
    PlayEffect(&AudioClipsSource::gameOver, "gameOver", "OnLevelCompleted");
    RequestInterstitial(true, "OnLevelCompleted");
}

void UiManager::StoreUnlock(const char* who) {
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    if (!state) {
        Engine::Debug::LogError(Who(who) + ": no game state is registered; the next level was not unlocked");
        return;
    }
    const std::string key = MainGame::ProgressKey(state->GameMode);
    if (key.empty()) {
        Engine::Debug::LogError(Who(who) + ": game mode " + std::to_string(state->GameMode) +
                                " has no progress to store; the next level was not unlocked");
        return;
    }
    int32_t level = state->SelectedLevel;
    if (level > kLastLevel) {
        // Past the tables of every mode: store what finishing the last level stores, never more.
        Engine::Debug::LogWarning(Who(who) + ": level " + std::to_string(level) + " is past the last level " +
                                  std::to_string(kLastLevel) + "; it unlocks as the last level does");
        level = kLastLevel;
    }
    const int32_t next = level + 1;
    Engine::Store& store = Engine::Store::Current();
    // Replaying an earlier level never lowers what the player has already earned, and neither does
    // a second copy of the game on the same folder: compared with the file, not our copy.
    store.RaiseInt(key, next);
}

void UiManager::GamePaused() {
    SetShown(PauseScreen, true, "OnGamePause", "PauseScreen");
    // The level stands still behind the pause screen until the player comes back.
    world().SetTimeScale(0);
    RequestInterstitial(true, "OnGamePause");
}

// ---------------------------------------------------------------------------------------------
// Buttons

void UiManager::OnPauseButtonPressed() {
    OnGamePause.Invoke();
    PlayEffect(&AudioClipsSource::GenericButtonClip, "GenericButtonClip", "OnPauseButtonPressed");
}

void UiManager::OnResumeButtonClick() {
    SetShown(PauseScreen, false, "OnResumeButtonClick", "PauseScreen");
    world().SetTimeScale(1);
    PlayEffect(&AudioClipsSource::GenericButtonClip, "GenericButtonClip", "OnResumeButtonClick");
}

void UiManager::OnLevelRestart() {
    RequestInterstitial(false, "OnLevelRestart");
    world().SetTimeScale(1);
    ChangeScene("Loading", "OnLevelRestart"); // the same level again, through the loading screen
    PlayEffect(&AudioClipsSource::GenericButtonClip, "GenericButtonClip", "OnLevelRestart");
}

void UiManager::OnlevelupNext() {
    world().SetTimeScale(1);
    if (MainGame::GameManager* state = MainGame::GameManager::Instance.Get()) {
        if (state->SelectedLevel < kLastLevel)
            ++state->SelectedLevel;
        else
            // The last level's screen offers no next level; a stray press plays the last level again.
            Engine::Debug::LogWarning(Who("OnlevelupNext") + ": level " +
                                      std::to_string(state->SelectedLevel) +
                                      " is the last level; it is played again");
    } else {
        Engine::Debug::LogError(Who("OnlevelupNext") +
                                ": no game state is registered; the level is not raised");
    }
    PlayEffect(&AudioClipsSource::GenericButtonClip, "GenericButtonClip", "OnlevelupNext");
    ChangeScene("Gameplay", "OnlevelupNext");
    RequestInterstitial(false, "OnlevelupNext");
}

void UiManager::OnMainMenuClick() {
    world().SetTimeScale(1);
    ChangeScene("MainMenu", "OnMainMenuClick");
    PlayEffect(&AudioClipsSource::GenericButtonClip, "GenericButtonClip", "OnMainMenuClick");
    RequestInterstitial(false, "OnMainMenuClick");
}

void UiManager::RestartTeaserMode() {
    PlayEffect(&AudioClipsSource::GenericButtonClip, "GenericButtonClip", "RestartTeaserMode");
    world().LoadScene("GamePlay 1");
    world().SetTimeScale(1);
}

void UiManager::OkButton() {
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    if (!state) {
        Engine::Debug::LogError(Who("OkButton") + ": no game state is registered; the dialogue stays open");
        return;
    }
    if (state->GameMode == MainGame::ToInt(MainGame::GameModes::MathQuiz))
        SetShown(MathGame, true, "OkButton", "MathGame");
    else if (state->GameMode == MainGame::ToInt(MainGame::GameModes::ShapeMode))
        SetShown(shapeGame, true, "OkButton", "shapeGame");
    else
        return; // the story mode closes its own objective panel
    SetShown(ObjectiveDialogue, false, "OkButton", "ObjectiveDialogue");
    SetShown(firstCutScene, false, "OkButton", "firstCutScene");
    SetShown(schoolEnv, false, "OkButton", "schoolEnv");
}

void UiManager::EnableNightMode() {
    SetShown(NightVisionEffect, true, "EnableNightMode", "NightVisionEffect");
}

void UiManager::PlayText() {
    Engine::Text* text = KidDialogueText.Get();
    if (!text) {
        Engine::Debug::LogWarning(Who("PlayText") +
                                  ": 'KidDialogueText' is not set; there is nothing to type");
        return;
    }
    // Asked again while typing: start over with the whole message, not the part typed so far (unless
    // content has put a new text in meanwhile).
    const bool retype = world().IsSequenceRunning(typing_) && text->text == typedSoFar_;
    std::string message = retype ? typingMessage_ : text->text;
    StopCoroutine(typing_);
    text->text.clear();
    typedSoFar_.clear();
    typingMessage_ = message;
    // Room for the whole message now, so the letters typed frame by frame allocate nothing.
    text->text.reserve(message.size());
    typedSoFar_.reserve(message.size());
    typing_ = StartCoroutine(TypeText(std::move(message)));
}

Engine::Coroutine UiManager::TypeText(std::string message) {
    for (size_t at = 0; at < message.size();) {
        const size_t n = CharacterLength(message, at);
        Engine::Text* text = KidDialogueText.Get();
        if (!text) {
            Engine::Debug::LogWarning(Who("PlayText") + ": 'KidDialogueText' is gone; the typing stops");
            co_return;
        }
        text->text.append(message, at, n);
        typedSoFar_ = text->text;
        at += n;
        co_await Engine::Wait(kLetterSeconds);
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

void UiManager::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown, const char* who,
                         const char* field) const {
    if (Engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
        return;
    }
    Engine::Debug::LogWarning(Who(who) + ": '" + field + "' is not set; it is not " +
                              (shown ? "shown" : "hidden"));
}

void UiManager::PlayEffect(Engine::ClipRef AudioClipsSource::*clip, const char* clipName,
                           const char* who) const {
    AudioClipsSource* catalogue = AudioClipsSource::Instance.Get();
    if (!catalogue) {
        Engine::Debug::LogWarning(Who(who) + ": no clip catalogue; '" + clipName + "' is not played");
        return;
    }
    Engine::Ref<SoundManager> sounds = Singleton<SoundManager>::Instance();
    if (!sounds) return; // the singleton has said why
    sounds->PlayEffect(catalogue->*clip);
}

void UiManager::ChangeScene(const std::string& scene, const char* who) const {
    if (MainGame::GameManager* state = MainGame::GameManager::Instance.Get()) {
        state->ChangeScene(scene);
        return;
    }
    // Leaving must still leave: a frozen result screen with dead buttons is worse than a direct load.
    Engine::Debug::LogError(Who(who) + ": no game state is registered; '" + scene + "' is loaded directly");
    world().LoadScene(scene);
}

void UiManager::RequestInterstitial(bool networkBOnly, const char* who) {
    AdsManager* ads = AdsManager::instance.Get();
    if (!ads) {
        Engine::Debug::LogWarning(Who(who) + ": no advert controller; no interstitial requested");
        return;
    }
    if (networkBOnly)
        ads->ShowNetworkBInterstitial();
    else
        ads->ShowInterstitialMediation();
}
