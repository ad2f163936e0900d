// The opening of the math and shape levels in the real gameplay scene: the teacher's walk meets the
// door volume (cameras) before the desk volume (idle, dialogue), the same frames give the same walk, a
// tap hurries it, and the OK hides the school. Also the walker on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "content/GameContent.h"
#include "content/LevelFlowValues.h"
#include "content/SchoolCutScene.h"
#include "content/Sounds.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "story/CutSceneWalker.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

namespace {

namespace V = Content::SchoolCutSceneValues;

class SchoolCutSceneTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override { Fresh(); }
    void TearDown() override { TestSupport::ResetProcess(); }

    // A world of its own, as a new run of the game starts with: the frame clock from zero.
    void Fresh() {
        TestSupport::ResetProcess();
        world_ = std::make_unique<Engine::World>();
        TestSupport::ResetProcess(world_.get());
        TestSupport::UseMemoryStore(store);
        Content::RegisterScenes(*world_);
        Engine::GameObject* state = world_->CreateGameObject("GameManager");
        gm = state->AddComponent<MainGame::GameManager>();
        Content::FillCatalogue(*state->AddComponent<AudioClipsSource>());
    }

    UiManager& EnterLevel(int mode) {
        gm->GameMode = mode;
        gm->SelectedLevel = 1;
        world_->LoadScene("Gameplay");
        world_->Frame(0);
        world_->Frame(kDt);
        return *UiManager::Instance;
    }
    Engine::GameObject* Find(const std::string& name) { return world_->Find(name, true); }
    bool Shown(const std::string& name) {
        Engine::GameObject* go = Find(name);
        return go && go->ActiveInHierarchy();
    }
    Engine::Camera* Cam(const char* name) {
        Engine::GameObject* go = Find(name);
        return go ? go->GetComponent<Engine::Camera>() : nullptr;
    }

    // What one run of the opening shows, frame by frame, until the dialogue is up (or 10 s have gone).
    struct Run {
        int switchedAt = -1; // the first frame that shows through Cam2
        int openedAt = -1;   // the first frame with the dialogue up
        Engine::Vector3 teacherAtSwitch;
        std::vector<Engine::Vector3> teacher; // where she stood after each frame
    };
    Run Watch() {
        Run run;
        Engine::GameObject* teacher = Find("CutSceneTeacher");
        for (int frame = 1; frame <= 600 && run.openedAt < 0; ++frame) {
            world_->Frame(kDt);
            run.teacher.push_back(teacher->transform().Position());
            if (run.switchedAt < 0 && Cam("Cam2")->Enabled()) {
                run.switchedAt = frame;
                run.teacherAtSwitch = run.teacher.back();
                EXPECT_FALSE(Cam("Cam1")->Enabled()) << "one camera at a time";
            }
            if (Shown("ObjectiveDialogue")) run.openedAt = frame;
        }
        return run;
    }

    Engine::Store store;
    std::unique_ptr<Engine::World> world_;
    MainGame::GameManager* gm = nullptr;
};

