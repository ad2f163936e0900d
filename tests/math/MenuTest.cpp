// The math mode's menus: the two variants of the menu panel, the game-over records, the title's wave,
// and what each menu and link button does when pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MathSceneFixture.h"
#include "math/AnimTitle.h"
#include "math/ButtonFacebook.h"
#include "math/OpenMoreGames.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/ProcessReset.h"

namespace {

// Object names of the eight title letters, in reading order. They are lookup keys and not what the
// player reads: the second A and M carry an underscore so that each name finds its own object, and
// the same eight objects spell both MATHGAME and GAMEOVER.
const char* const kLetters[8] = {"M", "A", "T", "H", "G", "A_", "M_", "E"};

} // namespace

class Menus : public MathScene {
protected:
    // Joins what the labels show, not their object names, so the result follows the menu variant
    // on screen.
    std::string Title() {
        std::string s;
        for (const char* name : kLetters)
            s += TextOf(name);
        return s;
    }
    // Joins a game already under way or starts one, so a test can score first and lose afterwards.
    // Nothing is answered here: frames run until the game ends by itself, then long enough for the
    // menu to come back.
    void LoseAGame() {
        if (!gm().IsRunning()) StartGame();
        while (gm().IsRunning())
            Frames(1);
        Frames(kTransitionFrames);
    }
    // Hides the menu and shows it again without playing. Each press waits out the panel change
    // before the next one. A failed assertion leaves only this helper, and the calling test goes
    // on.
    void SettingsAndBack() {
        ASSERT_TRUE(Press("ButtonSetting"));
        Frames(kTransitionFrames);
        ASSERT_TRUE(Press("ButtonCloseSetting"));
        Frames(kTransitionFrames);
    }
};

TEST_F(Menus, TheNewBestBadgeCoversNeitherTheTitleNorThePlayButton) {
    Open();
    StartGame();
    // One right answer lifts the score above the empty record, which is what makes the badge
    // appear.
    AnswerRightAndWait();
    LoseAGame();
    ASSERT_TRUE(Shown("newBestScoreLabel"));
    // Screen rectangles make objects under different parents comparable.
    const Engine::Rect badge = Engine::RectTransform::ScreenRectOf(Find("newBestScoreLabel"));
    // Two rectangles overlap when they cross on both axes. The comparisons are strict, so shared
    // edges do not count: a badge ending at x = 10 and a letter starting at x = 10 are apart.
    auto overlaps = [&](const Engine::Rect& r) {
        return badge.xMin() < r.xMax() && r.xMin() < badge.xMax() && badge.yMin() < r.yMax() &&
               r.yMin() < badge.yMax();
    };
    for (const char* letter : kLetters)
        EXPECT_FALSE(overlaps(Engine::RectTransform::ScreenRectOf(Find(letter)))) << letter;
    EXPECT_FALSE(overlaps(Engine::RectTransform::ScreenRectOf(Find("PlayButton"))));
}

TEST_F(Menus, TheModeOpensOnTheFirstTimeVariantAndComesBackToItUntilAGameHasEnded) {
    Open();
    EXPECT_TRUE(Shown("FirstTimeMenu"));
    EXPECT_FALSE(Shown("GameOverMenu"));
    EXPECT_EQ(Title(), "MATHGAME");

    // Showing the menu a second time must not be enough to switch variants; only an ended game
    // does that.
    SettingsAndBack();
    EXPECT_TRUE(Shown("FirstTimeMenu")) << "no game has ended: no empty records";
    EXPECT_FALSE(Shown("GameOverMenu"));
    EXPECT_EQ(Title(), "MATHGAME");
}

TEST_F(Menus, AfterAGameTheMenuShowsTheRecordsTargetFirstAndTheGameOverTitle) {
    Open(3); // target 20
    StartGame();
    for (int n = 0; n < 13; ++n)
        AnswerRightAndWait();
    LoseAGame();

    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_FALSE(Shown("FirstTimeMenu"));
    EXPECT_EQ(Title(), "GAMEOVER");
    EXPECT_EQ(TextOf("score"), "20/13");
    EXPECT_EQ(TextOf("level"), "3"); // 1 + 13 / 5
    EXPECT_EQ(TextOf("bestScore"), "13");
    EXPECT_TRUE(Shown("newBestScoreLabel"));

    // The next game, not a best: the label goes; and the variant stays after the settings.
    StartGame();
    // Two right answers stay below the best of 13, and the level is 1 + 2 / 5 = 1 in whole
    // numbers.
    for (int n = 0; n < 2; ++n)
        AnswerRightAndWait();
    LoseAGame();
    EXPECT_EQ(TextOf("score"), "20/2");
    EXPECT_EQ(TextOf("level"), "1");
    EXPECT_EQ(TextOf("bestScore"), "13");
    EXPECT_FALSE(Shown("newBestScoreLabel"));
    SettingsAndBack();
    EXPECT_TRUE(Shown("GameOverMenu"));
    EXPECT_EQ(Title(), "GAMEOVER");
}

