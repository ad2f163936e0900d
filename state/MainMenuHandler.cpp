/*
 * Turns the menu's button presses into changes of which objects are active, plus the sound,
 * advert, game state and store calls that go with them. Start restores the stored name and copies
 * the music and effects flags from the sound manager, which the two switches then flip. Panels are
 * switched mainly through SetShown, which logs and skips a missing object so that the remaining
 * steps still run. The three mode buttons meet in ChooseMode, which writes the mode the gameplay
 * scene reads. Two button groups reveal or hide their children through StartStage, which keeps one
 * Stage coroutine per group.
 */
#include "state/MainMenuHandler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/os/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/tween/Tween.h"
#include "state/GameManager.h"

using Engine::GameObject;
using Engine::Ref;

namespace {
constexpr const char* kWho = "MainMenuHandler";
}

// Static and told its caller's name, so other components can use it for their own references.
// WasAssigned splits the warning: a reference that once held an object is logged as "gone", one
// never filled as "not set".
void MainMenuHandler::SetShown(const Ref<GameObject>& object, bool shown, std::string_view who,
                               std::string_view field) {
    if (GameObject* go = object.Get()) {
        go->SetActive(shown);
        return;
    }
    Engine::Debug::LogWarning(std::string(who) + ": '" + std::string(field) + "' is " +
                              (object.WasAssigned() ? "gone" : "not set") + "; it was not " +
                              (shown ? "shown" : "hidden"));
}

void MainMenuHandler::Awake() {
    // The first live handler keeps the slot; a later one takes it only when the reference reads
    // empty.
    if (!Instance) Instance = this;
}

void MainMenuHandler::Start() {
    world().SetTimeScale(1); // a level left while frozen comes back to normal time here

    Engine::Store& store = Engine::Store::Current();
    // The stored name is read only when the marker key says "yes". Otherwise NameText keeps the
    // text it already has.
    if (store.GetString(kSetPlayerNameKey, "") == "yes") {
        if (NameText)
            NameText->text = store.GetString(kPlayerNameKey, "");
        else
            Engine::Debug::LogWarning(
                "MainMenuHandler.Start: 'NameText' is not set; the stored name is not shown");
    }

    float s = playPulseScale;
    // -1 repeats without end and Yoyo plays every second pass backwards, so with the default
    // timing one full breath takes 0.75 + 0.75 = 1.5 s.
    Engine::Tween::Scale(PlayButton.Get(), {s, s, s}, playPulseSeconds).SetLoops(-1, Engine::LoopType::Yoyo);

    SoundManager* sounds = Sounds();
    AudioClipsSource* clips = Catalogue("Start");
    if (sounds && clips) sounds->PlayBackgroundMusic(clips->MainMenuClip);
    // The switches follow the sound manager, flags and pictures alike, so the first press of a switch
    // that shows "off" turns the sound on.
    if (sounds) {
        // Without a sound manager both flags keep the values they had, true by default, and the
        // pictures below follow those.
        musicStatus = sounds->MusicEnabled();
        effectStatus = sounds->EffectsEnabled();
    }
    ShowSwitch(MusicButton, musicStatus, MusicButtonEnable, MusicButtonDisable, "MusicButton");
    ShowSwitch(EffectsButton, effectStatus, EffectButtonEnable, EffectButtonDisable, "EffectsButton");
    if (sounds && clips) sounds->PlayBackgroundMusic(clips->MainMenuClip);
}

SoundManager* MainMenuHandler::Sounds() {
    return Singleton<SoundManager>::Instance().Get(); // the singleton logs why when there is none
}

AudioClipsSource* MainMenuHandler::Catalogue(const char* operation) const {
    AudioClipsSource* clips = AudioClipsSource::Instance.Get();
    if (!clips)
        Engine::Debug::LogWarning(std::string(kWho) + "." + operation +
                                  ": no clip catalogue is registered; the menu stays silent");
    return clips;
}

// Both lookups run before the test, so a menu lacking both logs both causes. With either one null
// the click is dropped and the calling operation carries on.
void MainMenuHandler::PlayClick(const char* operation) {
    SoundManager* sounds = Sounds();
    AudioClipsSource* clips = Catalogue(operation);
    if (sounds && clips) sounds->PlayEffect(clips->PlayButtonClick);
}

