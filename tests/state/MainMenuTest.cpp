// The main menu as the game builds it: start, panels, modes, name, sound switches, leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/core/Debug.h"
#include "platform/os/UrlOpener.h"
#include "platform/tween/Tween.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"

using namespace Engine;

namespace {

// Drives the menu scene by pressing buttons by name or calling the controller's operations, then
// checks the panels, pictures, sounds, log and stored keys. The store outlives each OpenMenu(), so
// a test seeds it before opening the menu and can open the menu again to see what was kept.
// Played() is also called with its result dropped, which clears earlier clips before the step
// under test. The two sound switches share one set of parameterized tests, and the last test runs
// a controller with nothing wired in a world of its own.
class MainMenuTest : public MenuFixture {};

TEST_F(MainMenuTest, FreshInstallShowsTheHomeScreenWithMusicAndBothSwitchesOn) {
    OpenMenu();
    EXPECT_TRUE(Shown("Logo"));
    for (const char* hidden :
         {"ModeSelectoin", "LevelSelection", "SettingPanel", "InfoPannel", "TutorialPannel",
          "ChangeNamePannel", "LeaderBoard", "ExitDialog", "Socialmediabutton"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(Find("NameText")->GetComponent<Text>()->text, "Friend"); // the scene's own text
    // Music is asked for twice, so it restarts from its beginning within the first frame.
    EXPECT_EQ(Played(), (std::vector<std::string>{"MainMenuClip:music", "MainMenuClip:music"}));
    // Pictures are compared as shared sprite handles, so the button must hold the very sprite the
    // controller keeps for "on", not a look-alike.
    EXPECT_EQ(PictureOf("MusicButton"), menu().MusicButtonEnable);
    EXPECT_EQ(PictureOf("EffectsButton"), menu().EffectButtonEnable);
    EXPECT_TRUE(menu().musicStatus);
    EXPECT_TRUE(menu().effectStatus);
    // The defaults must come from absent keys. Writing them on opening would make a fresh install
    // look like one with saved choices.
    EXPECT_TRUE(store.All().empty()) << "opening the menu writes nothing";
}

TEST_F(MainMenuTest, ComingBackFromAFrozenLevelRestoresNormalTime) {
    // A finished, failed or paused level leaves the time scale at 0, and the scale belongs to the
    // world, not the scene. Left at 0, it would also hold the play button's pulse still, since
    // that runs on game time.
    world.SetTimeScale(0);
    OpenMenu();
    EXPECT_DOUBLE_EQ(world.time().timeScale, 1);
}

TEST_F(MainMenuTest, PlayButtonBreathesDownAndBackForever) {
    OpenMenu();
    GameObject* play = Find("PlayButton");
    struct Sample {
        // Times must ascend, because the clock below only moves forward from one sample to the
        // next.
        double at; // seconds of game time since the pulse began
        // The pulse moves 0.15 in 0.75 s, or 0.2 a second. At 0.15 s that gives 1 - 0.03 = 0.97;
        // at 1.2 s it is 0.45 s into the way back, so 0.85 + 0.09 = 0.94; 30 s is exactly 20
        // rounds of 1.5 s, so 1.0.
        float scale;
    };
    // Linear (the tween library's default) down to 0.85 in 0.75 s, back up in the next 0.75 s, again.
    const Sample samples[] = {{0.15, 0.97f}, {0.75, 0.85f}, {1.2, 0.94f},
                              {1.5, 1.0f},   {2.25, 0.85f}, {30.0, 1.0f}};
    double now = 0;
    for (const Sample& s : samples) {
        // The small margin keeps rounding in the summed steps from adding one frame too many at a
        // sample time.
        while (now + 1e-9 < s.at) {
            world.Frame(kDt * 5);
            now += kDt * 5;
        }
        Vector3 scale = play->transform().localScale;
        // At 0.2 a second, a tolerance of 2e-3 allows the reading to be about 0.01 s off the
        // sample time.
        EXPECT_NEAR(scale.x, s.scale, 2e-3) << s.at;
        EXPECT_FLOAT_EQ(scale.x, scale.y) << "uniform at " << s.at;
        EXPECT_FLOAT_EQ(scale.x, scale.z) << "uniform at " << s.at;
    }
    // The last sample expects full size, which a pulse that had stopped after some rounds would
    // show as well; only this check tells the two apart.
    EXPECT_TRUE(Tween::IsTweening(play));
}

TEST_F(MainMenuTest, PlayLeadsToTheModesAndEachModeToItsLevelSelection) {
    struct Case {
        const char* button;
        int mode;
        bool storyLine;
    };
    const Case cases[] = {{"MathQuizMode", 1, false}, {"ShapeMode", 2, false}, {"StoryMode", 3, true}};
    OpenMenu();
    // The menu is opened once for all the cases, so each must end back on the home screen, where
    // the next one finds PlayButton.
    for (const Case& c : cases) {
        // A new capture for each case keeps the story line of one case from answering for another.
        ScopedLogCapture log;
        // Drops what has sounded so far, such as the menu's opening music, so that the next list
        // holds the play press alone.
        Played();
        ASSERT_TRUE(Press("PlayButton"));
        EXPECT_TRUE(Shown("ModeSelectoin"));
        EXPECT_FALSE(Shown("Logo"));
        EXPECT_EQ(Played(), std::vector<std::string>{"PlayButtonClick:effect"});
        ASSERT_TRUE(Press(c.button));
        EXPECT_EQ(MainGame::GameManager::Instance->GameMode, c.mode);
        EXPECT_FALSE(Shown("ModeSelectoin"));
        EXPECT_TRUE(Shown("LevelSelection"));
        EXPECT_FALSE(Shown("Logo"));
        EXPECT_EQ(log->Contains("story mode"), c.storyLine) << c.button;
        std::vector<std::string> played = Played();
        // Choosing a mode may start other clips after the click, so only the first entry and the
        // number of clicks are fixed, not the whole list.
        EXPECT_EQ(played.front(), "PlayButtonClick:effect") << c.button;
        EXPECT_EQ(std::count(played.begin(), played.end(), "PlayButtonClick:effect"), 1) << c.button;
        ASSERT_TRUE(Press("Cross"));
        EXPECT_TRUE(Shown("Logo"));
        EXPECT_FALSE(Shown("LevelSelection"));
    }
}

TEST_F(MainMenuTest, MathThenCrossThenStoryChoosesStoryWithItsOwnLocks) {
    // Only the key of mode 1 is seeded. A stored 5 opens levels up to 5 there, while mode 3 has no
    // key and so has level 1 alone.
    store.SetInt("UnlockLevel_1", 5);
    OpenMenu();
    // Looks the button up on each call, so the same lambda reads the locks as they stand for
    // whichever mode was chosen last.
    auto open = [&](int level) {
        return Find("Level" + std::to_string(level))->GetComponent<Button>()->interactable;
    };
    Press("PlayButton");
    Press("MathQuizMode");
    EXPECT_TRUE(open(5));
    Press("Cross");
    Press("PlayButton");
    Press("StoryMode");
    EXPECT_EQ(MainGame::GameManager::Instance->GameMode, 3);
    EXPECT_TRUE(open(1));
    EXPECT_FALSE(open(2)) << "story progress is its own; math's openings do not carry over";
    EXPECT_TRUE(Shown("Lock2"));
}

TEST_F(MainMenuTest, BackFromTheModesReturnsHome) {
    OpenMenu();
    Press("PlayButton");
    // Back leaves the mode panel; Cross is the way out of the level selection.
    ASSERT_TRUE(Press("Back"));
    EXPECT_TRUE(Shown("Logo"));
    EXPECT_FALSE(Shown("ModeSelectoin"));
}

TEST_F(MainMenuTest, EnteredNameIsStoredAndShownAgainAfterReload) {
    OpenMenu();
    ASSERT_TRUE(Press("ChangeNameButtonClick"));
    EXPECT_TRUE(Shown("ChangeNamePannel"));
    EXPECT_FALSE(Shown("Logo"));
    // Ending the edit is what raises onEndEdit, to which UpdatePlayerName is bound; no button
    // confirms the name.
    ASSERT_TRUE(Find("UpdatePlayerName")->GetComponent<InputField>()->SetTextAndEndEdit("Ada Lovelace"));
    EXPECT_EQ(Find("NameText")->GetComponent<Text>()->text, "Ada Lovelace");
    EXPECT_EQ(store.GetString("PlayerName"), "Ada Lovelace");
    // The name takes two keys: the text itself and this flag, without which the next opening
    // ignores the text.
    EXPECT_EQ(store.GetString("setPlayerName"), "yes");
    ASSERT_TRUE(Press("CloseChangeNamePannel"));
    EXPECT_TRUE(Shown("Logo"));

    OpenMenu(); // a fresh copy of the scene
    EXPECT_EQ(Find("NameText")->GetComponent<Text>()->text, "Ada Lovelace");
}

TEST_F(MainMenuTest, StoredNameShowsOnlyWhenSetPlayerNameIsExactlyYes) {
    struct Case {
        const char* flag; // nullptr: absent
        const char* shown;
    };
    // The flag is compared letter for letter: another case or a trailing space counts as not set,
    // and the scene's own "Friend" stays.
    const Case cases[] = {
        {"yes", "Zoë"}, {nullptr, "Friend"}, {"Yes", "Friend"}, {"yes ", "Friend"}, {"", "Friend"}};
    for (const Case& c : cases) {
        // Without this the "yes" of the first case would still be stored when the case with an
        // absent flag runs.
        store.DeleteAll();
        store.SetString("PlayerName", "Zoë");
        if (c.flag) store.SetString("setPlayerName", c.flag);
        OpenMenu();
        EXPECT_EQ(Find("NameText")->GetComponent<Text>()->text, c.shown) << (c.flag ? c.flag : "(absent)");
    }
    store.DeleteAll();
    store.SetString("setPlayerName", "yes"); // the flag without a name shows the empty name
    OpenMenu();
    EXPECT_EQ(Find("NameText")->GetComponent<Text>()->text, "");
}

TEST_F(MainMenuTest, NamesAreStoredAsGivenBrokenTextRepairedAndAnEmptyOneKeepsTheDefault) {
    OpenMenu();
    struct Case {
        std::string given;
        std::string stored; // "absent": no name is kept
        std::string shown;
    };
    // Nothing is cleared between the rows, so their order matters: the blank names follow stored
    // ones, and "absent" there shows that a blank name removes the earlier name and brings
    // "Friend" back. Spaces around a real name are kept, the byte 0xFF, which is never valid
    // UTF-8, becomes the replacement character U+FFFD, and 300 letters are not cut.
    const Case cases[] = {{"  Bo  ", "  Bo  ", "  Bo  "},
                          {"", "absent", "Friend"},
                          {"Ada; DROP TABLE", "Ada; DROP TABLE", "Ada; DROP TABLE"},
                          {" \t ", "absent", "Friend"},
                          {"Jo\xff", "Jo\xEF\xBF\xBD", "Jo\xEF\xBF\xBD"},
                          {std::string(300, 'x'), std::string(300, 'x'), std::string(300, 'x')}};
    for (const Case& c : cases) {
        menu().UpdatePlayerName(c.given);
        EXPECT_EQ(store.GetString("PlayerName", "absent"), c.stored) << "'" << c.given << "'";
        // The flag must come and go with the name; a flag left behind alone would make the next
        // opening show an empty name.
        EXPECT_EQ(store.GetString("setPlayerName", "absent"), c.stored == "absent" ? "absent" : "yes");
        EXPECT_EQ(Find("NameText")->GetComponent<Text>()->text, c.shown);
    }
}

// Both switches behave alike; each case names one switch's parts.
struct SwitchCase {
    // Name of the button's object, also used as the suffix of the test's name.
    const char* button;
    // The log line is this text followed directly by "True" or "False", with no space between
    // them.
    const char* logPrefix;
    // Pointers to members let one test body read either switch; this one is the controller's own
    // flag, kept beside the sound manager's.
    bool MainMenuHandler::*status;
    std::shared_ptr<Sprite> MainMenuHandler::*on;
    std::shared_ptr<Sprite> MainMenuHandler::*off;
    // What the sound manager itself reports, checked apart from the menu's flag because the two
    // can differ, as when the pictures are missing.
    bool (SoundManager::*enabled)() const;
    // The store key, which holds the words "True" and "False" rather than a number.
    const char* key;
};
// A new row runs through every MenuSwitchTest. Its button name must be unique and made of letters,
// digits or underscores, as GoogleTest requires of test names.
const SwitchCase kSwitches[] = {
    {"MusicButton", "Music Status", &MainMenuHandler::musicStatus, &MainMenuHandler::MusicButtonEnable,
     &MainMenuHandler::MusicButtonDisable, &SoundManager::MusicEnabled, "music_settings_key"},
    {"EffectsButton", "Effects Status", &MainMenuHandler::effectStatus, &MainMenuHandler::EffectButtonEnable,
     &MainMenuHandler::EffectButtonDisable, &SoundManager::EffectsEnabled, "effects_settings_key"},
};

// Each TEST_P on this class runs once for every row of kSwitches, with a fresh fixture each time.
class MenuSwitchTest : public MenuFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MenuSwitchTest, PressedOnceFromTheStartTurnsItsSoundOffAndAgainOn) {
    const SwitchCase& c = GetParam();
    OpenMenu();
    ASSERT_TRUE(Press("SettingButton"));
    world.Frames(30, kDt); // the settings items come in one by one
    ASSERT_TRUE(Press("SettingsButtonClick"));
    ScopedLogCapture log;
    ASSERT_TRUE(Press(c.button));
    EXPECT_FALSE(menu().*c.status);
    EXPECT_EQ(PictureOf(c.button), menu().*c.off);
    // The outer parentheses are needed: a call binds more tightly than .*, so the member pointer
    // has to be applied first.
    EXPECT_FALSE((sounds().*c.enabled)());
    EXPECT_EQ(store.GetString(c.key), "False");
    // Two operations are bound to each switch button, yet one press must log a single line and
    // flip the state once.
    EXPECT_EQ(log->Count(std::string(c.logPrefix) + "False"), 1u);

    ASSERT_TRUE(Press(c.button));
    EXPECT_TRUE(menu().*c.status);
    EXPECT_EQ(PictureOf(c.button), menu().*c.on);
    EXPECT_TRUE((sounds().*c.enabled)());
    EXPECT_EQ(store.GetString(c.key), "True");
    EXPECT_EQ(log->Count(std::string(c.logPrefix) + "True"), 1u);
}

TEST_P(MenuSwitchTest, MenuOpenedWithTheSoundOffShowsOffAndTheFirstPressTurnsItOn) {
    const SwitchCase& c = GetParam();
    // Must be stored before the menu opens, as the pictures and flags are checked right after the
    // opening.
    store.SetString(c.key, "False"); // the other switch stays on
    OpenMenu();
    EXPECT_EQ(PictureOf(c.button), menu().*c.off);
    EXPECT_FALSE(menu().*c.status);
    // Turning one sound off must not show on the other switch, which would happen if both read the
    // same key.
    for (const SwitchCase& other : kSwitches)
        if (std::string(other.button) != c.button) {
            EXPECT_EQ(PictureOf(other.button), menu().*other.on) << other.button;
        }

    ScopedLogCapture log;
    // Called directly, this opens the panel without the wait for the settings items to come in.
    menu().SettingsButtonClick();
    ASSERT_TRUE(Press(c.button));
    // A flag that began as true despite the stored "False" would be flipped to off here, and the
    // player would have to press twice.
    EXPECT_TRUE(menu().*c.status);
    EXPECT_TRUE((sounds().*c.enabled)());
    EXPECT_EQ(PictureOf(c.button), menu().*c.on);
    EXPECT_TRUE(log->Contains(std::string(c.logPrefix) + "True"));
}

INSTANTIATE_TEST_SUITE_P(BothSwitches, MenuSwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const ::testing::TestParamInfo<SwitchCase>& param) {
                             return std::string(param.param.button);
                         });

TEST_F(MainMenuTest, EffectsOffSilencesTheButtonClicks) {
    OpenMenu();
    menu().SettingsButtonClick();
    Press("EffectsButton");
    Press("OnSettingPannelClose");
    // The presses before this one may have sounded, the first of them while effects were still on.
    Played();
    Press("PlayButton");
    EXPECT_TRUE(Played().empty());
}

TEST_F(MainMenuTest, SwitchWithoutPicturesOnlyFlipsTheMenuFlag) {
    OpenMenu();
    // With both pictures gone, MusicEnable still flips the menu's flag but reaches neither the
    // sound manager nor the button's picture nor the log. The menu flag and the real sound state
    // therefore disagree afterwards.
    menu().MusicButtonEnable = nullptr;
    menu().MusicButtonDisable = nullptr;
    auto before = PictureOf("MusicButton");
    ScopedLogCapture log;
    menu().MusicEnable();
    EXPECT_FALSE(menu().musicStatus);
    EXPECT_TRUE(sounds().MusicEnabled());
    EXPECT_EQ(PictureOf("MusicButton"), before);
    EXPECT_FALSE(log->Contains("Music Status"));
}

TEST_F(MainMenuTest, SettingsCloseReturnsToTheScreenItWasOpenedFrom) {
    struct Case {
        std::vector<const char*> toOpen; // presses that reach a screen and open the settings from it
        const char* screen;              // shown again after the close
    };
    const Case cases[] = {
        {{"SettingButton", "", "SettingsButtonClick"}, "Logo"},
        {{"PlayButton", "SettingBtn"}, "ModeSelectoin"},
        {{"PlayButton", "MathQuizMode", "OnGameSettingPannelShow"}, "LevelSelection"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh scene, because the one before leaves its mode or level
        // panel open.
        OpenMenu();
        for (const char* step : c.toOpen) {
            // A step that begins with the terminator stands for a wait instead of a press.
            if (*step == '\0')
                world.Frames(30, kDt); // the settings items come in one by one
            else
                ASSERT_TRUE(Press(step)) << step;
        }
        EXPECT_TRUE(Shown("SettingPanel")) << c.screen;
        ASSERT_TRUE(Press("OnSettingPannelClose"));
        EXPECT_FALSE(Shown("SettingPanel")) << c.screen;
        // Closing shows the home screen in each case, even behind the mode or level panel. Those
        // panels reappear because the operations that open the settings from them never hid them.
        EXPECT_TRUE(Shown("Logo")) << c.screen;
        EXPECT_TRUE(Shown(c.screen)) << c.screen;
    }
}

TEST_F(MainMenuTest, PanelOperationsShowAndHideTheirPanelsAndLeaveTheRest) {
    struct Case {
        void (MainMenuHandler::*op)();
        const char* name;
        // Panels named in neither list must come out of the operation exactly as they went in.
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {&MainMenuHandler::PlayButtonClick, "PlayButtonClick", {"ModeSelectoin"}, {"Logo"}},
        {&MainMenuHandler::Back, "Back", {"Logo"}, {"ModeSelectoin"}},
        {&MainMenuHandler::Cross, "Cross", {"Logo"}, {"SettingPanel", "LevelSelection"}},
        {&MainMenuHandler::SettingsButtonClick,
         "SettingsButtonClick",
         {"SettingPanel"},
         {"Socialmediabutton", "InfoPannel", "Logo", "ChangeNamePannel"}},
        {&MainMenuHandler::SettingBtn, "SettingBtn", {"SettingPanel"}, {"Logo"}},
        {&MainMenuHandler::OnGameSettingPannelShow, "OnGameSettingPannelShow", {"SettingPanel"}, {}},
        {&MainMenuHandler::ShareButtonClick,
         "ShareButtonClick",
         {"Socialmediabutton"},
         {"SettingButton", "InfoPannel", "ChangeNamePannel"}},
        {&MainMenuHandler::InfoButtonClick,
         "InfoButtonClick",
         {"InfoPannel"},
         {"SettingPanel", "Socialmediabutton", "ChangeNamePannel"}},
        {&MainMenuHandler::TutorialButtonClick, "TutorialButtonClick", {"TutorialPannel"}, {}},
        {&MainMenuHandler::ChangeNameButtonClick, "ChangeNameButtonClick", {"ChangeNamePannel"}, {"Logo"}},
        {&MainMenuHandler::ExitButtonClick, "ExitButtonClick", {"ExitDialog"}, {"Logo"}},
        {&MainMenuHandler::No, "No", {"Logo"}, {"ExitDialog"}},
        {&MainMenuHandler::LeaderBoardButtonClick, "LeaderBoardButtonClick", {"LeaderBoard"}, {}},
        {&MainMenuHandler::CloseInfoPannel, "CloseInfoPannel", {}, {"InfoPannel"}},
        {&MainMenuHandler::CloseTutorialPannel, "CloseTutorialPannel", {}, {"TutorialPannel"}},
        {&MainMenuHandler::CloseChangeNamePannel, "CloseChangeNamePannel", {"Logo"}, {"ChangeNamePannel"}},
        {&MainMenuHandler::CloseLeaderBoardPannel, "CloseLeaderBoardPannel", {}, {"LeaderBoard"}},
    };
    // Only panels listed here are set up and checked; a name that appears in a case but not here
    // would go untested.
    const std::vector<std::string> panels = {
        "Logo",       "ModeSelectoin",     "LevelSelection",   "SettingPanel",
        "InfoPannel", "TutorialPannel",    "ChangeNamePannel", "LeaderBoard",
        "ExitDialog", "Socialmediabutton", "SettingButton"};
    OpenMenu();
    bool flip = false;
    for (const Case& c : cases) {
        // What the operation shows starts hidden and the reverse; the rest alternate between cases.
        std::map<std::string, bool> before;
        for (const std::string& p : panels) {
            bool listed = std::count(c.shown.begin(), c.shown.end(), p) +
                          std::count(c.hidden.begin(), c.hidden.end(), p);
            // Example: for PlayButtonClick, the first case, flip is false, so Logo starts shown
            // and ModeSelectoin and all the others hidden. For Back, flip is true, so Logo starts
            // hidden and the rest shown. Unlisted panels that start shown reveal a stray hide, and
            // those that start hidden a stray show.
            bool value = std::count(c.hidden.begin(), c.hidden.end(), p) ? true : listed ? false : flip;
            Find(p)->SetActive(value);
            // Kept so that an unlisted panel can be compared with its own starting state after the
            // call.
            before[p] = value;
        }
        flip = !flip;
        (menu().*c.op)();
        for (const std::string& p : panels) {
            bool want = std::count(c.shown.begin(), c.shown.end(), p)     ? true
                        : std::count(c.hidden.begin(), c.hidden.end(), p) ? false
                                                                          : before[p];
            // ActiveSelf reads the panel's own switch, so a hidden parent cannot change the
            // result. No frame runs in between, so the operation must take effect at once.
            EXPECT_EQ(Find(p)->ActiveSelf(), want) << c.name << ": " << p;
        }
    }
}

TEST_F(MainMenuTest, LeaderboardOpensOnlyOnceItIsReady) {
    OpenMenu();
    // Press reports false for a button that is not interactable, so here the refusal is the
    // expected result.
    EXPECT_FALSE(Press("LeaderboardButton")) << "grey until the leaderboard reports ready";
    EXPECT_FALSE(Shown("LeaderBoard"));
    // Called directly in place of the leaderboard's own report; this is what makes the button
    // pressable.
    menu().OnLeaderboardReadyToShow();
    ASSERT_TRUE(Press("LeaderboardButton"));
    EXPECT_TRUE(Shown("LeaderBoard"));
    EXPECT_TRUE(Shown("LeaderBoardPannel"));
    ASSERT_TRUE(Press("CloseLeaderBoardPannel"));
    EXPECT_FALSE(Shown("LeaderBoard"));
}

TEST_F(MainMenuTest, YesQuitsAndNoStays) {
    OpenMenu();
    ASSERT_TRUE(Press("ExitButtonClick"));
    EXPECT_TRUE(Shown("ExitDialog"));
    EXPECT_FALSE(Shown("Logo"));
    ASSERT_TRUE(Press("No"));
    EXPECT_FALSE(Shown("ExitDialog"));
    EXPECT_TRUE(Shown("Logo"));
    EXPECT_FALSE(world.QuitRequested());
    // The earlier No closed the dialog, so it has to be opened again before Yes can be reached.
    Press("ExitButtonClick");
    ASSERT_TRUE(Press("Yes"));
    EXPECT_TRUE(world.QuitRequested());
}

// Tests, the driver and bug reports find buttons by these names.
TEST_F(MainMenuTest, EveryOperationIsBoundToAButtonNamedAfterItOrItsField) {
    OpenMenu();
    // A set of names, so several operations may share one object, while one operation bound on two
    // differently named objects shows up as two entries.
    std::map<std::string, std::set<std::string>> boundOn; // operation -> names of the objects bound to it
    // Hidden objects are included, since most panels and their buttons are hidden when the menu
    // opens.
    for (GameObject* go : world.AllObjects(true)) {
        if (auto* b = go->GetComponent<Button>())
            for (const std::string& op : b->OperationNames())
                boundOn[op].insert(go->name);
        // UpdatePlayerName is raised by a text field and not by a button, so the buttons alone
        // would miss it.
        if (auto* f = go->GetComponent<InputField>())
            for (const std::string& op : f->onEndEdit.ListenerNames())
                boundOn[op].insert(go->name);
    }
    const std::map<std::string, std::string> expected = {
        {"PlayButtonClick", "PlayButton"},
        {"MathQuizMode", "MathQuizMode"},
        {"ShapeMode", "ShapeMode"},
        {"StoryMode", "StoryMode"},
        {"Back", "Back"},
        {"Cross", "Cross"},
        {"SettingsButtonClick", "SettingsButtonClick"},
        {"SettingBtn", "SettingBtn"},
        {"OnGameSettingPannelShow", "OnGameSettingPannelShow"},
        {"ShareButtonClick", "ShareButtonClick"},
        {"CountDown", "ShareButtonClick"}, // the links come in as the share button opens them
        {"InfoButtonClick", "InfoButtonClick"},
        {"TutorialButtonClick", "TutorialButtonClick"},
        {"ChangeNameButtonClick", "ChangeNameButtonClick"},
        {"UpdatePlayerName", "UpdatePlayerName"},
        {"ExitButtonClick", "ExitButtonClick"},
        {"Yes", "Yes"},
        {"No", "No"},
        {"MusicEnable", "MusicButton"},
        {"MusicOnOffButtonClick", "MusicButton"},
        {"EffectsEnable", "EffectsButton"},
        {"SoundOnOffButtonClick", "EffectsButton"},
        {"MoreGamesButtonClick", "MoreGamesButtonClick"},
        {"RateUsButtonClick", "RateUsButtonClick"},
        {"Fb", "Fb"},
        {"Twitter", "Twitter"},
        {"Privacy", "Privacy"},
        {"YouTube", "YouTube"},
        {"LeaderBoardButtonClick", "LeaderboardButton"},
        {"OnSettingPannelClose", "OnSettingPannelClose"},
        {"ToggleSettingButton", "SettingButton"},
        {"CloseSocialmediabutton", "Socialmediabutton"},
        {"CloseInfoPannel", "CloseInfoPannel"},
        {"CloseTutorialPannel", "CloseTutorialPannel"},
        {"CloseChangeNamePannel", "CloseChangeNamePannel"},
        {"CloseLeaderBoardPannel", "CloseLeaderBoardPannel"},
    };
    // The lookup with [] yields an empty set for an operation bound nowhere, so that operation
    // fails its own comparison and the loop goes on to the others.
    for (const auto& [op, object] : expected)
        EXPECT_EQ(boundOn[op], std::set<std::string>{object}) << op;
}

TEST_F(MainMenuTest, MenuControllerRegistersWhileTheFirstOneLives) {
    OpenMenu();
    MainMenuHandler* first = &menu();
    GameObject* extra = world.CreateGameObject("ExtraMenu");
    extra->AddComponent<MainMenuHandler>();
    // A second controller must not take over while the first lives, or callers would reach one
    // with no panels wired.
    EXPECT_EQ(MainMenuHandler::Instance.Get(), first);
    OpenMenu(); // the old scene goes, and with it the registered controller
    // Only presence is checked: first now points to a destroyed controller, and a new one could
    // even sit at the same address.
    EXPECT_NE(MainMenuHandler::Instance.Get(), nullptr);
    EXPECT_TRUE(Shown("Logo"));
}

// Content faults: a controller with nothing wired logs each missing piece and does the rest.
TEST(MainMenuBare, OperationsWithMissingReferencesLogAndGoOn) {
    // Declared outside the block below so that the store is still there while the world and its
    // controller are torn down.
    Store store;
    store.OpenInMemory();
    Store::SetCurrent(&store);
    // The sound manager's registration and the address opener are process-wide, so what earlier
    // tests left must be cleared first.
    Singleton<SoundManager>::ResetForTests();
    UrlOpener::ResetForTests();
    // In this mode addresses are kept in a list that the test can read, and no browser is started.
    UrlOpener::SetMode(UrlOpener::Mode::Record);
    {
        World world;
        auto* menu = world.CreateGameObject("Menu")->AddComponent<MainMenuHandler>();
        ScopedLogCapture log;
        // The first frame runs the controller's start, which must get through with every reference
        // missing.
        world.Frame(0.01); // the start, without a play button, a name text or switches
        EXPECT_TRUE(log->Contains("Tween"));
        struct Case {
            void (MainMenuHandler::*op)();
            const char* name;
            const char* line; // a piece of what it logs
        };
        const Case cases[] = {
            {&MainMenuHandler::PlayButtonClick, "PlayButtonClick", "no advert controller"},
            {&MainMenuHandler::MathQuizMode, "MathQuizMode", "no game state is registered"},
            {&MainMenuHandler::StoryMode, "StoryMode", "no game state is registered"},
            {&MainMenuHandler::Cross, "Cross", "'LevelSelection' is not set"},
            {&MainMenuHandler::SettingsButtonClick, "SettingsButtonClick", "'ChangeNamePannel' is not set"},
            {&MainMenuHandler::ShareButtonClick, "ShareButtonClick", "'SettingButton' is not set"},
            {&MainMenuHandler::No, "No", "'Logo' is not set"},
            {&MainMenuHandler::LeaderBoardButtonClick, "LeaderBoardButtonClick",
             "'LeaderBoardPannel' is not set"},
            {&MainMenuHandler::OnLeaderboardReadyToShow, "OnLeaderboardReadyToShow",
             "'LeaderboardButton' is not set"},
            {&MainMenuHandler::RateUsButtonClick, "RateUsButtonClick",
             "refused to open '': the address is empty"},
            {&MainMenuHandler::CountDown, "CountDown", "'Socialmediabutton' is not set"},
        };
        for (const Case& c : cases) {
            // Operations share messages, such as the one about the game state, so a line left from
            // the case before could pass for this one's.
            log->Clear();
            // A missing reference must be logged and passed over; an exception would cost the
            // operation its remaining steps.
            EXPECT_NO_THROW((menu->*c.op)()) << c.name;
            EXPECT_TRUE(log->Contains(c.line)) << c.name;
        }
        menu->UpdatePlayerName("Ada");
        EXPECT_EQ(store.GetString("PlayerName"), "Ada") << "stored even with no text to show it";
        EXPECT_TRUE(log->Contains("'NameText' is not set"));
        // A refused address must not be recorded as opened.
        EXPECT_TRUE(UrlOpener::Opened().empty());
    }
    UrlOpener::ResetForTests();
    // The current store is a global pointer to the local above, so it is cleared before that local
    // goes out of scope.
    Store::SetCurrent(nullptr);
}

} // namespace
