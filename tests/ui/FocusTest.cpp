// Keys and a game controller steer a focus over the buttons: arrows / d-pad to the nearest one that
// way, Tab through reading order, A / Return / Space to press it as a pointer would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiTestSupport.h"

using namespace Engine;
using namespace UiTest;
using Move = UiEventSystem::FocusMove;

namespace {

// A quiz-like screen (bottom-left coordinates, reference units = pixels at 1280x720):
//   Pause  centre (1150, 640)            top right, far away
//   Hint   centre ( 450, 500)            between the answer columns, above them
//   A0 (300, 350)   A1 (600, 350)   Side (800, 290)
//   A2 (300, 200)   A3 (600, 200)
struct Quiz : UiWorld {
    Canvas* canvas = MakeCanvas("Quiz");
    Transform* root = &canvas->transform();
    int clicks[7] = {};
    Button* a0 = MakeButton(root, "A0", 200, 300, 200, 100, &clicks[0]);
    Button* a1 = MakeButton(root, "A1", 500, 300, 200, 100, &clicks[1]);
    Button* a2 = MakeButton(root, "A2", 200, 150, 200, 100, &clicks[2]);
    Button* a3 = MakeButton(root, "A3", 500, 150, 200, 100, &clicks[3]);
    Button* side = MakeButton(root, "Side", 750, 260, 100, 60, &clicks[4]);
    Button* hint = MakeButton(root, "Hint", 400, 470, 100, 60, &clicks[5]);
    Button* pause = MakeButton(root, "Pause", 1100, 600, 100, 80, &clicks[6]);

