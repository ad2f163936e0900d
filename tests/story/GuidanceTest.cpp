// The story level's start and guidance: the level's record, the objective typed on game time, the
// arrow's order through the level's objects, and the switch-button ending.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Utf8.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "story/DirectionArrow.h"
#include "story/ObjectiveHandler.h"
#include "story/StorModeManager.h"
#include "tests/support/ProcessReset.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;

// Builds the story level's parts in a bare world and steps them on game time. SelectedLevel
// decides which text or record a part uses; it counts from 1 while the lists start at 0, so level
// 4 reads entry 3. Tests that need another level set it before building, because the panel and the
// controller read it as they start. The arrow in turn takes its targets from the record the
// controller has picked. At 80 frames a second one typed letter lasts ten frames, which lets the
// checks sit one frame on either side of a change.
constexpr double kFrame = 1.0 / 80; // divides 0.125 s exactly

class StoryLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        game = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame. 0.6375 s is 51 frames, but the division may come
        // out a hair below 51 and would otherwise be cut to 50.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            world.Frame(kFrame);
    }

    // A panel typing `texts` (level 1 first), as content builds it.
    ObjectiveHandler* MakePanel(std::vector<std::string> texts) {
        // The batch holds back the panel's start until it closes at the return, so the texts, the
        // label and the button are in place first. Typing then begins at once: callers see the
        // first letter without stepping a frame.
        Engine::World::Batch batch(world);
        GameObject* panel = world.CreateGameObject("objectivePanel");
        auto* h = panel->AddComponent<ObjectiveHandler>();
        h->ObjectiveDescriptions = std::move(texts);
        h->_text = world.CreateGameObject("Objective", &panel->transform())->AddComponent<Engine::Text>();
        h->OkButton = world.CreateGameObject("OkButton", &panel->transform());
        // Starts hidden, so a test can tell whether ObjText or the typing turned it on.
        h->OkButton->SetActive(false);
        return h;
    }

    // A controller with `levels` records, each with three objects placed apart and one piece of scenery.
    StorModeManager* MakeManager(int levels) {
        Engine::World::Batch batch(world);
        auto* m = world.CreateGameObject("StorModeManager")->AddComponent<StorModeManager>();
        for (int l = 0; l < levels; ++l) {
            LevelSetting s;
            for (int i = 0; i < 3; ++i) {
                GameObject* o =
                    world.CreateGameObject("L" + std::to_string(l + 1) + " object " + std::to_string(i));
                // The objects stand at x = -10, 0 and 10, so each lies in a different direction
                // from an arrow at the origin.
                o->transform().SetPosition({10.0f * static_cast<float>(i - 1), 0, 10});
                // Starts inactive, which makes StartLevelSettings the one to switch it on.
                o->SetActive(false);
                s.Objects.push_back(o);
            }
            GameObject* scenery = world.CreateGameObject("L" + std::to_string(l + 1) + " scenery");
            scenery->SetActive(false);
            s.EnvironemtnObjects.push_back(scenery);
            m->MyLevelSetting.push_back(s);
        }
        return m;
    }

    Engine::World world;
    MainGame::GameManager* game = nullptr;
};

using ObjectiveHandlerTest = StoryLevelTest;

TEST_F(ObjectiveHandlerTest, TypesTheSelectedLevelsObjectiveAtAnEighthOfASecondPerLetter) {
    game->SelectedLevel = 4;
    const std::string objective = "Find the red ball"; // 17 letters
    ObjectiveHandler* h = MakePanel({"one", "two", "three", objective, "five"});
    EXPECT_EQ(h->story, objective);
    EXPECT_EQ(h->_text->text, "F") << "the first letter at once";
    // Letters fall at 0, 0.125 and so on up to 0.625 s. At 0.6375 s six of them are out: "Find"
    // with its space and the t.
    Play(0.125 * 5 + kFrame);
    EXPECT_EQ(h->_text->text, "Find t");
    // Brings the total to 2.1125 s, one frame short of 17 eighths (2.125 s). The last letter came
    // at 2 s, but its own wait still counts as typing.
    Play(0.125 * 17 - 0.125 * 5 - 2 * kFrame);
    EXPECT_TRUE(h->IsTyping()) << "17 letters take 17 eighths of a second";
    EXPECT_EQ(h->_text->text, objective);
    Play(2 * kFrame);
    EXPECT_FALSE(h->IsTyping());
    EXPECT_FALSE(h->OkButton->ActiveSelf()) << "the typing does not show the OK button";
}