TEST_F(Menus, TheTitleLettersAreUprightAgainWheneverTheMenuShows) {
    Open();
    Frames(70); // the wave is under way
    bool dipped = false;
    // One shrunken letter is enough, since the letters dip in turn. Without this the check after
    // the settings could pass on letters that had never moved.
    for (const char* name : kLetters)
        dipped = dipped || Find(name)->transform().localScale.x < 0.999f;
    ASSERT_TRUE(dipped);
    SettingsAndBack();
    // Only a lower bound: the easing may carry a letter slightly above 1, which is not a leftover
    // dip.
    for (const char* name : kLetters)
        EXPECT_GT(Find(name)->transform().localScale.x, 0.999f) << name;
}

TEST_F(Menus, PlayTakesOnePressPerShowingOfTheMenu) {
    Open();
    Engine::ScopedLogCapture log;
    Engine::Button* play = Find("PlayButton")->GetComponent<Engine::Button>();
    play->Press();
    // Few enough frames that the menu is still leaving and its button can still be pressed.
    Frames(3);
    play->Press(); // a second tap while the menu shrinks away
    Frames(kTransitionFrames);
    EXPECT_EQ(log->Count("OnClicked : PlayButton"), 1u);
    EXPECT_EQ(Find("GAME")->transform().localScale.x, 1) << "the game panel grew in once, undisturbed";

    LoseAGame();
    EXPECT_TRUE(Press("PlayButton")) << "registered again with the menu's next showing";
    // The capture spans both showings, so the count is the first press plus this one.
    EXPECT_EQ(log->Count("OnClicked : PlayButton"), 2u);
}

TEST_F(Menus, TheMenuAndLinkButtonsDoWhatTheySay) {
    // The addresses are stored before the scene opens, so the buttons find them whenever they read
    // them.
    Engine::Settings::Set("links.moreGames", "https://example.org/more");
    Engine::Settings::Set("links.fb", "https://example.org/page");
    Open();
    ASSERT_TRUE(Press("ButtonSetting"));
    Frames(kTransitionFrames);
    // Discards anything opened so far; the checks below compare the whole list of opened
    // addresses.
    Engine::UrlOpener::TakeOpened();
    Engine::ScopedLogCapture log;

    ASSERT_TRUE(Press("ButtonShare"));
    EXPECT_EQ(log->Take().size(), 3u);
    EXPECT_EQ(Find("ButtonShare")->GetComponent<Engine::Button>()->onClick.Count(), 0u)
        << "lets go until next time";

    ASSERT_TRUE(Press("ButtonLeaderboard"));
    // Unlike the share button, this one keeps its handler after a press, so two presses give two
    // log lines.
    ASSERT_TRUE(Press("ButtonLeaderboard"));
    EXPECT_EQ(log->Count("no leaderboard service"), 2u);

    ASSERT_TRUE(Press("MoreGamesButton"));
    EXPECT_TRUE(log->Contains("OnClicked : MoreGamesButton"));
    EXPECT_EQ(Engine::UrlOpener::TakeOpened(), std::vector<std::string>{"https://example.org/more"});

    ASSERT_TRUE(Press("ButtonFacebook")); // no app link in this build: the web page
    EXPECT_EQ(Engine::UrlOpener::TakeOpened(), std::vector<std::string>{"https://example.org/page"});

    ASSERT_TRUE(Press("RateUsButton"));
    EXPECT_TRUE(log->Contains("OnClicked : RateUsButton"));
    EXPECT_TRUE(Shown("popupCanvasGroup")) << "rating goes through the prompt";
}

TEST(LinkButtons, AnAppThatTakesTheLinkKeepsTheWebPageShutAndMissingAddressesAreSaid) {
    Engine::World world;
    Engine::UrlOpener::ResetForTests();
    // Addresses are recorded for TakeOpened, so the test can see which one each click chose.
    Engine::UrlOpener::SetMode(Engine::UrlOpener::Mode::Record);
    auto* fb = world.CreateGameObject("ButtonFacebook")->AddComponent<Obrisk::MathGame::ButtonFacebook>();
    fb->appLink = "https://example.org/app";
    fb->webAddress = "https://example.org/page";
    fb->OnClicked();
    // The list holds the app link alone, so the web address was not opened as well.
    EXPECT_EQ(Engine::UrlOpener::TakeOpened(), std::vector<std::string>{"https://example.org/app"});

    fb->appLink = "fb://page/1"; // refused by the opener: the web page instead
    fb->OnClicked();
    EXPECT_EQ(Engine::UrlOpener::TakeOpened(), std::vector<std::string>{"https://example.org/page"});

    Engine::ScopedLogCapture log;
    fb->appLink.clear();
    fb->webAddress.clear();
    fb->OnClicked();
    auto* more = world.CreateGameObject("OpenMoreGames")->AddComponent<Obrisk::MathGame::OpenMoreGames>();
    more->OnClicked();
    // With both addresses empty, neither click may hand the opener anything; each leaves a log
    // line instead.
    EXPECT_TRUE(Engine::UrlOpener::TakeOpened().empty());
    EXPECT_TRUE(log->Contains("ButtonFacebook: no web address is set"));
    EXPECT_TRUE(log->Contains("OpenMoreGames: no address is set"));
    // The opener's mode is shared by the whole process and would otherwise carry over into later
    // tests.
    Engine::UrlOpener::ResetForTests();
}

