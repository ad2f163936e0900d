// The menu's staged reveal and hide of its two button groups, on an exact clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "state/MainMenuHandler.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

using namespace Engine;

namespace {

// A controller with the two groups, each a button with three items.
class MenuStagesTest : public ::testing::Test {
protected:
    // The stages move in steps of 0.05 s, five of these frames, so every expected time falls on a
    // frame.
    static constexpr double kDt = 0.01;

    // The groups are handed to the menu before the first frame, so they are in place when its
    // start runs.
    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        GameObject* root = world.CreateGameObject("Menu");
        menu = root->AddComponent<MainMenuHandler>();
        menu->SettingButton = MakeGroup("SettingButton", 3);
        menu->Socialmediabutton = MakeGroup("Socialmediabutton", 3);
        world.Frame(kDt); // the menu's start, which sets the time scale back to 1
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // The button sits on the group object itself and the items are its children, created in index
    // order, so child index and item number agree. Items begin hidden unless asked otherwise.
    GameObject* MakeGroup(const std::string& name, int items, bool shown = false) {
        GameObject* group = world.CreateGameObject(name);
        group->AddComponent<Button>();
        for (int i = 0; i < items; ++i)
            world.CreateGameObject(name + "Item" + std::to_string(i), &group->transform())->SetActive(shown);
        return group;
    }

    // Starts a stage with `start`, then runs frames until `seconds` of game time have passed, noting
    // when each item of `group` changed and when the group's button came back on.
    struct Timeline {
        std::vector<double> changedAt; // per item, in child order; -1 when it never changed
        std::vector<int> order;        // items in the order they changed
        double buttonOnAt = -1;
        bool offAtStart = false;
    };
    // Samples the group once right after `start` and once after each frame, comparing every item
    // with its state from before. The number of items is read once, so a group being watched must
    // not lose children.
    Timeline Watch(GameObject* group, double seconds, const std::function<void()>& start) {
        Timeline t;
        const int n = group->transform().ChildCount();
        t.changedAt.assign(n, -1);
        std::vector<bool> was(n);
        // Taken before `start` runs, since a sequence without a first wait changes an item inside
        // that very call.
        for (int i = 0; i < n; ++i)
            was[i] = group->transform().GetChild(i)->gameObject()->ActiveSelf();
        Button* b = group->GetComponent<Button>();
        const double begin = world.time().time;
        start();
        t.offAtStart = !b->Enabled();
        auto note = [&] {
            // Rounded to the millisecond, which removes the error that builds up from adding 0.01
            // again and again.
            double at = std::round((world.time().time - begin) * 1000) / 1000;
            for (int i = 0; i < n; ++i) {
                bool now = group->transform().GetChild(i)->gameObject()->ActiveSelf();
                // Only an item's first change is timed; a later flip back is not recorded.
                if (now != was[i] && t.changedAt[i] < 0) {
                    t.changedAt[i] = at;
                    t.order.push_back(i);
                }
                was[i] = now;
            }
            // If the button was never switched off, this gives 0 at the first sample, which is why
            // offAtStart is kept apart.
            if (t.buttonOnAt < 0 && b->Enabled()) t.buttonOnAt = at;
        };
        // Catches what happened inside `start` itself, at time 0.
        note();
        // The small margin absorbs rounding: 0.5 s is 50 frames, and a sum that lands a hair below
        // 0.5 would otherwise run one more.
        while (world.time().time - begin < seconds - 1e-9) {
            world.Frame(kDt);
            note();
        }
        return t;
    }
    void ShowItems(GameObject* group, bool shown) {
        for (Transform* child : group->transform().Children())
            child->gameObject()->SetActive(shown);
    }

