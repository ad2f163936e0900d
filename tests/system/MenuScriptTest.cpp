// The main menu through the real binary, as a player's finger and QA scripts reach it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameRunner.h"

namespace {

class MenuScript : public ::testing::Test {
protected:
    // Links must be recorded, never opened in a browser, whatever machine runs the tests.
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
};

// The answers of a script's `played` commands, in order.
std::vector<std::string> PlayedLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"clips\":", 0) == 0) lines.push_back(line);
    return lines;
}

const char* kNothing = R"({"clips":[]})";
const char* kClick = R"({"clips":[{"name":"PlayButtonClick","kind":"effect"}]})";

// Menu scripts are not about adverts: with both test networks empty, the play button's interstitial
// request shows no card over the mode buttons.
GameRun Menu(GameRunner& game, const std::string& script, std::vector<std::string> extra = {}) {
    for (const char* arg : {"--set", "ads.a.ready=false", "--set", "ads.b.ready=false"})
        extra.push_back(arg);
    return game.Script(script, extra);
}

// Reveals the settings group's items, which come in one by one.
const char* kOpenSettingsItems = "press SettingButton\nframes 20\n";

TEST_F(MenuScript, PlayThenModeThenLevelReachesGameplay) {
    GameRunner game;
    GameRun run = Menu(game, R"(expect Logo active true
expect ModeSelectoin active false
press PlayButtonClick
expect ModeSelectoin active true
expect Logo active false
press ShapeMode
expect-state gameMode 2
expect ModeSelectoin active false
expect LevelSelection active true
press Level1
expect-state scene Loading
expect-state selectedLevel 1
frames 8
expect-state scene Gameplay
expect ShapeRunner active true
expect MathQuiz active false
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MenuScript, StoryModeIsLoggedAndCrossComesHome) {
    GameRunner game;
    GameRun run = Menu(game, R"(press PlayButtonClick
log
press StoryMode
expect-log "story mode"
expect-state gameMode 3
press Cross
expect Logo active true
expect LevelSelection active false
press PlayButtonClick
press Back
expect Logo active true
expect ModeSelectoin active false
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MenuScript, EnteredNameIsStoredAndShownAfterARestart) {
    GameRunner game;
    GameRun first = Menu(game, R"(expect NameText text Friend
press ChangeNameButtonClick
expect ChangeNamePannel active true
expect Logo active false
type UpdatePlayerName "Zoë \"Z\" O'Neil; 1"
expect NameText text "Zoë \"Z\" O'Neil; 1"
expect-pref PlayerName "Zoë \"Z\" O'Neil; 1"
expect-pref setPlayerName yes
press CloseChangeNamePannel
expect Logo active true
)");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    GameRun again = Menu(game, "frames 1\nexpect NameText text \"Zoë \\\"Z\\\" O'Neil; 1\"\n");
    EXPECT_EQ(again.exitCode, 0) << again.err;
}

TEST_F(MenuScript, BothSwitchesTurnTheirSoundOffAndTheNextRunStartsFromThere) {
    GameRunner game;
    GameRun first = Menu(game, std::string(kOpenSettingsItems) + R"(played
press SettingsButtonClick
expect SettingPanel active true
expect Logo active false
played
press MusicButton
expect-log "Music StatusFalse"
expect-pref music_settings_key False
press EffectsButton
expect-log "Effects StatusFalse"
expect-pref effects_settings_key False
press OnSettingPannelClose
expect Logo active true
press PlayButtonClick
played
)");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // The settings click sounds; with effects off, the play click no longer does.
    const char* music =
        R"({"clips":[{"name":"MainMenuClip","kind":"music"},{"name":"MainMenuClip","kind":"music"}]})";
    EXPECT_EQ(PlayedLines(first.out), (std::vector<std::string>{music, kClick, kNothing})) << first.out;

    // Both switches now show "off", so the first press of each turns its sound back on.
    GameRun again = Menu(game, std::string(kOpenSettingsItems) + R"(press SettingsButtonClick
press MusicButton
expect-log "Music StatusTrue"
expect-pref music_settings_key True
press EffectsButton
expect-log "Effects StatusTrue"
expect-pref effects_settings_key True
press OnSettingPannelClose
played
press PlayButtonClick
played
)");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The menu opened silent; once both are on, the play click sounds again.
    EXPECT_EQ(PlayedLines(again.out), (std::vector<std::string>{kNothing, kClick})) << again.out;
}

TEST_F(MenuScript, ExitDialogNoStaysAndYesEndsTheRun) {
    GameRunner game;
    GameRun run = Menu(game, R"(press ExitButtonClick
expect ExitDialog active true
expect Logo active false
press No
expect ExitDialog active false
expect Logo active true
press ExitButtonClick
press Yes
set-pref after yes
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Menu(game, "expect-pref after absent\n").exitCode, 0) << "nothing runs after the game has quit";
}

TEST_F(MenuScript, LinksAreRecordedInHeadlessRunsAndAnEmptyAddressIsRefused) {
    GameRunner game;
    GameRun run = Menu(game, std::string(kOpenSettingsItems) + R"(press ShareButtonClick
frames 30
expect Socialmediabutton active true
expect SettingButton active false
log
press Fb
expect-log "Opening https://littlequests.example/community"
press Twitter
expect-log "Opening https://other.example/news"
press RateUsButtonClick
expect-log "refused to open '': the address is empty"
press Socialmediabutton
frames 20
expect Socialmediabutton active false
expect SettingButton active true
)",
                       {"--set", "links.rateUs=", "--set", "links.twitter=https://other.example/news"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MenuScript, InfoAndHelpOpenAndClose) {
    GameRunner game;
    GameRun run = Menu(game, std::string(kOpenSettingsItems) + R"(press InfoButtonClick
expect InfoPannel active true
expect Logo active true
press CloseInfoPannel
expect InfoPannel active false
press TutorialButtonClick
expect TutorialPannel active true
press CloseTutorialPannel
expect TutorialPannel active false
press SettingButton
frames 20
expect SettingsButtonClick active false
)");
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

} // namespace