TEST_F(SchoolCutSceneTest, TheDoorSwitchesTheCamerasThenTheDeskStopsTheTeacherAndOpensTheDialogue) {
    struct Case {
        int mode;
        const char* objective;
        const char* game;
    };
    for (const Case& c : {Case{1, Content::LevelFlowValues::MathObjective, "MathGame"},
                          Case{2, Content::LevelFlowValues::ShapeObjective, "ShapeGame"}}) {
        SCOPED_TRACE(c.game);
        UiManager& ui = EnterLevel(c.mode);
        ASSERT_TRUE(Shown("firstCutScene"));
        ASSERT_TRUE(Shown("schoolEnv"));
        EXPECT_FALSE(Shown("ObjectiveDialogue"));
        EXPECT_EQ(Engine::Camera::MainOf(*world_), Cam("Cam1")) << "the yard camera first";
        auto* anims = Find("CutSceneTeacher")->GetComponent<Engine::Animator>();
        EXPECT_TRUE(anims->IsInState("Walk"));

        Run run = Watch();
        ASSERT_GT(run.switchedAt, 0) << "the door volume never switched the cameras";
        ASSERT_GT(run.openedAt, run.switchedAt) << "the door comes before the desk";
        const Engine::Vector3 school = Find("schoolEnv")->transform().Position();
        // At the door: the doorway volume spans 1 m across the front wall, she is 0.35 m round.
        EXPECT_NEAR(run.teacherAtSwitch.z - school.z, -0.5f - 0.35f, 0.1f);
        // A few seconds, and not at once: the whole walk, less the last steps before her stop.
        const double opened = run.openedAt * kDt;
        EXPECT_GT(opened, V::WalkSeconds - 0.3) << opened;
        EXPECT_LE(opened, V::WalkSeconds + 0.1) << opened;
        EXPECT_EQ(Engine::Camera::MainOf(*world_), Cam("Cam2"));

        world_->Frame(kDt);
        EXPECT_TRUE(anims->IsInState("Idle")) << anims->CurrentStateName();
        EXPECT_EQ(ui.KidDialogueText->text, std::string(c.objective).substr(0, 1)) << "the typing has begun";
        // She comes to rest at the desk and turns to the class.
        world_->Frames(60, kDt);
        const Engine::Vector3 rest = Find("CutSceneTeacher")->transform().Position();
        EXPECT_NEAR(rest.z - school.z, V::WalkTo, 1e-4f);
        EXPECT_NEAR(Find("CutSceneTeacher")->transform().Forward().z, -1, 1e-3f);

        std::string error;
        ASSERT_TRUE(TestSupport::PressReachable(*world_, "OkButton", kDt, error)) << error;
        EXPECT_FALSE(Shown("ObjectiveDialogue"));
        EXPECT_FALSE(Shown("firstCutScene"));
        EXPECT_FALSE(Shown("schoolEnv"));
        EXPECT_TRUE(Shown(c.game));
        Engine::Camera* main = Engine::Camera::MainOf(*world_);
        EXPECT_TRUE(main != Cam("Cam1") && main != Cam("Cam2")) << "the school's cameras are gone with it";
    }
}

TEST_F(SchoolCutSceneTest, TheSameFramesGiveTheSameWalk) {
    EnterLevel(2);
    const Run first = Watch();
    Fresh();
    EnterLevel(2);
    const Run second = Watch();
    ASSERT_GT(first.openedAt, 0);
    EXPECT_EQ(first.switchedAt, second.switchedAt);
    EXPECT_EQ(first.openedAt, second.openedAt);
    ASSERT_EQ(first.teacher.size(), second.teacher.size());
    for (size_t i = 0; i < first.teacher.size(); ++i)
        ASSERT_EQ(first.teacher[i], second.teacher[i]) << "frame " << i + 1;
}

TEST_F(SchoolCutSceneTest, ATapHurriesTheTeacherThroughBothVolumesButATapOnPauseDoesNot) {
    EnterLevel(1);
    // On the pause button: the pause screen is that tap's, and the walk keeps its pace.
    auto& input = Engine::Input::System(*world_);
    input.QueueTap(Engine::UiEventSystem::ScreenCenter(Find("OnPauseButtonPressed")));
    world_->Frames(2, kDt); // down, then up
    ASSERT_TRUE(Shown("PauseScreen"));
    auto* walker = Find("CutSceneTeacher")->GetComponent<CutSceneWalker>();
    EXPECT_FALSE(walker->Hurried());
    std::string error;
    ASSERT_TRUE(TestSupport::PressReachable(*world_, "OnResumeButtonClick", kDt, error)) << error;

    // Anywhere else in the yard: on to the desk, still through the door first.
    input.QueueTap({900, 300});
    Run run = Watch();
    EXPECT_TRUE(walker->Hurried());
    ASSERT_GT(run.switchedAt, 0);
    ASSERT_GT(run.openedAt, run.switchedAt);
    const double walkedAtPace = 4 * kDt * V::WalkSpeed; // the frames before the tap
    const double hurried = (V::WalkTo - V::WalkFrom - walkedAtPace) / V::HurrySpeed;
    EXPECT_LE(run.openedAt * kDt, hurried + 0.1) << "not " << V::WalkSeconds << " s";
}