TEST_F(ObjectiveHandlerTest, AtAnyFrameRateTheTypingKeepsToAnEighthOfASecondPerLetter) {
    // Frames that do not divide 0.125 s: a wait ends on a frame, and the rest of that frame must not be
    // lost with every letter (at 60 fps 40 letters would take 5.33 s instead of 5 s).
    const std::string objective(40, 'a');
    for (double dt : {1.0 / 60, 1.0 / 50, 1.0 / 30, 0.1}) {
        SCOPED_TRACE(dt);
        // Clears the previous rate's panel, which would otherwise keep the registration. The game
        // manager goes with it, so a new one has to be made before the panel.
        TestSupport::ResetProcess(&world);
        game = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
        ObjectiveHandler* h = MakePanel({objective});
        const double start = world.time().time;
        // The 10 s cap ends the loop if the typing stalls, so the check below fails instead of the
        // test hanging.
        while (h->_text->text.size() < objective.size() && world.time().time - start < 10)
            world.Frame(dt);
        // The last letter is due 39 eighths after the first: on the first frame at or after it.
        EXPECT_NEAR(world.time().time - start, 0.125 * 39, dt + 1e-6);
    }
}

TEST_F(ObjectiveHandlerTest, AFrozenGameHaltsTheTyping) {
    ObjectiveHandler* h = MakePanel({"Find the key"});
    Play(0.25 + kFrame);
    ASSERT_EQ(h->_text->text, "Fin");
    world.SetTimeScale(0);
    // 400 frames go by, but game time stands still, so the next letter stays due at 0.375 s.
    Play(5);
    EXPECT_EQ(h->_text->text, "Fin");
    world.SetTimeScale(1);
    // Game time goes from 0.2625 to 0.3875 s, past the fourth letter's 0.375 s.
    Play(0.125);
    EXPECT_EQ(h->_text->text, "Find");
}

TEST_F(ObjectiveHandlerTest, ALetterBeyondTheBasicPlaneCountsTwiceAndIsNeverCutInHalf) {
    // Z o ë space key: five letters, six UTF-16 units.
    const std::string objective = "Zo\xC3\xAB \xF0\x9F\x94\x91!";
    ObjectiveHandler* h = MakePanel({objective});
    // 56 frames make 0.7 s. The text is checked before every one of them, so a key shown with only
    // part of its four bytes would fail even if it lasted a single frame.
    for (int i = 0; i < 56; ++i) {
        ASSERT_TRUE(Engine::Utf8::IsValid(h->_text->text)) << i;
        world.Frame(kFrame);
    }
    // 0.7 s: the key came at 0.5 s and holds the typing for two units, so "!" is not yet due.
    EXPECT_EQ(h->_text->text, "Zo\xC3\xAB \xF0\x9F\x94\x91");
    // Now at 0.825 s. The key held from 0.5 to 0.75 s, when the "!" became due; that letter's own
    // wait then runs until 0.875 s.
    Play(0.125);
    EXPECT_EQ(h->_text->text, objective);
    Play(0.1);
    EXPECT_FALSE(h->IsTyping()) << "seven units: done at 0.875 s";
}

