// The math mode's content: the names the code and the driver rely on, sizes and contrast a child needs,
// the level table, the sparks cleaning up after themselves, and the mode inside the real gameplay scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MathSceneFixture.h"
#include "content/GameContent.h"
#include "content/MathValues.h"
#include "math/MathQuizManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Opening.h"

namespace {

// WCAG relative luminance of an sRGB colour, and the contrast ratio of two.
double Luminance(const Engine::Color& c) {
    // Undoes the sRGB curve for one channel, taken in 0..1, because the weights below only hold
    // for linear light: 0.5 becomes about 0.214, not half.
    auto channel = [](float v) {
        const double s = v;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// Takes the colours in either order, since the lighter one is put on top. Equal colours give 1;
// black on white gives (1 + 0.05) / (0 + 0.05) = 21.
double Contrast(const Engine::Color& a, const Engine::Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class MathContent : public MathScene {
protected:
    // The solid colour a label is drawn on: the nearest opaque image on it or above it; null when it
    // sits on the mode's background.
    static const Engine::Image* FaceUnder(Engine::GameObject* label) {
        // Climbs from the label itself through its parents only, so an image on a sibling is not
        // considered. The Canvas test comes after the image test, so an image on the canvas object
        // still counts before the climb ends.
        for (Engine::Transform* t = &label->transform(); t; t = t->Parent()) {
            auto* image = t->gameObject()->GetComponent<Engine::Image>();
            // A see-through image is passed over, as its own colour is not what the eye gets.
            // BACKGROUND_BACK is passed over so that its labels give null and are measured against
            // the whole range of flash colours.
            if (image && image->color.a > 0.99f && t->gameObject()->name != "BACKGROUND_BACK") return image;
            if (t->gameObject()->GetComponent<Engine::Canvas>()) break;
        }
        return nullptr;
    }
    // Every object of the mode, shown or not.
    std::vector<Engine::GameObject*> ModeObjects() {
        std::vector<Engine::GameObject*> out;
        // Needs root to be set, so call it after Open().
        for (Engine::GameObject* go : world.AllObjects(true))
            if (go == root || go->transform().IsChildOf(&root->transform())) out.push_back(go);
        return out;
    }
};

TEST_F(MathContent, TheQuizHasTheNamesTheCodeAndTheDriverUse) {
    Open();
    EXPECT_EQ(root->name, "MathQuiz");
    for (const char* label : {"questionNumber1", "questionOperator", "questionNumber2", "questionResult"}) {
        Engine::GameObject* go = Find(label);
        ASSERT_NE(go, nullptr) << label;
        ASSERT_NE(go->transform().Parent(), nullptr);
        // The marker must share the label's parent: the question layout looks for "Selected" there
        // and logs a line when it finds none.
        EXPECT_NE(go->transform().Parent()->Find("Selected"), nullptr) << "the marker beside " << label;
    }
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Answer" + std::to_string(i);
        ASSERT_NE(Find(name), nullptr) << name;
        // Slot i of the manager must be the very label inside button i; with two of them swapped,
        // a press on the right number would be judged as another answer.
        EXPECT_EQ(gm().reponses[static_cast<size_t>(i)].Get(),
                  Find(name)->GetComponentInChildren<Engine::Text>(true));
    }
    for (const char* name :
         {"MENU", "GAME", "SETTING", "BACKGROUND_BACK", "PlayButton", "ButtonSetting", "ButtonCloseSetting",
          "levelText", "pointsText", "slider", "popupCanvasGroup", "btnYes", "btnLater", "btnNever",
          "GameOverMenu", "FirstTimeMenu", "newBestScoreLabel"})
        EXPECT_NE(Find(name), nullptr) << name;
}

TEST_F(MathContent, TouchTargetsAreBigEnoughAndApartAndTheQuizNumbersAreLarge) {
    Open();
    std::vector<Engine::GameObject*> buttons;
    for (Engine::GameObject* go : ModeObjects())
        if (go->GetComponent<Engine::Button>()) buttons.push_back(go);
    // Keeps the loops below from passing on an almost empty list if the buttons were no longer
    // found.
    ASSERT_GE(buttons.size(), 15u);
    for (Engine::GameObject* b : buttons) {
        const auto* rect = b->GetComponent<Engine::RectTransform>();
        // rfind with position 0 is a prefix test, so it takes in Answer0 to Answer3.
        const bool main = b->name == "PlayButton" || b->name.rfind("Answer", 0) == 0;
        const float least = main ? 96.0f : 64.0f;
        EXPECT_GE(std::min(rect->sizeDelta.x, rect->sizeDelta.y), least) << b->name;
    }
    // Neighbours on the same panel keep 8 units between them (the layout's own units, before any scaling).
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            Engine::GameObject* a = buttons[i];
            Engine::GameObject* b = buttons[j];
            // Anchored positions are relative to the parent, so only siblings can be compared.
            if (a->transform().Parent() != b->transform().Parent()) continue;
            const auto* ra = a->GetComponent<Engine::RectTransform>();
            const auto* rb = b->GetComponent<Engine::RectTransform>();
            // Distance between centres less half of both widths: centres 200 apart with widths 180
            // and 190 leave 200 - 185 = 15. A negative gap means the two overlap on that axis.
            const float gapX = std::abs(ra->anchoredPosition.x - rb->anchoredPosition.x) -
                               (ra->sizeDelta.x + rb->sizeDelta.x) / 2;
            const float gapY = std::abs(ra->anchoredPosition.y - rb->anchoredPosition.y) -
                               (ra->sizeDelta.y + rb->sizeDelta.y) / 2;
            // Being apart on one axis is enough: buttons stacked in a column may have gapX = -100
            // and still pass with gapY = 12.
            EXPECT_GE(std::max(gapX, gapY), 8.0f) << a->name << " and " << b->name;
        }
    for (const char* q : {"questionNumber1", "questionOperator", "questionNumber2", "questionResult"})
        EXPECT_GE(Find(q)->GetComponent<Engine::Text>()->fontSize, 72) << q;
    for (const auto& answer : gm().reponses)
        EXPECT_GE(answer->fontSize, 56);
}

TEST_F(MathContent, EveryLabelReadsAtFourAndAHalfToOneEvenWhileTheBackgroundFlashes) {
    Open();
    namespace V = Content::MathValues;
    // The background at rest, at both flashes and at every step of the fades between them.
    std::vector<Engine::Color> backgrounds;
    // Steps of 0.05 with both ends included, from the resting colour at t = 0 to the full flash at
    // t = 1, giving 42 colours for the two fades.
    for (int step = 0; step <= 20; ++step) {
        const float t = static_cast<float>(step) / 20;
        backgrounds.push_back(Engine::Color::Lerp(V::NormalBackground, V::GoodFlash, t));
        backgrounds.push_back(Engine::Color::Lerp(V::NormalBackground, V::FailFlash, t));
    }
    int checked = 0;
    for (Engine::GameObject* go : ModeObjects()) {
        auto* text = go->GetComponent<Engine::Text>();
        // Labels with no text yet are not measured, nor counted in the total checked at the end.
        if (!text || text->text.empty()) continue;
        if (const Engine::Image* face = FaceUnder(go)) {
            EXPECT_GE(Contrast(text->color, face->color), 4.5) << go->name << " '" << text->text << "'";
        } else {
            for (const Engine::Color& bg : backgrounds)
                EXPECT_GE(Contrast(text->color, bg), 4.5) << go->name << " on the background";
        }
        ++checked;
    }
    EXPECT_GE(checked, 30);
}

TEST_F(MathContent, TheLevelTableHasARisingTargetForEveryLevel) {
    const auto& targets = Content::MathValues::TargetQuizScore;
    ASSERT_EQ(targets.size(), 10u);
    EXPECT_GE(targets.front(), 1);
    // With less_equal, a neighbour that is merely equal also counts as out of order, so 5, 5 fails
    // and the targets must rise strictly.
    EXPECT_TRUE(std::is_sorted(targets.begin(), targets.end(), std::less_equal<int>()));
    EXPECT_GT(targets.back(), targets.front());
}

TEST_F(MathContent, TheSparksOfARightAnswerGoWhenTheyHaveFaded) {
    Open();
    StartGame();
    // Counts inactive objects too, so a burst that was only hidden, not destroyed, would still
    // show up in the final check for 0.
    auto bursts = [this] {
        int n = 0;
        for (Engine::GameObject* go : world.AllObjects(true))
            if (go->name == "GoodAnswerBurst") ++n;
        return n;
    };
    AnswerRight();
    // Pressed while the good-answer sequence of the first press is still running, so it must add
    // no burst. Its 13 frames (about 0.217 s) then bring up the next question, which the following
    // press answers.
    AnswerRightAndWait(); // ignored: the same question
    EXPECT_EQ(bursts(), 1);
    AnswerRight();
    EXPECT_EQ(bursts(), 2);
    // One second at 1/60 s a frame, long enough for both bursts to fade and be removed.
    Frames(60);
    EXPECT_EQ(bursts(), 0);
}

// Builds the root by hand because Open() would create the very game state this test leaves out.
// The log capture starts first, so messages from building are caught as well.
TEST_F(MathContent, WithoutAGameStateTheModeStillOpensAndSaysWhatIsMissing) {
    Engine::ScopedLogCapture log;
    {
        Engine::World::Batch batch(world);
        root = Content::BuildMathModeRoot(world);
    }
    root->SetActive(true);
    Content::MathGameOf(root)->SetActive(true);
    Frames(2);
    StartGame();
    AnswerRight();
    EXPECT_TRUE(log->Contains("MathQuizManager: no game state is registered"));
    // The score still counts without a game state; only the log line tells of its absence.
    EXPECT_EQ(gm()._score, 1);
    EXPECT_EQ(Content::MathGameOf(nullptr), nullptr);
    EXPECT_TRUE(log->Contains("holds no 'MathGame'"));
}

// The mode inside the real gameplay scene, as the mode switch and the opening dialogue bring it up.
class MathInGameplay : public MathScene {
protected:
    // The game state, with its mode and level, is in place before the scene loads, because the
    // mode decides whether the math root is shown. Root may be null afterwards, so tests assert it
    // first.
    void Enter(int level) {
        Content::RegisterScenes(world);
        Engine::GameObject* go = world.CreateGameObject("GameManager");
        state = go->AddComponent<MainGame::GameManager>();
        Content::FillCatalogue(*go->AddComponent<AudioClipsSource>());
        state->GameMode = 1;
        state->SelectedLevel = level;
        world.LoadScene("Gameplay");
        world.Frame(0);
        world.Frame(kDt);
        root = Find("MathQuiz");
    }
};

TEST_F(MathInGameplay, TheModeSwitchShowsTheRootAndTheDialoguesOkShowsTheGameOnItsMenu) {
    Enter(2);
    ASSERT_NE(root, nullptr);
    // Find also returns inactive objects, so a non-null root does not yet prove that the mode
    // switch acted.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FALSE(Shown("MathGame")) << "the opening comes first";
    ASSERT_TRUE(TestSupport::WatchTheOpening(world, kDt));
    EXPECT_TRUE(Shown("ObjectiveDialogue"));
    ASSERT_TRUE(Press("OkButton"));
    EXPECT_TRUE(Shown("MathGame"));
    EXPECT_TRUE(Shown("MENU"));
    EXPECT_TRUE(Shown("FirstTimeMenu"));
    EXPECT_FALSE(Shown("GAME"));
    EXPECT_FALSE(Shown("ObjectiveDialogue"));

    StartGame();
    // Each round waits for the next question, since a press during the good-answer sequence would
    // be ignored and the count would fall short of 15.
    for (int n = 0; n < 15; ++n)
        AnswerRightAndWait(); // level 2's target
    EXPECT_TRUE(Shown("LevelCompleteScreen"));
    // Completing level 2 stores 3, the level after it.
    EXPECT_EQ(store.GetInt("UnlockLevel_1"), 3);
}

// Sets the scene up without Enter(), which would choose mode 1. The math root is part of the
// loaded scene here too, but must stay inactive.
TEST_F(MathInGameplay, TheOtherModesLeaveTheMathRootAsleep) {
    Content::RegisterScenes(world);
    state = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
    state->GameMode = 2;
    world.LoadScene("Gameplay");
    world.Frame(0);
    world.Frame(kDt);
    ASSERT_NE(Find("MathQuiz"), nullptr);
    EXPECT_FALSE(Find("MathQuiz")->ActiveSelf());
    EXPECT_EQ(Obrisk::MathGame::MathQuizManager::Instance.Get(), nullptr) << "nothing of the math mode woke";
}