void MainMenuHandler::ShowSwitch(const Ref<Engine::Button>& button, bool on,
                                 const std::shared_ptr<Engine::Sprite>& enable,
                                 const std::shared_ptr<Engine::Sprite>& disable, const char* field) const {
    // Tested before the button is looked at, so a switch designed without pictures causes no
    // warning. A missing button and a button without an Image both end in the warning below.
    if (!enable && !disable) return;
    Engine::Image* image = button ? button->GetComponent<Engine::Image>() : nullptr;
    if (!image) {
        Engine::Debug::LogWarning(std::string(kWho) + ": '" + field +
                                  "' has no image to show its on or off picture; the picture is not changed");
        return;
    }
    image->sprite = on ? enable : disable;
}

// ---- home screen and modes

void MainMenuHandler::PlayButtonClick() {
    SetShown(ModeSelectoin, true, "MainMenuHandler.PlayButtonClick", "ModeSelectoin");
    SetShown(Logo, false, "MainMenuHandler.PlayButtonClick", "Logo");
    PlayClick("PlayButtonClick");
    // The request comes after the panels have changed and nothing waits on it, so a menu without
    // adverts still reaches the mode selection.
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowInterstitialMediation();
    else
        Engine::Debug::LogWarning(
            "MainMenuHandler.PlayButtonClick: no advert controller; no interstitial requested");
}

void MainMenuHandler::ChooseMode(MainGame::GameModes mode, const char* operation) {
    const std::string who = std::string(kWho) + "." + operation;
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    if (!state) {
        // Nothing else changes, so the player can still go back.
        Engine::Debug::LogError(who + ": no game state is registered; the mode was not chosen");
        return;
    }
    // Written before the level selection appears, so whatever reads GameMode from there on sees
    // the new choice. ModeSwitchManager later turns the number into an index by subtracting 1:
    // mode 2 wakes gameModes[1].
    state->GameMode = MainGame::ToInt(mode);
    SetShown(ModeSelectoin, false, who, "ModeSelectoin");
    SetShown(LevelSelection, true, who, "LevelSelection");
    if (mode == MainGame::GameModes::StoryMode) Engine::Debug::Log("story mode");
    SetShown(Logo, false, who, "Logo");
    PlayClick(operation);
}

void MainMenuHandler::MathQuizMode() {
    ChooseMode(MainGame::GameModes::MathQuiz, "MathQuizMode");
}
void MainMenuHandler::ShapeMode() {
    ChooseMode(MainGame::GameModes::ShapeMode, "ShapeMode");
}
void MainMenuHandler::StoryMode() {
    ChooseMode(MainGame::GameModes::StoryMode, "StoryMode");
}

// Undoes the panel change of PlayButtonClick. GameMode is not touched and keeps whatever was
// chosen last.
void MainMenuHandler::Back() {
    SetShown(ModeSelectoin, false, "MainMenuHandler.Back", "ModeSelectoin");
    SetShown(Logo, true, "MainMenuHandler.Back", "Logo");
}

// Serves the settings panel and the level selection alike, since hiding an object that is already
// hidden changes nothing. ModeSelectoin needs no step here: ChooseMode hid it before the level
// selection opened.
void MainMenuHandler::Cross() {
    SetShown(Logo, true, "MainMenuHandler.Cross", "Logo");
    SetShown(SettingPanel, false, "MainMenuHandler.Cross", "SettingPanel");
    SetShown(LevelSelection, false, "MainMenuHandler.Cross", "LevelSelection");
}

// ---- settings, sharing, information

void MainMenuHandler::SettingsButtonClick() {
    // The settings panel replaces the link group, the info panel and the name panel, so these go
    // off together with the logo. Cross or SettingPannelHandler brings the logo back.
    const char* who = "MainMenuHandler.SettingsButtonClick";
    PlayClick("SettingsButtonClick");
    SetShown(SettingPanel, true, who, "SettingPanel");
    SetShown(Socialmediabutton, false, who, "Socialmediabutton");
    SetShown(InfoPannel, false, who, "InfoPannel");
    SetShown(Logo, false, who, "Logo");
    SetShown(ChangeNamePannel, false, who, "ChangeNamePannel");
}