TEST_F(ObjectiveHandlerTest, ObjTextShowsTheWholeObjectiveOnceAndTheOkButton) {
    const std::string objective = "Put the cup in the bin";
    ObjectiveHandler* h = MakePanel({objective});
    Play(0.5);
    // Called while letters are still to come, so it has to stop the typing as well as set the
    // text. The 5 s that follow are longer than the 2.75 s the 22 letters need.
    h->ObjText();
    EXPECT_EQ(h->_text->text, objective);
    EXPECT_TRUE(h->OkButton->ActiveSelf());
    Play(5);
    EXPECT_EQ(h->_text->text, objective) << "no letters appended after the whole text";

    h->OkButtonClick();
    EXPECT_FALSE(h->gameObject()->ActiveSelf());
}

TEST_F(ObjectiveHandlerTest, ALevelWithoutAnObjectiveLeavesThePanelEmptyAndSaysSo) {
    // Level 3 would read entry 2 of a list of two, so the panel has to check the range and report
    // it.
    game->SelectedLevel = 3;
    // Opened before the panel is built, because the message can come as soon as the panel starts.
    Engine::ScopedLogCapture log;
    ObjectiveHandler* h = MakePanel({"one", "two"});
    Play(1);
    EXPECT_EQ(h->_text->text, "");
    EXPECT_TRUE(log->Contains("no objective for level 3"));
}

TEST_F(ObjectiveHandlerTest, TheFirstLivePanelKeepsTheRegistration) {
    ObjectiveHandler* first = MakePanel({"a"});
    MakePanel({"b"});
    EXPECT_EQ(ObjectiveHandler::Instance.Get(), first);
    // Removed immediately and not at the end of a frame, since the third panel is built without a
    // step in between and must already find the place free.
    world.DestroyImmediate(first->gameObject());
    ObjectiveHandler* third = MakePanel({"c"});
    EXPECT_EQ(ObjectiveHandler::Instance.Get(), third) << "a removed panel counts as none";
}

using DirectionArrowTest = StoryLevelTest;

class ArrowFixture : public StoryLevelTest {
protected:
    void SetUp() override {
        StoryLevelTest::SetUp();
        // Level 2 of three, so an arrow that read the first or last record would end up on an
        // object the checks don't expect.
        game->SelectedLevel = 2;
        manager = MakeManager(3);
        Engine::World::Batch batch(world);
        arrow = world.CreateGameObject("Arrow")->AddComponent<DirectionArrow>();
    }
    GameObject* Object(int i) const {
        return manager->MyLevelSetting[1].Objects[static_cast<size_t>(i)].Get();
    }
    // The arrow's forward axis points at `p`.
    void ExpectLooksAt(Vector3 p) const {
        // Both directions have length 1, so they can be compared component by component whatever
        // the distance.
        const Vector3 want = (p - arrow->transform().Position()).Normalized();
        const Vector3 f = arrow->transform().Forward();
        EXPECT_NEAR(f.x, want.x, 1e-4f);
        EXPECT_NEAR(f.y, want.y, 1e-4f);
        EXPECT_NEAR(f.z, want.z, 1e-4f);
        EXPECT_NEAR(arrow->transform().Right().y, 0, 1e-4f) << "no roll: world up stays up";
    }
    StorModeManager* manager = nullptr;
    DirectionArrow* arrow = nullptr;
};

TEST_F(ArrowFixture, FollowsTheLevelsListWhateverIsCollected) {
    EXPECT_EQ(arrow->totalObjects, 3);
    EXPECT_EQ(arrow->target.Get(), Object(0)) << "the level's own record, entry 0";
    world.Frame(kFrame);
    ExpectLooksAt(Object(0)->transform().Position());

    // Destroy takes effect at the end of a frame and none runs below, so this object can still be
    // compared as a target.
    world.Destroy(Object(2)); // the last one is found first
    arrow->nextObject();
    EXPECT_EQ(arrow->target.Get(), Object(1));
    arrow->nextObject();
    EXPECT_EQ(arrow->target.Get(), Object(2));
    arrow->nextObject();
    arrow->nextObject(); // more collects than objects
    // The number counts all four calls, while the target stays at entry 2, the last of three.
    EXPECT_EQ(arrow->currentObjectNumber, 4);
    EXPECT_EQ(arrow->target.Get(), Object(2)) << "past the end it stays on the last";
}

