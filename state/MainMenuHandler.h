#pragma once
// The main menu: switches between its panels, sets the mode the level selection and the gameplay scene
// use, keeps the player's name, flips music and effects through the sound manager and opens our pages.
// Every public operation is bound to a button (or the name field) of the menu scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GameModes.h"

class SoundManager;
class AudioClipsSource;

class MainMenuHandler : public Engine::Component {
public:
    static inline Engine::Ref<MainMenuHandler> Instance;

    static constexpr const char* kPlayerNameKey = "PlayerName";
    static constexpr const char* kSetPlayerNameKey = "setPlayerName"; // "yes": show the stored name at start

    // Addresses, from the build's settings (content fills them).
    std::string RateUsAndriod;  // the game's store page
    std::string MoreAppAndriod; // our page of other games
    std::string fbPage;         // first social page
    std::string twitterPage;    // second social page
    std::string privacyPage;

    // Designer references.
    Engine::Ref<Engine::Button> LeaderboardButton;
    Engine::Ref<Engine::GameObject> SettingButton;     // its children are the items the stages reveal
    Engine::Ref<Engine::GameObject> Socialmediabutton; // its children are the link buttons
    Engine::Ref<Engine::GameObject> Logo;              // the home screen
    Engine::Ref<Engine::GameObject> PlayButton;
    Engine::Ref<Engine::Text> NameText;
    // Designer-set: what NameText shows while the player has given no name.
    std::string DefaultName = "Friend";
    Engine::Ref<Engine::GameObject> InfoPannel;
    Engine::Ref<Engine::GameObject> TutorialPannel;
    Engine::Ref<Engine::GameObject> ChangeNamePannel;
    Engine::Ref<Engine::GameObject> LeaderBoardPannel; // the leaderboard button shows its parent
    Engine::Ref<Engine::GameObject> LevelSelection;
    Engine::Ref<Engine::GameObject> ModeSelectoin;
    Engine::Ref<Engine::GameObject> SettingPanel;
    Engine::Ref<Engine::GameObject> ExitDialog;
    Engine::Ref<Engine::Button> EffectsButton;
    Engine::Ref<Engine::Button> MusicButton;
    std::shared_ptr<Engine::Sprite> EffectButtonEnable;
    std::shared_ptr<Engine::Sprite> EffectButtonDisable;
    std::shared_ptr<Engine::Sprite> MusicButtonEnable;
    std::shared_ptr<Engine::Sprite> MusicButtonDisable;

    // The menu's own switch flags; taken from the sound manager when the menu starts.
    bool musicStatus = true;
    bool effectStatus = true;

    // Designer timings (content sets them; these are the game's values).
    float playPulseScale = 0.85f;   // the play button breathes down to this uniform scale…
    float playPulseSeconds = 0.75f; // …and back, each way taking this long
    float stageWaitSeconds = 0.05f; // game time between two items of a staged reveal or hide

    void Awake() override;
    void Start() override;

    // ---- home screen and modes
    void PlayButtonClick();
    void MathQuizMode();
    void ShapeMode();
    void StoryMode();
    void Back();
    void Cross();

    // ---- settings, sharing, information
    void SettingsButtonClick();
    void SettingBtn();
    void OnGameSettingPannelShow();
    void ShareButtonClick();
    void InfoButtonClick();
    void TutorialButtonClick();
    void ChangeNameButtonClick();
    void UpdatePlayerName(const std::string& playerName);
    void MusicEnable();
    void EffectsEnable();
    // Bound beside the two switches, which do the work.
    void SoundOnOffButtonClick() {}
    void MusicOnOffButtonClick() {}

    // ---- leaving
    void ExitButtonClick();
    void Yes();
    void No();

    // ---- our pages
    void MoreGamesButtonClick();
    void RateUsButtonClick();
    void Fb();
    void Twitter();
    void Privacy();
    void YouTube() {} // no channel yet

    // ---- leaderboard
    void LeaderBoardButtonClick();
    void OnLeaderboardReadyToShow(); // for the leaderboard service, once it can show scores

    // ---- staged reveal and hide of the two button groups (0.05 s of game time per item)
    void CountDown();                 // social links, first to last
    void CountDownSocialMediaOff();   // social links, last to first
    void CountDownSettingButtonON();  // settings items, first to last
    void CountDownSettingButtonOFF(); // settings items, last to first

    // ---- ways back that every panel needs (no operation above closes these)
    void ToggleSettingButton();    // the settings group's own button: reveal its items, or hide them
    void CloseSocialmediabutton(); // hide the links in stages, then give the settings group its place back
    void CloseInfoPannel();
    void CloseTutorialPannel();
    void CloseChangeNamePannel();
    void CloseLeaderBoardPannel();

    // Shows or hides a designer-set object; a missing one is logged (naming `who` and `field`) and skipped,
    // so the rest of an operation still happens.
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown, std::string_view who,
                         std::string_view field);

private:
    // The sound manager and the clip catalogue, or null with a log line: a menu without sound still works.
    static SoundManager* Sounds();
    AudioClipsSource* Catalogue(const char* operation) const;
    void PlayClick(const char* operation);
    void ChooseMode(MainGame::GameModes mode, const char* operation);
    // Shows `enable` or `disable` on the button's image; with neither set the image is left alone.
    void ShowSwitch(const Engine::Ref<Engine::Button>& button, bool on,
                    const std::shared_ptr<Engine::Sprite>& enable,
                    const std::shared_ptr<Engine::Sprite>& disable, const char* field) const;
    void StartStage(const Engine::Ref<Engine::GameObject>& group, const char* operation, const char* field,
                    bool reveal, bool waitFirst, std::function<void()> then = {});
    Engine::Coroutine Stage(Engine::Ref<Engine::GameObject> group, bool reveal, bool waitFirst,
                            std::function<void()> then);
    static bool AnyChildShown(const Engine::Ref<Engine::GameObject>& group);

    // One stage per group at a time: a new one replaces the one still running, so two never fight over
    // the same items.
    Engine::SequenceHandle socialStage_;
    Engine::SequenceHandle settingStage_;
};
