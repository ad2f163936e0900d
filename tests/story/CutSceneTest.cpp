// The cut-scene helpers: the opening cut scene's volumes ("room" before "class") and the chaser's
// cut scene hiding the playing chaser.
#include <gtest/gtest.h>

#include "audio/AudioClipsSource.h"
#include "content/HouseProps.h"
#include "content/Sounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "state/UiManager.h"
#include "story/CutScenePosition.h"
#include "story/FirsCutSceneManager.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

namespace {

class CutSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // Declared before the world, so it is destroyed after it; TearDown runs while both still
    // exist.
    Engine::Store store;
    Engine::World world;
};

TEST_F(CutSceneTest, TheOpeningVolumesSwitchTheCameraOrOpenTheDialogueRoomFirst) {
    struct Case {
        const char* tag;
        bool switchesCamera;
        bool opensDialogue;
    };
    // "classroom" holds both words and must switch the camera, so the test for "room" has to win
    // over the one for "class". The capitalised rows show that the match is case-sensitive, and a
    // tag matching neither word leaves everything as it was.
    const Case cases[] = {
        {"room", true, false},   {"livingroom", true, false}, {"classroom", true, false},
        {"class", false, true},  {"classDoor", false, true},  {"Room", false, false},
        {"Class", false, false}, {"Untagged", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TestSupport::ResetProcess(&world);
        auto* flow = world.CreateGameObject("UiManager")->AddComponent<UiManager>();
        flow->ObjectiveDialogue = world.CreateGameObject("ObjectiveDialogue");
        flow->ObjectiveDialogue->SetActive(false);
        auto* walker = world.CreateGameObject("Walker")->AddComponent<FirsCutSceneManager>();
        walker->Cam1 = world.CreateGameObject("Cam1")->AddComponent<Engine::Camera>();
        walker->Cam2 = world.CreateGameObject("Cam2")->AddComponent<Engine::Camera>();
        // Only Cam1 is on at the start, so a swap shows on both cameras and a row that does not
        // switch must leave Cam1 on.
        walker->Cam2->SetEnabled(false);
        Engine::GameObject* figure = Content::BuildFigure(world, "Teacher", nullptr);
        walker->teacherAnims = figure->GetComponent<Engine::Animator>();
        Engine::GameObject* volume = world.CreateGameObject("Volume");
        volume->tag = c.tag;
        auto* collider = volume->AddComponent<Engine::BoxCollider>();
        collider->isTrigger = true;

        // The handler is called directly, so no physics step or frame is needed and the results
        // can be read at once.
        walker->OnTriggerEnter(collider);
        EXPECT_EQ(walker->Cam2->Enabled(), c.switchesCamera);
        EXPECT_EQ(walker->Cam1->Enabled(), !c.switchesCamera);
        EXPECT_EQ(flow->ObjectiveDialogue->ActiveSelf(), c.opensDialogue);
        EXPECT_EQ(walker->teacherAnims->IsTriggerSet("idle"), c.opensDialogue);
    }
}

TEST_F(CutSceneTest, TheChasersCutSceneSoundsItsStingAndHidesThePlayingChaser) {
    Engine::GameObject* state = world.CreateGameObject("GameManager");
    Content::FillCatalogue(*state->AddComponent<AudioClipsSource>());
    Engine::GameObject* teacher = world.CreateGameObject("Teacher");
    Engine::GameObject* cut = world.CreateGameObject("Cut scene");
    // Switched off before the component is added, so that its work happens at the SetActive(true)
    // below, once Orignalteacher is set and the sound record is empty.
    cut->SetActive(false);
    cut->AddComponent<CutScenePosition>()->Orignalteacher = teacher;
    // Take empties the record of played sounds, so the list read later holds only what showing the
    // cut scene played.
    Engine::AudioSystem::Of(world).Headless()->Take();

    cut->SetActive(true);
    EXPECT_FALSE(teacher->ActiveSelf());
    std::vector<std::string> played;
    for (const Engine::PlayEvent& e : Engine::AudioSystem::Of(world).Headless()->Take())
        played.push_back(e.clip + ":" + Engine::SoundKindName(e.kind));
    // The whole list is compared, so a second sound or another kind of sound fails as well as a
    // missing one.
    EXPECT_EQ(played, std::vector<std::string>{"gameOver:effect"});

    teacher->SetActive(true); // the level goes on: showing the cut scene again changes nothing
    cut->SetActive(false);
    cut->SetActive(true);
    EXPECT_TRUE(teacher->ActiveSelf());
}

// No AudioClipsSource is added here. The sting then has nowhere to come from, and the test
// requires that this costs only a log line: the chaser must be hidden whether or not the sound can
// be played.
TEST_F(CutSceneTest, WithoutTheClipCatalogueTheChaserIsStillHidden) {
    Engine::ScopedLogCapture log;
    Engine::GameObject* teacher = world.CreateGameObject("Teacher");
    Engine::GameObject* cut = world.CreateGameObject("Cut scene");
    cut->SetActive(false);
    cut->AddComponent<CutScenePosition>()->Orignalteacher = teacher;
    cut->SetActive(true);
    EXPECT_FALSE(teacher->ActiveSelf());
    EXPECT_TRUE(log->Contains("no clip catalogue; 'gameOver' is not played"));
}

} // namespace