TEST_F(ArrowFixture, LooksAtItsTargetEveryFrameAndKeepsItsLastOrientationOnceItIsGone) {
    GameObject* t = Object(0);
    // Spots in front and above, behind and below, straight back and to the side: the arrow has to
    // turn afresh each frame and not just once when it gets a target.
    const Vector3 spots[] = {{3, 4, 5}, {-2, -1, -6}, {0, 0, -3}, {5, 0, 0}};
    for (Vector3 p : spots) {
        t->transform().SetPosition(p);
        world.Frame(kFrame);
        ExpectLooksAt(p);
    }
    const Engine::Quaternion last = arrow->transform().Rotation();
    world.Destroy(t);
    // Enough frames for the removal to finish and for the arrow to update several times with no
    // target.
    world.Frames(5, kFrame);
    const Engine::Quaternion now = arrow->transform().Rotation();
    EXPECT_FLOAT_EQ(now.x, last.x);
    EXPECT_FLOAT_EQ(now.y, last.y);
    EXPECT_FLOAT_EQ(now.w, last.w);
}

TEST_F(DirectionArrowTest, BuiltBeforeTheLevelControllerItStillPointsIntoTheLevel) {
    game->SelectedLevel = 2;
    Engine::ScopedLogCapture log;
    DirectionArrow* arrow = nullptr;
    StorModeManager* manager = nullptr;
    {
        Engine::World::Batch batch(world);
        // Created ahead of the controller, so the arrow may start while no level record can be
        // found. It has to have its target by the first frame, without reporting a missing record
        // on the way.
        arrow = world.CreateGameObject("Arrow")->AddComponent<DirectionArrow>();
        manager = MakeManager(2);
    }
    world.Frame(kFrame);
    EXPECT_EQ(arrow->totalObjects, 3);
    EXPECT_EQ(arrow->target.Get(), manager->MyLevelSetting[1].Objects[0].Get());
    EXPECT_FALSE(log->Contains("no level record"));
}

TEST_F(DirectionArrowTest, WithoutALevelControllerItSaysSoAndPointsNowhere) {
    Engine::ScopedLogCapture log;
    auto* arrow = world.CreateGameObject("Arrow")->AddComponent<DirectionArrow>();
    // Two frames but one log line: the missing record is reported once, not on every frame.
    world.Frames(2, kFrame);
    EXPECT_FALSE(arrow->target);
    EXPECT_EQ(log->Count("DirectionArrow: no level record"), 1u);
    arrow->nextObject(); // a collect with nothing to point at changes nothing else
    EXPECT_FALSE(arrow->target);
}

TEST_F(DirectionArrowTest, ASecondArrowClearsTheRegistration) {
    MakeManager(1);
    auto* first = world.CreateGameObject("Arrow")->AddComponent<DirectionArrow>();
    EXPECT_EQ(DirectionArrow::Instance.Get(), first);
    // Unlike the panel and the controller, where the first one stays registered, a second arrow
    // leaves none registered.
    world.CreateGameObject("Arrow 2")->AddComponent<DirectionArrow>();
    EXPECT_FALSE(DirectionArrow::Instance);
}

using StorModeManagerTest = StoryLevelTest;