// A narrower way into the settings than SettingsButtonClick: the link group, the info panel and
// the name panel stay as they are.
void MainMenuHandler::SettingBtn() {
    PlayClick("SettingBtn");
    SetShown(Logo, false, "MainMenuHandler.SettingBtn", "Logo");
    OnGameSettingPannelShow();
}

void MainMenuHandler::OnGameSettingPannelShow() {
    SetShown(SettingPanel, true, "MainMenuHandler.OnGameSettingPannelShow", "SettingPanel");
}

void MainMenuHandler::ShareButtonClick() {
    const char* who = "MainMenuHandler.ShareButtonClick";
    PlayClick("ShareButtonClick");
    SetShown(Socialmediabutton, true, who, "Socialmediabutton");
    // The settings group makes room for the links; CloseSocialmediabutton shows it again once they
    // have been hidden.
    SetShown(SettingButton, false, who, "SettingButton");
    SetShown(InfoPannel, false, who, "InfoPannel");
    SetShown(ChangeNamePannel, false, who, "ChangeNamePannel");
}

void MainMenuHandler::InfoButtonClick() {
    const char* who = "MainMenuHandler.InfoButtonClick";
    PlayClick("InfoButtonClick");
    SetShown(InfoPannel, true, who, "InfoPannel");
    SetShown(SettingPanel, false, who, "SettingPanel");
    SetShown(Socialmediabutton, false, who, "Socialmediabutton");
    SetShown(ChangeNamePannel, false, who, "ChangeNamePannel");
}

// Opens on top of whatever is showing. No other panel is hidden, so CloseTutorialPannel has just
// this one object to switch back.
void MainMenuHandler::TutorialButtonClick() {
    SetShown(TutorialPannel, true, "MainMenuHandler.TutorialButtonClick", "TutorialPannel");
}

void MainMenuHandler::ChangeNameButtonClick() {
    PlayClick("ChangeNameButtonClick");
    SetShown(ChangeNamePannel, true, "MainMenuHandler.ChangeNameButtonClick", "ChangeNamePannel");
    SetShown(Logo, false, "MainMenuHandler.ChangeNameButtonClick", "Logo");
}

void MainMenuHandler::UpdatePlayerName(const std::string& playerName) {
    // The name field already repairs broken text; a call from elsewhere gets the same repair.
    std::string name = Engine::Text::SanitizeUtf8(playerName);
    Engine::Store& store = Engine::Store::Current();
    // A name of blanks alone counts as none, as does an empty one. A name with at least one other
    // character is kept whole: " Ann " is stored with its spaces.
    if (name.find_first_not_of(" \t\r\n") == std::string::npos) {
        // No name given: the default name stays (and comes back at the next start), nothing empty is kept.
        if (NameText) NameText->text = DefaultName;
        // The two keys go together. A marker left behind at "yes" would make Start replace the
        // default name with an empty string.
        store.DeleteKey(kPlayerNameKey);
        store.DeleteKey(kSetPlayerNameKey);
        return;
    }
    if (NameText)
        NameText->text = name;
    else
        Engine::Debug::LogWarning(
            "MainMenuHandler.UpdatePlayerName: 'NameText' is not set; the name is stored but "
            "not shown");
    store.SetString(kPlayerNameKey, name);
    // Without this the next start would not show the name again.
    store.SetString(kSetPlayerNameKey, "yes");
}

void MainMenuHandler::MusicEnable() {
    // The flag flips first, then the picture and the sound manager take the new value. With music
    // on, a press gives false, shows the disable picture and turns the music off.
    musicStatus = !musicStatus;
    if (!MusicButtonEnable && !MusicButtonDisable) return; // a switch without pictures only keeps its flag
    ShowSwitch(MusicButton, musicStatus, MusicButtonEnable, MusicButtonDisable, "MusicButton");
    if (SoundManager* sounds = Sounds()) sounds->SetMusicEnabled(musicStatus);
    Engine::Debug::Log(std::string("Music Status") + (musicStatus ? "True" : "False"));
}