// The title's wave on eight letters of its own, stepped 10 ms at a time.
class TitleWave : public ::testing::Test {
protected:
    static constexpr double kDt = 0.01;
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        Engine::World::Batch batch(world);
        title = world.CreateGameObject("Title");
        // The letters become children of the title before the wave component is added, so it has
        // all eight to work on.
        for (int i = 0; i < 8; ++i)
            letters.push_back(world.CreateGameObject(kLetters[i], &title->transform()));
        wave = title->AddComponent<Obrisk::MathGame::AnimTitle>();
    }
    // Takes a point on the world's clock, not a duration, and does nothing once that point is
    // reached. The half step absorbs rounding in the summed time: for 0.29 it stops after 29
    // frames even if the sum falls a hair short, where a plain comparison would run a 30th.
    void RunTo(double seconds) {
        while (world.time().time + kDt / 2 < seconds)
            world.Frame(kDt);
    }
    float ScaleOf(int letter) const { return letters[static_cast<size_t>(letter)]->transform().localScale.x; }

    Engine::World world;
    Engine::GameObject* title = nullptr;
    std::vector<Engine::GameObject*> letters;
    Obrisk::MathGame::AnimTitle* wave = nullptr;
};

TEST_F(TitleWave, LettersDipOneAfterAnotherAndTheWaveRepeatsEveryFourPointSixSeconds) {
    // A pass starts at 0.3 s and letter i sets off i * 0.25 s into it. Each letter takes 2 s, with
    // its lowest point after 1 s. The last one therefore starts at 0.3 + 7 * 0.25 = 2.05 s and is
    // back at 4.05 s; the next pass starts at 0.3 + 4.6 = 4.9 s.
    EXPECT_NEAR(Obrisk::MathGame::AnimTitle::PassSeconds(8), 4.6, 1e-6);
    RunTo(0.29);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ScaleOf(i), 1) << "nothing moves in the first 0.3 s";
    RunTo(1.3); // the first letter at the bottom of its dip; the last one has not started
    EXPECT_NEAR(ScaleOf(0), 0.7f, 0.03f);
    EXPECT_EQ(ScaleOf(7), 1);
    RunTo(3.05); // the last letter, 1.75 s later
    EXPECT_NEAR(ScaleOf(7), 0.7f, 0.03f);
    // The first letter finished at 2.3 s and rests while the others take their turn.
    EXPECT_NEAR(ScaleOf(0), 1, 1e-4);
    RunTo(4.5); // between two waves: the last letter is back (3.75 s into the wave), the next wave is due
                // at 4.9
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(ScaleOf(i), 1, 1e-4) << "letter " << i;
    // One whole pass after the first low point: 1.3 + 4.6 = 5.9 s.
    RunTo(5.9);
    EXPECT_NEAR(ScaleOf(0), 0.7f, 0.03f) << "the second wave";
}

TEST_F(TitleWave, HidingTheTitleStopsTheLettersWhereTheyAreAndShowingItStartsOver) {
    RunTo(1.2); // past the back-in's first swell above 1
    const float dipping = ScaleOf(0);
    // The letter has to be caught part way down; at rest it would also hold still with no tween to
    // kill.
    ASSERT_LT(dipping, 0.99f);
    title->SetActive(false);
    EXPECT_FALSE(Engine::Tween::IsTweening(letters[0]));
    // Half a second is long enough for a surviving tween to move the letter visibly.
    world.Frames(50, kDt);
    EXPECT_EQ(ScaleOf(0), dipping) << "killed, not completed";
    title->SetActive(true);
    // The scale is restored by the showing itself, before any frame has run.
    EXPECT_EQ(ScaleOf(0), 1);
    // 20 frames are 0.2 s, inside the new 0.3 s wait. A wave resumed from where it stopped would
    // already be moving the letter.
    world.Frames(20, kDt);
    EXPECT_EQ(ScaleOf(0), 1) << "the first 0.3 s wait again";
}