TEST_F(StorModeManagerTest, LevelFourPlaysTheFourthRecordAndStartsItInOrder) {
    game->SelectedLevel = 4;
    StorModeManager* m = MakeManager(5);
    // Refers to the record inside the manager, so the cut scene assigned further down is seen
    // through it too. The list must not grow while this reference is in use.
    const LevelSetting& four = m->MyLevelSetting[3];
    EXPECT_EQ(m->lvlnumber, 3);
    EXPECT_EQ(m->CurrentLevel(), &four);
    EXPECT_TRUE(four.EnvironemtnObjects[0]->ActiveSelf()) << "its scenery is on when the scene starts";
    EXPECT_FALSE(m->MyLevelSetting[2].EnvironemtnObjects[0]->ActiveSelf());

    {
        Engine::World::Batch batch(world);
        m->Player = world.CreateGameObject("Player");
        m->teacher = world.CreateGameObject("teacher");
        m->objectivePanel = world.CreateGameObject("objectivePanel");
        m->MyLevelSetting[3].cutscene = world.CreateGameObject("cutscene");
        // The player and teacher start off while the cut scene and panel start on, so each check
        // after the call sees a state that had to change.
        m->Player->SetActive(false);
        m->teacher->SetActive(false);
    }
    m->StartLevelSettings();
    EXPECT_TRUE(m->Player->ActiveSelf());
    EXPECT_TRUE(m->teacher->ActiveSelf());
    EXPECT_FALSE(four.cutscene->ActiveSelf());
    EXPECT_FALSE(m->objectivePanel->ActiveSelf());
    for (const auto& o : four.Objects)
        EXPECT_TRUE(o->ActiveSelf()) << o->name;
    EXPECT_FALSE(m->MyLevelSetting[4].Objects[0]->ActiveSelf()) << "only this level's objects";
}

TEST_F(StorModeManagerTest, AMissingRecordOrCutSceneIsSkipped) {
    game->SelectedLevel = 7;
    // Covers both the building of the controller and StartLevelSettings; the two together may
    // report the missing record only once.
    Engine::ScopedLogCapture log;
    StorModeManager* m = MakeManager(2);
    m->Player = world.CreateGameObject("Player");
    m->Player->SetActive(false);
    m->StartLevelSettings();
    EXPECT_TRUE(m->Player->ActiveSelf()) << "the player still comes on";
    EXPECT_EQ(log->Count("no level record for level 7"), 1u);
}

TEST_F(StorModeManagerTest, TheSwitchButtonCompletesTheLevelThreeSecondsLater) {
    StorModeManager* m = MakeManager(1);
    auto* flow = world.CreateGameObject("UiManager")->AddComponent<UiManager>();
    int completed = 0;
    flow->OnLevelCompleted.AddListener([&] { ++completed; });
    GameObject* wall = world.CreateGameObject("switchbtn");
    m->switchbtn = wall->AddComponent<Engine::Animator>();
    m->kitchenDoor = world.CreateGameObject("kitchenDoor")->AddComponent<Engine::Animator>();
    // Both animators start disabled, so enabling them is visible as the work of SwitchButton.
    m->switchbtn->SetEnabled(false);
    m->kitchenDoor->SetEnabled(false);
    world.Frame(kFrame);

    m->SwitchButton();
    EXPECT_TRUE(m->switchbtn->Enabled());
    EXPECT_TRUE(m->kitchenDoor->Enabled());
    // 2.9 s and then 3.1 s in total bracket the delay of three seconds, with room for the frame on
    // which it ends.
    Play(2.9);
    EXPECT_EQ(completed, 0);
    Play(0.2);
    EXPECT_EQ(completed, 1);
}

TEST_F(StorModeManagerTest, TheFirstLiveControllerKeepsTheRegistration) {
    StorModeManager* first = MakeManager(1);
    StorModeManager* second = MakeManager(1);
    EXPECT_EQ(StorModeManager::instance.Get(), first);
    // Being in a different scene from the first is the visible sign that the second controller was
    // set aside to survive a load.
    EXPECT_NE(second->gameObject()->scene(), first->gameObject()->scene())
        << "the second is kept across loads";
}

} // namespace