void MainMenuHandler::EffectsEnable() {
    effectStatus = !effectStatus;
    // Same rule as in MusicEnable: with neither picture set, the press changes the flag and
    // nothing else.
    if (!EffectButtonEnable && !EffectButtonDisable) return;
    ShowSwitch(EffectsButton, effectStatus, EffectButtonEnable, EffectButtonDisable, "EffectsButton");
    if (SoundManager* sounds = Sounds()) sounds->SetEffectsEnabled(effectStatus);
    Engine::Debug::Log(std::string("Effects Status") + (effectStatus ? "True" : "False"));
}

// ---- leaving

void MainMenuHandler::ExitButtonClick() {
    // Only asks; the game quits in Yes, while No puts the logo back.
    SetShown(Logo, false, "MainMenuHandler.ExitButtonClick", "Logo");
    SetShown(ExitDialog, true, "MainMenuHandler.ExitButtonClick", "ExitDialog");
}

void MainMenuHandler::Yes() {
    Engine::Debug::Log("MainMenuHandler.Yes: quitting");
    Engine::Application::Quit();
}

void MainMenuHandler::No() {
    SetShown(ExitDialog, false, "MainMenuHandler.No", "ExitDialog");
    SetShown(Logo, true, "MainMenuHandler.No", "Logo");
}

// ---- our pages: the opener refuses, with a log line, anything that is not a web address (an empty
// setting included)

void MainMenuHandler::MoreGamesButtonClick() {
    PlayClick("MoreGamesButtonClick");
    Engine::UrlOpener::Open(MoreAppAndriod);
}

void MainMenuHandler::RateUsButtonClick() {
    Engine::UrlOpener::Open(RateUsAndriod);
}
void MainMenuHandler::Fb() {
    Engine::UrlOpener::Open(fbPage);
}
void MainMenuHandler::Twitter() {
    Engine::UrlOpener::Open(twitterPage);
}
void MainMenuHandler::Privacy() {
    Engine::UrlOpener::Open(privacyPage);
}

// ---- leaderboard

void MainMenuHandler::LeaderBoardButtonClick() {
    // The parent is what gets switched, so everything else active beneath it appears too, and the
    // panel's own active flag is left alone.
    GameObject* panel = LeaderBoardPannel.Get();
    Engine::Transform* parent = panel ? panel->transform().Parent() : nullptr;
    if (!parent) {
        Engine::Debug::LogWarning(
            std::string("MainMenuHandler.LeaderBoardButtonClick: ") +
            (panel ? "'LeaderBoardPannel' has no parent to show" : "'LeaderBoardPannel' is not set") +
            "; nothing was shown");
        return;
    }
    parent->gameObject()->SetActive(true);
}

void MainMenuHandler::OnLeaderboardReadyToShow() {
    if (Engine::Button* b = LeaderboardButton.Get())
        b->interactable = true;
    else
        Engine::Debug::LogWarning("MainMenuHandler.OnLeaderboardReadyToShow: 'LeaderboardButton' is not set");
}

// ---- staged sequences

bool MainMenuHandler::AnyChildShown(const Ref<GameObject>& group) {
    if (!group) return false;
    // Looks at direct children and their own flags, not at whether the group is visible. One is
    // enough: with 1 of 4 items on, the answer is true.
    for (Engine::Transform* child : group->transform().Children())
        if (child->gameObject()->ActiveSelf()) return true;
    return false;
}

void MainMenuHandler::StartStage(const Ref<GameObject>& group, const char* operation, const char* field,
                                 bool reveal, bool waitFirst, std::function<void()> then) {
    if (!group) {
        Engine::Debug::LogWarning(std::string(kWho) + "." + operation + ": '" + field + "' is " +
                                  (group.WasAssigned() ? "gone" : "not set") + "; there is nothing to stage");
        return;
    }
    // Each group has its own handle, so a stage on the links never stops one on the settings
    // items.
    Engine::SequenceHandle& running = group == SettingButton ? settingStage_ : socialStage_;
    // A stopped stage runs neither its `then` nor the line that turns the group's button back on;
    // the new stage does the latter at its own end.
    if (!running.IsNone()) StopCoroutine(running);
    running = StartCoroutine(Stage(group, reveal, waitFirst, std::move(then)));
}

