/*
 * Tests the way from a chosen mode and level to the loading scene and the mode's own root object.
 * The fixture puts a GameManager and the audio catalogue into a fresh world and makes an in-memory
 * store the current one. GameManager's mode picks the progress key, the selection panel opens its
 * buttons from that progress, and a press records the level in GameManager and loads "Loading".
 * The scripts act when shown or on a frame, so the tests set store and mode first, then activate
 * objects and step the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "state/GameManager.h"
#include "state/GameModes.h"
#include "state/LevelSelectionHandler.h"
#include "state/LoadingScriptHandler.h"
#include "state/ModeSwitchManager.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

using namespace Engine;

namespace {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        GameObject* state = world.CreateGameObject("GameManager");
        gm = state->AddComponent<MainGame::GameManager>();
        catalogue = state->AddComponent<AudioClipsSource>();
    }
    // Members are destroyed after TearDown, so this makes the process's own store current again
    // before the fixture's store goes away.
    void TearDown() override { TestSupport::ResetProcess(); }

    // A panel with ten level buttons and nine locks, shown once.
    LevelSelectionHandler* MakePanel(int locks = 9) {
        GameObject* panel = world.CreateGameObject("LevelSelection");
        // Kept inactive while it is built, so the handler does not act until a test has set the
        // progress and shows the panel.
        panel->SetActive(false);
        auto* h = panel->AddComponent<LevelSelectionHandler>();
        for (int level = 1; level <= 10; ++level) {
            GameObject* b = world.CreateGameObject("Level" + std::to_string(level), &panel->transform());
            // Only level 1 starts out open. Any further open button in a test is therefore the
            // handler's work.
            b->AddComponent<Button>()->interactable = level == 1;
            h->LevelObjs.emplace_back(b);
            // Level 1 has no lock, so LockObjs[i] belongs to level i + 2. With `locks` at 3, only
            // levels 2 to 4 get one.
            if (level > 1 && level - 1 <= locks)
                h->LockObjs.emplace_back(
                    world.CreateGameObject("Lock" + std::to_string(level), &b->transform()));
        }
        return h;
    }
    static int OpenLevels(LevelSelectionHandler* h) {
        int n = 0;
        for (auto& b : h->LevelObjs)
            n += b->GetComponent<Button>()->interactable ? 1 : 0;
        return n;
    }

    Store store;
    World world;
    MainGame::GameManager* gm = nullptr;
    AudioClipsSource* catalogue = nullptr;
};

TEST_F(SceneFlowTest, LoadingTextFollowsTheSinglePrecisionGeneralFormat) {
    struct Case {
        float progress;
        const char* text;
        float fill;
    };
    // A progress of 0.9 already counts as full: the fill is progress / 0.9, held between 0 and 1.
    // So 0.45 gives 0.5 and "50%", 1.0 stays at 1, and -0.2 becomes 0. The text keeps seven
    // significant digits, as in 33.33334.
    const Case cases[] = {{0.0f, "0%", 0.0f},   {0.3f, "33.33334%", 0.3333333f},
                          {0.45f, "50%", 0.5f}, {0.6f, "66.66667%", 0.6666667f},
                          {0.9f, "100%", 1.0f}, {1.0f, "100%", 1.0f},
                          {-0.2f, "0%", 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingScriptHandler::FormatProgress(c.progress), c.text) << c.progress;
        EXPECT_NEAR(LoadingScriptHandler::BarFill(c.progress), c.fill, 1e-6) << c.progress;
    }
}

TEST_F(SceneFlowTest, DuplicateGameStateRemovesItselfAndTheFirstKeepsItsValues) {
    // No frame has run yet, so the first component claimed Instance as it was added.
    EXPECT_EQ(MainGame::GameManager::Instance.Get(), gm);
    gm->GameMode = 3;
    gm->SelectedLevel = 7;
    GameObject* copy = world.CreateGameObject("GameManager");
    copy->AddComponent<MainGame::GameManager>();
    // The copy is destroyed during the next frame, which leaves the plain pointer dangling. The
    // Ref reads empty instead and can be checked.
    Ref<GameObject> copyRef(copy);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(MainGame::GameManager::Instance.Get(), gm);
    EXPECT_EQ(gm->GameMode, 3);
    EXPECT_EQ(gm->SelectedLevel, 7);
    // Living in the persistent scene is what carries the mode and level across a scene load.
    EXPECT_EQ(gm->gameObject()->scene(), &world.PersistentScene());
}

TEST_F(SceneFlowTest, LocksFollowTheChosenModesKeyEachTimeThePanelShows) {
    store.SetInt("UnlockLevel_1", 4);
    store.SetInt("UnlockLevel_3", 2);
    LevelSelectionHandler* h = MakePanel();
    h->gameObject()->SetActive(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(h->LvlUnlocked, 4);
    EXPECT_EQ(OpenLevels(h), 4);
    EXPECT_FALSE(h->LockObjs[2]->ActiveSelf()); // level 4
    EXPECT_TRUE(h->LockObjs[3]->ActiveSelf());  // level 5

    h->gameObject()->SetActive(false);
    gm->GameMode = 3;
    // No frame runs after this showing, so the refresh comes with the activation itself. It also
    // has to lock again: the open levels drop from 4 to 2.
    h->gameObject()->SetActive(true);
    EXPECT_EQ(OpenLevels(h), 2);
    EXPECT_TRUE(h->LockObjs[2]->ActiveSelf());

    h->gameObject()->SetActive(false);
    gm->GameMode = 9; // a content fault: nothing beyond level 1
    h->gameObject()->SetActive(true);
    EXPECT_EQ(h->LvlUnlocked, 0);
    EXPECT_EQ(OpenLevels(h), 1);
}

TEST_F(SceneFlowTest, TooFewLocksForTheProgressIsLoggedNotACrash) {
    store.SetInt("UnlockLevel_1", 10);
    LevelSelectionHandler* h = MakePanel(3);
    ScopedLogCapture cap;
    h->gameObject()->SetActive(true);
    world.Frame(1.0 / 60);
    // Six locks are missing, for levels 5 to 10, yet there is one log line: the work stops at the
    // first gap.
    EXPECT_EQ(cap->Count("LevelSelectionHandler"), 1u);
    EXPECT_EQ(OpenLevels(h), 4); // levels 2..4 had their locks
}

TEST_F(SceneFlowTest, WithoutTheCatalogueTheStartStopsBeforeTheLocks) {
    store.SetInt("UnlockLevel_1", 5);
    world.DestroyImmediate(catalogue);
    LevelSelectionHandler* h = MakePanel();
    ScopedLogCapture cap;
    h->gameObject()->SetActive(true);
    world.Frame(1.0 / 60);
    EXPECT_TRUE(cap->Contains("AudioClipsSource"));
    // The store says 5, but the only open button is level 1, as MakePanel left it.
    EXPECT_EQ(OpenLevels(h), 1);
}

TEST_F(SceneFlowTest, LevelButtonSetsTheLevelAndLoadsTheLoadingScene) {
    world.RegisterScene("Loading", [](World& w) { w.CreateGameObject("LoadingRoot"); });
    LevelSelectionHandler* h = MakePanel();
    h->gameObject()->SetActive(true);
    world.Frame(1.0 / 60);
    h->LevelButtonPressed(4);
    EXPECT_EQ(gm->SelectedLevel, 4);
    // The level is set at once, while the scene change needs a frame to take effect.
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.ActiveSceneName(), "Loading");
    EXPECT_EQ(MainGame::GameManager::Instance.Get(), gm);
}

TEST_F(SceneFlowTest, PlayStartsTheHeldLevelOnlyWhereTheShownModeHasEarnedIt) {
    struct Case {
        int mode, held;
        int stored; // the mode's progress; -1: absent
        int started;
    };
    // A held level from 1 to the highest open one is started as it is; any other gives way to the
    // highest open one. That is the stored progress, at least 1 and at most 10: held 5 with
    // progress 3 starts 3, and held 0 with progress 4 starts 4.
    const Case cases[] = {
        {2, 5, -1, 1},   // held from another mode, nothing earned here: level 1
        {2, 5, 3, 3},    // earned up to 3: the highest open level
        {1, 4, 6, 4},    // open: started as held
        {1, 10, 11, 10}, // every level done: the record says 11, the last level is started
        {3, 0, 4, 4},    // a held level below 1 is no level
        {3, -7, -1, 1},
    };
    world.RegisterScene("Loading", [](World& w) { w.CreateGameObject("LoadingRoot"); });
    LevelSelectionHandler* h = MakePanel();
    h->gameObject()->SetActive(true);
    world.Frame(1.0 / 60);
    // The panel is not shown again between cases, so the click has to go by the mode and progress
    // of that moment, not by what the panel read when it appeared.
    for (const Case& c : cases) {
        // Clears the previous case's progress, so that a stored value of -1 really means an absent
        // key.
        store.DeleteAll();
        if (c.stored >= 0) store.SetInt(MainGame::ProgressKey(c.mode), c.stored);
        gm->GameMode = c.mode;
        gm->SelectedLevel = c.held;
        h->NextButtonClick();
        EXPECT_EQ(gm->SelectedLevel, c.started) << "mode " << c.mode << " held " << c.held;
    }
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.ActiveSceneName(), "Loading");
}

TEST_F(SceneFlowTest, ModeSwitchWakesOnlyTheChosenRoot) {
    for (int mode : {1, 2, 3, 0, 4}) {
        World w;
        GameObject* state = w.CreateGameObject("GameManager");
        auto* g = state->AddComponent<MainGame::GameManager>();
        // In the first round Instance still holds the fixture's GameManager, so this world's own
        // one is put in by hand.
        MainGame::GameManager::Instance = g;
        g->GameMode = mode;
        auto* sw = w.CreateGameObject("ModeSwitchManager")->AddComponent<ModeSwitchManager>();
        for (const char* name : {"MathQuiz", "ShapeRunner", "StoryHouse"}) {
            GameObject* root = w.CreateGameObject(name);
            root->SetActive(false);
            sw->gameModes.emplace_back(root);
        }
        ScopedLogCapture cap;
        w.Frame(1.0 / 60);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sw->gameModes[static_cast<size_t>(i)]->ActiveSelf(), i == mode - 1) << "mode " << mode;
        // Modes 0 and 4 match no index, since the roots stand at mode - 1. All three then stay
        // asleep, and the log line must appear for these two modes alone.
        EXPECT_EQ(cap->Contains("no mode root for game mode"), mode < 1 || mode > 3) << "mode " << mode;
    }
}

} // namespace