    // Members are destroyed in reverse order, so the world goes before the store it was set up
    // with.
    Store store;
    World world;
    MainMenuHandler* menu = nullptr;
};

TEST_F(MenuStagesTest, EachSequenceStagesItsGroupInItsOrderAtItsTimes) {
    struct Case {
        const char* name;
        void (MainMenuHandler::*op)();
        bool settingsGroup;
        bool itemsStartShown;
        std::vector<int> order;
        // Indexed by item, unlike `order`, which is indexed by turn. {2, 1, 0} goes with {0.10,
        // 0.05, 0.00}: item 2 goes first, at 0.00, and item 0 last, at 0.10.
        std::vector<double> changedAt; // per item, in child order
        double buttonOnAt;
    };
    // With a first wait, three items change at 0.05, 0.10 and 0.15 s, and one more wait brings the
    // button back at 0.20 s. CountDownSocialMediaOff lacks that first wait, so all its times are
    // 0.05 s earlier.
    const Case cases[] = {
        {"CountDown", &MainMenuHandler::CountDown, false, false, {0, 1, 2}, {0.05, 0.10, 0.15}, 0.20},
        {"CountDownSettingButtonON",
         &MainMenuHandler::CountDownSettingButtonON,
         true,
         false,
         {0, 1, 2},
         {0.05, 0.10, 0.15},
         0.20},
        // No wait before the first: the last item goes at once.
        {"CountDownSocialMediaOff",
         &MainMenuHandler::CountDownSocialMediaOff,
         false,
         true,
         {2, 1, 0},
         {0.10, 0.05, 0.00},
         0.15},
        {"CountDownSettingButtonOFF",
         &MainMenuHandler::CountDownSettingButtonOFF,
         true,
         true,
         {2, 1, 0},
         {0.15, 0.10, 0.05},
         0.20},
    };
    for (const Case& c : cases) {
        GameObject* group = (c.settingsGroup ? menu->SettingButton : menu->Socialmediabutton).Get();
        GameObject* other = (c.settingsGroup ? menu->Socialmediabutton : menu->SettingButton).Get();
        // The cases share the same two groups, so each must set its own starting state and not
        // rely on what the last one left.
        ShowItems(group, c.itemsStartShown);
        // Hidden beforehand, so an item wrongly revealed in the other group would show in the last
        // check.
        ShowItems(other, false);
        const std::function<void()> start = std::bind(c.op, menu);
        // Half a second is well past the longest sequence, 0.20 s.
        Timeline t = Watch(group, 0.5, start);
        EXPECT_TRUE(t.offAtStart) << c.name << ": the group's button is off while its items move";
        EXPECT_EQ(t.order, c.order) << c.name;
        for (size_t i = 0; i < c.changedAt.size(); ++i)
            EXPECT_NEAR(t.changedAt[i], c.changedAt[i], 1e-6) << c.name << " item " << i;
        EXPECT_NEAR(t.buttonOnAt, c.buttonOnAt, 1e-6) << c.name;
        for (Transform* child : group->transform().Children())
            EXPECT_EQ(child->gameObject()->ActiveSelf(), !c.itemsStartShown) << c.name;
        for (Transform* child : other->transform().Children())
            EXPECT_FALSE(child->gameObject()->ActiveSelf()) << c.name << " leaves the other group alone";
    }
}

TEST_F(MenuStagesTest, GroupWithoutItemsOnlySwitchesItsButtonOffAndOn) {
    struct Case {
        const char* name;
        void (MainMenuHandler::*op)();
        bool settingsGroup;
        double buttonOnAt; // after the first wait, where the sequence has one
    };
    // With no items there are no waits between them, so the button returns as soon as the first
    // wait is over, or within the call itself for CountDownSocialMediaOff.
    const Case cases[] = {
        {"CountDown", &MainMenuHandler::CountDown, false, 0.05},
        {"CountDownSocialMediaOff", &MainMenuHandler::CountDownSocialMediaOff, false, 0.0},
        {"CountDownSettingButtonON", &MainMenuHandler::CountDownSettingButtonON, true, 0.05},
        {"CountDownSettingButtonOFF", &MainMenuHandler::CountDownSettingButtonOFF, true, 0.05}};
    // The menu now points at the new groups; those from SetUp stay in the world, unused.
    menu->SettingButton = MakeGroup("EmptySettings", 0);
    menu->Socialmediabutton = MakeGroup("EmptySocial", 0);
    for (const Case& c : cases) {
        GameObject* group = (c.settingsGroup ? menu->SettingButton : menu->Socialmediabutton).Get();
        const std::function<void()> start = std::bind(c.op, menu);
        Timeline t = Watch(group, 0.2, start);
        EXPECT_NEAR(t.buttonOnAt, c.buttonOnAt, 1e-6) << c.name;
        EXPECT_TRUE(group->GetComponent<Button>()->Enabled()) << c.name;
    }
}

TEST_F(MenuStagesTest, StagesStandStillWhileTimeIsFrozen) {
    menu->CountDown();
    // Frozen after the sequence has begun, so it is caught in its first wait. The 100 frames would
    // be a full second at normal speed, five times what the reveal needs.
    world.SetTimeScale(0);
    world.Frames(100, kDt);
    for (Transform* child : menu->Socialmediabutton->transform().Children())
        EXPECT_FALSE(child->gameObject()->ActiveSelf());
    // The button was switched off at the start and must stay off for as long as the stage is held
    // up.
    EXPECT_FALSE(menu->Socialmediabutton->GetComponent<Button>()->Enabled());
    world.SetTimeScale(1);
    // 0.25 s of running time, enough for the whole 0.20 s reveal that was held back.
    world.Frames(25, kDt);
    for (Transform* child : menu->Socialmediabutton->transform().Children())
        EXPECT_TRUE(child->gameObject()->ActiveSelf());
    EXPECT_TRUE(menu->Socialmediabutton->GetComponent<Button>()->Enabled());
}

TEST_F(MenuStagesTest, ANewStageOnAGroupReplacesTheOneStillRunning) {
    GameObject* social = menu->Socialmediabutton.Get();
    menu->CountDown();
    world.Frames(7, kDt); // the first item is in, the second not yet
    EXPECT_TRUE(social->transform().GetChild(0)->gameObject()->ActiveSelf());
    // The hide starts at 0.07 s and takes item 2 first. Were the reveal still running, it would
    // show item 2 again at 0.15 s, after its turn to be hidden, and leave it on screen.
    menu->CountDownSocialMediaOff();
    world.Frames(50, kDt);
    for (Transform* child : social->transform().Children())
        EXPECT_FALSE(child->gameObject()->ActiveSelf()) << "the reveal did not come back halfway through";
    EXPECT_TRUE(social->GetComponent<Button>()->Enabled());
}

TEST_F(MenuStagesTest, ItemRemovedMidwayIsSkippedAndTheRestGoOn) {
    GameObject* social = menu->Socialmediabutton.Get();
    GameObject* middle = social->transform().GetChild(1)->gameObject();
    menu->CountDown();
    // Removed once the sequence has begun but before its first wait ends, so the gap is met by a
    // running stage and not by one that starts with two items.
    world.DestroyImmediate(middle);
    world.Frames(30, kDt);
    ASSERT_EQ(social->transform().ChildCount(), 2);
    for (Transform* child : social->transform().Children())
        EXPECT_TRUE(child->gameObject()->ActiveSelf());
    // The button comes back only at the end of a sequence, so this shows that the missing item did
    // not cut it short.
    EXPECT_TRUE(social->GetComponent<Button>()->Enabled());
}

TEST_F(MenuStagesTest, ToggleRevealsHiddenItemsAndHidesShownOnes) {
    GameObject* settings = menu->SettingButton.Get();
    // The same call does both jobs, going by whether the items are shown. Each stage gets 0.3 s to
    // finish, so the second call finds them all revealed.
    menu->ToggleSettingButton();
    world.Frames(30, kDt);
    for (Transform* child : settings->transform().Children())
        EXPECT_TRUE(child->gameObject()->ActiveSelf());
    menu->ToggleSettingButton();
    world.Frames(30, kDt);
    for (Transform* child : settings->transform().Children())
        EXPECT_FALSE(child->gameObject()->ActiveSelf());
}

TEST_F(MenuStagesTest, ClosingTheLinksHidesThemThenGivesTheSettingsGroupItsPlaceBack) {
    GameObject* social = menu->Socialmediabutton.Get();
    GameObject* settings = menu->SettingButton.Get();
    menu->ShareButtonClick();
    menu->CountDown();
    // The settings group is off as soon as the links are asked for, without waiting for them to
    // come in.
    EXPECT_FALSE(settings->ActiveSelf());
    world.Frames(30, kDt);
    menu->CloseSocialmediabutton();
    // At 0.10 s the group must still be there and at 0.20 s it must be gone. A hide of three items
    // without a first wait takes its last one at 0.10 s and ends at 0.15 s, between the two
    // checks.
    world.Frames(10, kDt);
    EXPECT_TRUE(social->ActiveSelf()) << "the group waits for its last link to go";
    world.Frames(10, kDt);
    EXPECT_FALSE(social->ActiveSelf());
    EXPECT_TRUE(settings->ActiveSelf());
}

TEST_F(MenuStagesTest, MissingGroupIsLoggedAndNothingStarts) {
    // Two kinds of missing group: this one was never set, while the other was set and then
    // destroyed. The log has its own words for each, "is not set" and "is gone".
    menu->Socialmediabutton = nullptr;
    GameObject* gone = MakeGroup("Gone", 2);
    menu->SettingButton = gone;
    world.DestroyImmediate(gone);
    ScopedLogCapture log;
    // Two calls for each group: CountDown and CloseSocialmediabutton meet the unset one, the other
    // two the destroyed one. All must return quietly, without throwing.
    EXPECT_NO_THROW(menu->CountDown());
    EXPECT_NO_THROW(menu->CountDownSettingButtonOFF());
    EXPECT_NO_THROW(menu->ToggleSettingButton());
    EXPECT_NO_THROW(menu->CloseSocialmediabutton());
    world.Frames(30, kDt);
    EXPECT_TRUE(log->Contains("'Socialmediabutton' is not set"));
    EXPECT_TRUE(log->Contains("'SettingButton' is gone"));
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

} // namespace