// The group and `then` are taken by value because the coroutine goes on after StartStage has
// returned, when references to its arguments could dangle.
Engine::Coroutine MainMenuHandler::Stage(Ref<GameObject> group, bool reveal, bool waitFirst,
                                         std::function<void()> then) {
    // The items as they stand now; one removed meanwhile is skipped, its wait kept.
    std::vector<Ref<GameObject>> items;
    for (Engine::Transform* child : group->transform().Children())
        items.emplace_back(child->gameObject());
    // Hiding mirrors the reveal: children A, B, C appear in that order and leave as C, B, A.
    if (!reveal) std::reverse(items.begin(), items.end());
    // The group's own button stays off while the items move, so it cannot start a second stage midway.
    Ref<Engine::Button> button(group->GetComponent<Engine::Button>());
    if (button) button->SetEnabled(false);
    if (waitFirst) co_await Engine::Wait(stageWaitSeconds);
    for (const Ref<GameObject>& item : items) {
        if (item) item->SetActive(reveal);
        // Waits after the last item too, so the button and `then` follow one step later. Four
        // items at 0.05 s take 0.20 s, or 0.25 s with waitFirst.
        co_await Engine::Wait(stageWaitSeconds);
    }
    if (button) button->SetEnabled(true);
    if (then) then();
}

void MainMenuHandler::CountDown() {
    StartStage(Socialmediabutton, "CountDown", "Socialmediabutton", true, true);
}

// No wait up front: the last link goes at once, while the other three count-downs pause one step
// first.
void MainMenuHandler::CountDownSocialMediaOff() {
    StartStage(Socialmediabutton, "CountDownSocialMediaOff", "Socialmediabutton", false, false);
}

void MainMenuHandler::CountDownSettingButtonON() {
    StartStage(SettingButton, "CountDownSettingButtonON", "SettingButton", true, true);
}

void MainMenuHandler::CountDownSettingButtonOFF() {
    StartStage(SettingButton, "CountDownSettingButtonOFF", "SettingButton", false, true);
}

// ---- ways back

void MainMenuHandler::ToggleSettingButton() {
    // Decided from the items themselves rather than a stored flag, so it cannot drift from what is
    // active. A partly revealed group counts as shown and is hidden.
    if (AnyChildShown(SettingButton))
        CountDownSettingButtonOFF();
    else
        CountDownSettingButtonON();
}

void MainMenuHandler::CloseSocialmediabutton() {
    // The stage belongs to this handler, so `this` outlives it.
    StartStage(Socialmediabutton, "CloseSocialmediabutton", "Socialmediabutton", false, false, [this] {
        // The group goes off only after its links; hiding it first would take them all off the
        // screen at once. If another stage on the links replaces this one midway, this swap does
        // not happen.
        SetShown(Socialmediabutton, false, "MainMenuHandler.CloseSocialmediabutton", "Socialmediabutton");
        SetShown(SettingButton, true, "MainMenuHandler.CloseSocialmediabutton", "SettingButton");
    });
}

void MainMenuHandler::CloseInfoPannel() {
    SetShown(InfoPannel, false, "MainMenuHandler.CloseInfoPannel", "InfoPannel");
}

void MainMenuHandler::CloseTutorialPannel() {
    SetShown(TutorialPannel, false, "MainMenuHandler.CloseTutorialPannel", "TutorialPannel");
}

// Closing stores nothing; the name is kept by UpdatePlayerName alone.
void MainMenuHandler::CloseChangeNamePannel() {
    SetShown(ChangeNamePannel, false, "MainMenuHandler.CloseChangeNamePannel", "ChangeNamePannel");
    SetShown(Logo, true, "MainMenuHandler.CloseChangeNamePannel", "Logo");
}

void MainMenuHandler::CloseLeaderBoardPannel() {
    GameObject* panel = LeaderBoardPannel.Get();
    Engine::Transform* parent = panel ? panel->transform().Parent() : nullptr;
    if (!parent) {
        Engine::Debug::LogWarning(
            "MainMenuHandler.CloseLeaderBoardPannel: 'LeaderBoardPannel' or its parent is "
            "missing; nothing was hidden");
        return;
    }
    // Must be the same object LeaderBoardButtonClick shows. If the panel itself were hidden
    // instead, the next click would switch on the parent and the panel would stay hidden.
    parent->gameObject()->SetActive(false);
}