TEST_F(SchoolCutSceneTest, TheStoryModeOpensWithoutTheSchool) {
    EnterLevel(3);
    for (const char* name : {"firstCutScene", "schoolEnv"}) {
        Engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_FALSE(go->ActiveSelf()) << name;
        EXPECT_EQ(go->transform().ChildCount(), 0) << name << " is not even built";
    }
    world_->Frames(static_cast<int>(2 * V::WalkSeconds / kDt), kDt);
    EXPECT_FALSE(Shown("ObjectiveDialogue"));
    EXPECT_EQ(UiManager::Instance->KidDialogueText->text, "");
}

// ---------------------------------------------------------------------------------------------
// The walker on its own, moved by its transform (no body)

class CutSceneWalkerTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::ResetProcess(&world); }
    void TearDown() override { TestSupport::ResetProcess(); }

    CutSceneWalker* Walker(std::vector<Engine::Vector3> path, float speed, float endYaw) {
        Engine::World::Batch batch(world);
        auto* w = world.CreateGameObject("Walker")->AddComponent<CutSceneWalker>();
        w->path = std::move(path);
        w->speed = speed;
        w->endYaw = endYaw;
        return w;
    }
    // Runs whole fixed steps of 0.02 s (frames of exactly one step each).
    void Steps(int n) { world.Frames(n, 0.02); }

    Engine::World world;
};

TEST_F(CutSceneWalkerTest, ItKeepsItsPaceRoundCornersAndStopsExactlyAtTheEnd) {
    // 3 m along +x, then 4 m along +z, at 5 m/s: 0.1 m a step.
    CutSceneWalker* w = Walker({{3, 0, 0}, {3, 0, 4}}, 5, 0);
    world.Frame(0); // Start
    Steps(10);
    EXPECT_NEAR(w->transform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(w->transform().Forward().x, 1, 1e-4f) << "facing the leg it walks";
    Steps(35); // 4.5 m in: 1.5 m up the second leg
    EXPECT_NEAR(w->transform().Position().x, 3, 1e-4f);
    EXPECT_NEAR(w->transform().Position().z, 1.5f, 1e-4f);
    EXPECT_FALSE(w->Arrived());
    Steps(100);
    EXPECT_TRUE(w->Arrived());
    EXPECT_EQ(w->transform().Position(), (Engine::Vector3{3, 0, 4}));
}

TEST_F(CutSceneWalkerTest, AtTheEndItTurnsTheShortWayAtItsTurnSpeed) {
    struct Case {
        float endYaw;
        float afterQuarterSecond; // degrees of heading, from +z (0) at 360 °/s
    };
    for (const Case& c : {Case{180, 90}, Case{-90, -90}, Case{270, -90}, Case{45, 45}, Case{-30, -30}}) {
        SCOPED_TRACE(c.endYaw);
        TestSupport::ResetProcess(&world);
        CutSceneWalker* w = Walker({{0, 0, 0.1f}}, 5, c.endYaw);
        world.Frame(0);
        Steps(13); // one step to arrive, then 0.24 s of turning
        const Engine::Vector3 f = w->transform().Forward();
        const float heading = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
        EXPECT_NEAR(heading, c.afterQuarterSecond, 7.3f); // within a step of 7.2°
        Steps(50);
        const Engine::Vector3 g = w->transform().Forward();
        const float final = std::atan2(g.x, g.z) * 180.0f / 3.14159265f;
        EXPECT_NEAR(std::remainder(final - c.endYaw, 360.0f), 0, 1e-2f);
    }
}

TEST_F(CutSceneWalkerTest, ABadPaceOrNoPathLeavesItStandingWithoutFault) {
    for (float speed : {0.0f, -2.0f, std::nanf("")}) {
        SCOPED_TRACE(speed);
        TestSupport::ResetProcess(&world);
        CutSceneWalker* w = Walker({{0, 0, 5}}, speed, 0);
        world.Frame(0);
        Steps(50);
        EXPECT_EQ(w->transform().Position(), (Engine::Vector3{0, 0, 0}));
        EXPECT_FALSE(w->Arrived());
    }
    TestSupport::ResetProcess(&world);
    CutSceneWalker* w = Walker({}, 5, 90);
    world.Frame(0);
    Steps(50);
    EXPECT_TRUE(w->Arrived());
    EXPECT_EQ(w->transform().Position(), (Engine::Vector3{0, 0, 0}));
    EXPECT_NEAR(w->transform().Forward().x, 1, 1e-3f) << "it still turns to its end facing";
}

} // namespace