    Button* Named(const std::string& name) const {
        for (Button* b : {a0, a1, a2, a3, side, hint, pause})
            if (b->Name() == name) return b;
        return nullptr;
    }
    // A key's press and release, a frame each.
    void Tap(KeyCode key) {
        input.QueueKeyDown(key);
        input.QueueKeyUp(key);
        Frame();
        Frame();
    }
    std::string FocusName() const { return ui.Focused() ? ui.Focused()->Name() : ""; }
};

std::vector<std::string> Names(const std::vector<Button*>& buttons) {
    std::vector<std::string> out;
    for (Button* b : buttons)
        out.push_back(b->Name());
    return out;
}

TEST(Focus, MovesToTheNearestButtonInEachDirection) {
    Quiz q;
    const std::vector<Button*> all = UiEventSystem::FocusCandidates(q.world);
    struct Case {
        const char* from;
        Move move;
        const char* expected; // "" : nothing lies that way
    };
    const Case cases[] = {
        {"A0", Move::Right, "A1"},   // straight ahead beats the closer Hint up and to the right
        {"A0", Move::Down, "A2"},    //
        {"A0", Move::Up, "Hint"},    // off to the side, but the only one above but Pause, much further
        {"A0", Move::Left, ""},      // nothing left of the first column: no wrap
        {"A2", Move::Down, ""},      //
        {"A3", Move::Up, "A1"},      // the column above wins over Side, up and to the right
        {"A1", Move::Right, "Side"}, // a little lower but close
        {"A3", Move::Left, "A2"},    //
        {"Side", Move::Left, "A1"},  // A1 is level-ish and nearer than A3
        {"Hint", Move::Up, "Pause"}, //
        {"Pause", Move::Down, "Side"}, {"Pause", Move::Right, ""},
    };
    for (const Case& c : cases) {
        Button* got = UiEventSystem::Nearest(all, q.Named(c.from), c.move);
        EXPECT_EQ(got ? got->Name() : "", c.expected)
            << "from " << c.from << " move " << static_cast<int>(c.move);
    }
}

TEST(Focus, TabStepsThroughReadingOrderAndWraps) {
    Quiz q;
    const std::vector<Button*> all = UiEventSystem::FocusCandidates(q.world);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Pause", "Hint", "A0", "A1", "Side", "A2", "A3"}));
    EXPECT_EQ(UiEventSystem::Nearest(all, q.a3, Move::Next), q.pause) << "the last wraps to the first";
    EXPECT_EQ(UiEventSystem::Nearest(all, q.pause, Move::Previous), q.a3);
    EXPECT_EQ(UiEventSystem::Nearest(all, q.a0, Move::Next), q.a1);
    EXPECT_EQ(UiEventSystem::Nearest(all, nullptr, Move::Next), q.pause);
    EXPECT_EQ(UiEventSystem::Nearest({}, q.a0, Move::Right), nullptr);
}

TEST(Focus, OnlyButtonsAPointerCouldPressAtTheirCentreAreCandidates) {
    Quiz q;
    q.a1->interactable = false;
    q.a2->gameObject()->SetActive(false);
    q.a3->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    // A blocker image over Side: a press at its centre lands on the image, not on Side.
    q.MakeImage(q.root, "Cover", 740, 250, 120, 80);
    EXPECT_EQ(Names(UiEventSystem::FocusCandidates(q.world)),
              (std::vector<std::string>{"Pause", "Hint", "A0"}));

    // A dialog on a higher canvas with a blocker behind it keeps the focus to itself; a canvas above
    // with nothing to press (a toast) and one with only a corner button (a HUD) take nothing away.
    Canvas* toast = q.MakeCanvas("Toast", 20);
    q.MakeImage(&toast->transform(), "Note", 0, 0, 100, 50);
    Canvas* hud = q.MakeCanvas("Hud", 5);
    q.MakeButton(&hud->transform(), "Menu", 20, 620, 80, 80);
    EXPECT_EQ(Names(UiEventSystem::FocusCandidates(q.world)),
              (std::vector<std::string>{"Menu", "Pause", "Hint", "A0"}));
    Canvas* dialog = q.MakeCanvas("Dialog", 10);
    q.MakeImage(&dialog->transform(), "Shade", 0, 0, 1280, 720);
    q.MakeButton(&dialog->transform(), "Yes", 500, 500, 120, 80);
    q.MakeButton(&dialog->transform(), "No", 700, 500, 120, 80);
    EXPECT_EQ(Names(UiEventSystem::FocusCandidates(q.world)), (std::vector<std::string>{"Yes", "No"}));
}

TEST(Focus, PadAndKeysMoveAndPressThroughTheFrame) {
    Quiz q;
    q.Tap(KeyCode::PadDown);
    EXPECT_EQ(q.FocusName(), "Pause") << "the first step takes the first button in reading order";
    q.Tap(KeyCode::PadDown);
    EXPECT_EQ(q.FocusName(), "Side");
    q.Tap(KeyCode::Left);
    EXPECT_EQ(q.FocusName(), "A1");
    q.Tap(KeyCode::Tab);
    EXPECT_EQ(q.FocusName(), "Side");
    q.input.QueueKeyDown(KeyCode::LeftShift);
    q.Tap(KeyCode::Tab);
    q.input.QueueKeyUp(KeyCode::LeftShift);
    q.Frame();
    EXPECT_EQ(q.FocusName(), "A1");

    q.Tap(KeyCode::PadA);
    q.Tap(KeyCode::Return);
    q.Tap(KeyCode::Space);
    q.Tap(KeyCode::PadStart);
    EXPECT_EQ(q.clicks[1], 4) << "each press key presses the focused button once";
    for (int i : {0, 2, 3, 4, 5, 6})
        EXPECT_EQ(q.clicks[i], 0) << "button " << i;
    EXPECT_EQ(UiEventSystem::FocusRingButton(q.world), q.a1);

    // The back key is the game's, not a press.
    q.Tap(PadKey(PadButton::B));
    EXPECT_EQ(q.clicks[1], 4);
    EXPECT_EQ(PadKey(PadButton::B), KeyCode::Escape);
}

TEST(Focus, APressAndReleaseInOneGapPressOnce) {
    Quiz q;
    q.Tap(KeyCode::PadRight);
    ASSERT_EQ(q.FocusName(), "Pause");
    // Both queued before one frame: down in the first, up in the second, one press.
    q.input.QueueKeyDown(KeyCode::PadA);
    q.input.QueueKeyUp(KeyCode::PadA);
    q.Frame();
    EXPECT_EQ(q.clicks[6], 1);
    EXPECT_TRUE(q.input.KeyUp(KeyCode::PadA) == false);
    q.Frame();
    EXPECT_TRUE(q.input.KeyUp(KeyCode::PadA));
    EXPECT_EQ(q.clicks[6], 1);
}

TEST(Focus, APointerPressHidesTheRingAndDropsTheFocus) {
    Quiz q;
    q.Tap(KeyCode::Down);
    ASSERT_EQ(UiEventSystem::FocusRingButton(q.world), q.pause);
    q.input.QueueTap({1000, 50}); // on nothing
    q.Frame();
    EXPECT_EQ(UiEventSystem::FocusRingButton(q.world), nullptr);
    q.Frame();
    // Space after the pointer presses nothing unseen.
    q.Tap(KeyCode::Space);
    EXPECT_EQ(q.clicks[6], 0);
    // Keys again: the ring comes back with the first step.
    q.Tap(KeyCode::Down);
    EXPECT_EQ(UiEventSystem::FocusRingButton(q.world), q.pause);
}

TEST(Focus, AFocusedButtonThatGoesOutOfReachLosesTheFocusAndIsNotPressed) {
    Quiz q;
    q.Tap(KeyCode::Down);
    q.Tap(KeyCode::Down);
    ASSERT_EQ(q.FocusName(), "Side");
    q.side->interactable = false;
    q.Tap(KeyCode::PadA);
    EXPECT_EQ(q.clicks[4], 0);
    EXPECT_EQ(q.FocusName(), "");
    EXPECT_EQ(UiEventSystem::FocusRingButton(q.world), nullptr);

    // A panel over everything: the next step lands on the panel, never under it.
    q.side->interactable = true;
    Canvas* panel = q.MakeCanvas("Panel", 5);
    q.MakeImage(&panel->transform(), "Shade", 0, 0, 1280, 720);
    q.MakeButton(&panel->transform(), "Close", 600, 300, 120, 80);
    q.Tap(KeyCode::Up);
    EXPECT_EQ(q.FocusName(), "Close");
}

TEST(Focus, AFirstPersonViewKeepsTheArrowsForWalking) {
    Quiz q;
    q.input.pointerCaptureWanted = true;
    q.Tap(KeyCode::Down);
    q.Tap(KeyCode::PadDown);
    EXPECT_EQ(q.FocusName(), "");
    q.input.pointerCaptureWanted = false;
    q.Tap(KeyCode::Down);
    EXPECT_EQ(q.FocusName(), "Pause");
}

TEST(PadInput, StickIsClampedAndNonsenseDropped) {
    UiWorld w;
    w.input.QueuePadStick({0.5f, -3});
    w.Frame();
    EXPECT_FLOAT_EQ(w.input.PadStick().x, 0.5f);
    EXPECT_FLOAT_EQ(w.input.PadStick().y, -1);
    w.input.QueuePadStick({std::nanf(""), 0});
    w.Frame();
    EXPECT_FLOAT_EQ(w.input.PadStick().x, 0.5f) << "a broken report leaves the stick where it was";
    w.Frame();
    EXPECT_FLOAT_EQ(Input::PadStick().y, -1) << "the stick holds until the next report";
}

TEST(PadInput, ButtonNamesAndKeys) {
    PadButton b;
    struct Case {
        const char* name;
        KeyCode key;
    };
    for (Case c : {Case{"a", KeyCode::PadA}, Case{" Start ", KeyCode::PadStart}, Case{"UP", KeyCode::PadUp},
                   Case{"B", KeyCode::Escape}, Case{"y", KeyCode::PadY}}) {
        ASSERT_TRUE(ParsePadButton(c.name, b)) << c.name;
        EXPECT_EQ(PadKey(b), c.key) << c.name;
    }
    EXPECT_FALSE(ParsePadButton("Z", b));
    EXPECT_FALSE(ParsePadButton("", b));
    KeyCode k;
    ASSERT_TRUE(ParseKeyCode("PadLeft", k)) << "pad keys have names scripts and settings can use";
    EXPECT_EQ(k, KeyCode::PadLeft);
    EXPECT_STREQ(KeyName(KeyCode::PadStart), "PadStart");
}

} // namespace
