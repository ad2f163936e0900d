/*
 * Builds small canvases in a test world and checks which button a screen point reaches, then which
 * clicks follow from queued pointer and finger events. The layout tests change a scene and query
 * it through HitName, while the press tests queue input, run frames and read click counters, held
 * buttons and visual states. Queued input has no effect until a frame runs, and a tap needs two
 * frames, one for the down and one for the up. That is why frame counts in the press tests matter
 * as much as the positions. The scenes hold the raw button pointers and the counters that the
 * assertions compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/support/engine/InputSupport.h"
#include "tests/ui/UiTestSupport.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Two overlapping buttons on one canvas; Front is the later sibling, so it is drawn over Back.
//   Back:  x 100..500, y 100..300
//   Front: x 300..700, y 150..350
struct MenuScene : UiWorld {
    // Initialisers run in declaration order. The canvas must come first because both buttons are
    // parented to its transform, and Back must come before Front so that Front is the later
    // sibling.
    Canvas* menu = MakeCanvas("Menu");
    Button* back = MakeButton(&menu->transform(), "Back", 100, 100, 400, 200);
    Button* front = MakeButton(&menu->transform(), "Front", 300, 150, 400, 200);
};

// The points follow from the two boxes. (400, 200) lies in both, (150, 150) is left of Front's
// edge at 300, (650, 320) is right of Back's edge at 500, and (1000, 600) is outside both.
constexpr Vector2 kOverlap{400, 200};
constexpr Vector2 kBackOnly{150, 150};
constexpr Vector2 kFrontOnly{650, 320};
constexpr Vector2 kEmpty{1000, 600};

// One row of the table: setup changes a newly built scene, then the button found at point is
// compared with expected by name.
struct HitCase {
    const char* name;
    std::function<void(MenuScene&)> setup;
    Vector2 point;
    const char* expected; // "" for no button
};

// Adds a second canvas holding one image that fills it. The image has no button, so when it is the
// topmost target the expected result is no button at all, even where Front or Back lies beneath.
void FullScreenBlocker(MenuScene& s, int sortingOrder, bool raycastTarget) {
    // Created after the menu, so it is later in the hierarchy too; the cases that move sortingOrder
    // against that show the order, not the hierarchy, decides.
    Canvas* advert = s.MakeCanvas("Advert", sortingOrder);
    // The zero box is only a placeholder, since StretchToParent below makes the image follow the
    // size of its canvas.
    Image* card = s.MakeImage(&advert->transform(), "Card", 0, 0, 0, 0);
    card->GetComponent<RectTransform>()->StretchToParent();
    card->raycastTarget = raycastTarget;
}

// At kOverlap an expected "" means more than a miss: had the press fallen through Front, the
// answer would be "Back". So "" there shows that the top element swallowed the press, while "Back"
// shows that Front was left out of the hit test.
const HitCase kHitCases[] = {
    {"OverlapTopmostWins", [](MenuScene&) {}, kOverlap, "Front"},
    {"BackAloneIsHit", [](MenuScene&) {}, kBackOnly, "Back"},
    {"FrontAloneIsHit", [](MenuScene&) {}, kFrontOnly, "Front"},
    {"EmptySpaceHitsNothing", [](MenuScene&) {}, kEmpty, ""},
    {"OutsideTheScreenHitsNothing", [](MenuScene&) {}, {-5, 200}, ""},
    {"NotANumberHitsNothing", [](MenuScene&) {}, {NAN, NAN}, ""},
    {"InactiveTopButtonIsNotThere", [](MenuScene& s) { s.front->gameObject()->SetActive(false); }, kOverlap,
     "Back"},
    {"NonInteractableTopButtonBlocks", [](MenuScene& s) { s.front->interactable = false; }, kOverlap, ""},
    {"DisabledTopButtonComponentBlocks", [](MenuScene& s) { s.front->SetEnabled(false); }, kOverlap, ""},
    {"NonInteractableButtonElsewhereDoesNotMatter", [](MenuScene& s) { s.front->interactable = false; },
     kBackOnly, "Back"},
    {"SiblingOrderDecidesNotCreationOrder", [](MenuScene& s) { s.front->transform().SetSiblingIndex(0); },
     kOverlap, "Back"},
    {"GroupNotInteractableBlocksItsButtons",
     [](MenuScene& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, kOverlap,
     ""},
    {"GroupOnTheCanvasLocksEveryButton",
     [](MenuScene& s) { s.menu->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, kBackOnly,
     ""},
    {"DisabledGroupHasNoEffect",
     [](MenuScene& s) {
         // The group is first set to block and then disabled, so a result of "Front" can come only
         // from the disabled group being ignored. With the group enabled, the same setting gives
         // "" in the cases above.
         auto* g = s.front->gameObject()->AddComponent<CanvasGroup>();
         g->interactable = false;
         g->SetEnabled(false);
     },
     kOverlap, "Front"},
    {"GroupNotBlockingLetsPressesFallThrough",
     [](MenuScene& s) { s.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
     kOverlap, "Back"},
    {"HigherCanvasBlockerBlocks", [](MenuScene& s) { FullScreenBlocker(s, 10, true); }, kOverlap, ""},
    {"HigherCanvasBlockerBlocksEverywhere", [](MenuScene& s) { FullScreenBlocker(s, 10, true); }, kBackOnly,
     ""},
    {"BlockerThatIsNoRaycastTargetDoesNotBlock", [](MenuScene& s) { FullScreenBlocker(s, 10, false); },
     kOverlap, "Front"},
    {"LowerCanvasBlockerIsBelowEvenWhenCreatedLater", [](MenuScene& s) { FullScreenBlocker(s, -1, true); },
     kOverlap, "Front"},
    {"MenuRaisedAboveTheBlockerIsPressable",
     [](MenuScene& s) {
         // The blocker at order 10 would cover the menu, as the earlier cases show. Raising the
         // menu to 20 puts it back on top, although the advert canvas was created later.
         FullScreenBlocker(s, 10, true);
         s.menu->sortingOrder = 20;
     },
     kOverlap, "Front"},
    {"InactiveBlockerCanvasDoesNotBlock",
     [](MenuScene& s) {
         FullScreenBlocker(s, 10, true);
         // This switches off the whole object, whereas the next case disables just the Canvas
         // component and leaves the object active. Both must take the card out of the hit test.
         s.world.Find("Advert")->SetActive(false);
     },
     kOverlap, "Front"},
    {"DisabledBlockerCanvasDoesNotBlock",
     [](MenuScene& s) {
         FullScreenBlocker(s, 10, true);
         s.world.Find("Advert")->GetComponent<Canvas>()->SetEnabled(false);
     },
     kOverlap, "Front"},
    {"CameraCanvasIsBelowOverlayWhateverItsOrder",
     [](MenuScene& s) {
         FullScreenBlocker(s, 100, true);
         // Order 100 would win between two overlay canvases. Clearing overlay moves the advert
         // below the menu, so the kind of canvas is compared before sortingOrder.
         s.world.Find("Advert")->GetComponent<Canvas>()->overlay = false;
     },
     kOverlap, "Front"},
    {"DecorationDrawnOverAButtonBlocksIt",
     [](MenuScene& s) { s.MakeImage(&s.menu->transform(), "Sticker", 120, 120, 50, 50); }, kBackOnly, ""},
    {"DecorationWithoutRaycastTargetDoesNot",
     [](MenuScene& s) {
         // The sticker covers 120..170 on both axes, so (150, 150) is under it just as in the case
         // before. The flag is the one difference, and it lets the press through to Back.
         s.MakeImage(&s.menu->transform(), "Sticker", 120, 120, 50, 50)->raycastTarget = false;
     },
     kBackOnly, "Back"},
    {"LabelInsideAButtonPressesTheButton",
     [](MenuScene& s) {
         GameObject* label = s.world.CreateGameObject("Label", &s.front->transform());
         label->AddComponent<Text>()->text = "Play";
         // No RectTransform of its own: it covers its button.
     },
     kOverlap, "Front"},
    {"ChildOfANonInteractableButtonDoesNotPressIt",
     [](MenuScene& s) {
         s.front->interactable = false;
         // Front starts at (300, 150), so the icon covers 350..450 by 150..250 and lies over
         // kOverlap. The press lands on the icon, belongs to the locked Front, and must not drop
         // through to Back.
         s.MakeImage(&s.front->transform(), "Icon", 50, 0, 100, 100); // reference units inside Front
     },
     kOverlap, ""},
    {"ButtonWithoutAnImageStillCatchesPresses",
     [](MenuScene& s) { s.front->GetComponent<Image>()->SetEnabled(false); }, kOverlap, "Front"},
    {"ContainerWithoutRectTransformIsSkipped",
     [](MenuScene& s) {
         // The folder has a plain transform and so no rect of its own. Deep is still laid out
         // against the canvas, at 900..1000 by 500..600, and the point tested is its centre.
         GameObject* folder = s.world.CreateGameObject("Folder", &s.menu->transform());
         s.MakeButton(&folder->transform(), "Deep", 900, 500, 100, 100);
     },
     {950, 550},
     "Deep"},
    {"ScaledToZeroIsNotHit",
     [](MenuScene& s) {
         // A scale of 0 leaves Front no area, and it has no inverse for mapping a screen point
         // back into the rect. The press must go to Back beneath it.
         s.front->transform().localScale = {0, 0, 1};
     },
     kOverlap, "Back"},
    {"HalfScaleShrinksAboutThePivot",
     [](MenuScene& s) {
         // PlaceBox pivots on the bottom-left corner: Front now covers 300..500, 150..250.
         s.front->transform().localScale = {0.5f, 0.5f, 1};
     },
     {450, 280},
     "Back"},
    {"ParentScaleMovesChildren",
     [](MenuScene& s) {
         // Inner sits at 500..600, 250..300 unscaled; doubling Front about (300, 150) takes it to
         // 700..900, 350..450.
         s.MakeButton(&s.front->transform(), "Inner", 200, 100, 100, 50);
         // Doubled, Front itself covers 300..1100 by 150..550, so (800, 400) lies on Front as
         // well. Getting "Inner" shows that the child was scaled along with its parent and is
         // still drawn over it.
         s.front->transform().localScale = {2, 2, 1};
     },
     {800, 400},
     "Inner"},
};

class HitTestTable : public ::testing::TestWithParam<HitCase> {};

// Each row gets its own scene, so a change made by one setup can't leak into the next row. The
// test body runs no frame between setup and query, so the hit test has to see the changed state
// straight away.
TEST_P(HitTestTable, PressReachesTheTopmostInteractableButtonOnly) {
    const HitCase& c = GetParam();
    MenuScene s;
    c.setup(s);
    EXPECT_EQ(s.HitName(c.point), c.expected);
}

// The row's name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and needs the names to be unique, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Ui, HitTestTable, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& p) {
                             return std::string(p.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// Screen size changes: a point of the reference layout keeps mapping to the same button.

struct ResizeCase {
    int width, height;
};

class HitTestAfterResize : public ::testing::TestWithParam<ResizeCase> {};

// Places two buttons with different anchors, resizes the screen, and compares the layout with
// positions computed here by hand. Hit testing has to follow the new size without the canvas or
// the buttons being rebuilt.
TEST_P(HitTestAfterResize, ReferencePointsFollowTheScreen) {
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("Menu");
    // Centre-anchored: 200 right and 100 up of the screen centre, 100x50.
    GameObject* play = u.world.CreateGameObject("Play", &canvas->transform());
    // The anchors and pivot keep their defaults, which are centred. On a 1280x720 screen the
    // button's centre is then (640 + 200, 360 + 100) = (840, 460).
    auto* rt = play->AddComponent<RectTransform>();
    rt->anchoredPosition = {200, 100};
    rt->sizeDelta = {100, 50};
    play->AddComponent<Button>();
    // Top-right corner, 10 units in from both edges.
    GameObject* pause = u.world.CreateGameObject("Pause", &canvas->transform());
    auto* prt = pause->AddComponent<RectTransform>();
    // With anchors and pivot all at the top-right corner, the negative offset is measured inwards
    // from that corner. A change of width or height therefore carries the button along with the
    // corner.
    prt->anchorMin = prt->anchorMax = prt->pivot = {1, 1};
    prt->anchoredPosition = {-10, -10};
    prt->sizeDelta = {100, 50};
    pause->AddComponent<Button>();

    const Vector2 oldPlay = UiEventSystem::ScreenCenter(rt);
    // A fatal check, because the stale layout check at the end means something only if this point
    // did hit Play before the resize.
    ASSERT_EQ(u.HitName(oldPlay), "Play");

    const ResizeCase c = GetParam();
    u.input.QueueScreenSize(c.width, c.height);
    u.Frame(); // the size is latched with the frame's input
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // Half way (in log space) between fitting the width and fitting the height.
    const float scale = std::sqrt((w / 1280) * (h / 720));
    EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-4f);

    // Offsets from the centre scale, but the centre itself comes from the real screen size. At
    // 1920x1080 this is (960 + 300, 540 + 150) = (1260, 690).
    Vector2 playAt{w / 2 + 200 * scale, h / 2 + 100 * scale};
    Vector2 center = UiEventSystem::ScreenCenter(rt);
    EXPECT_NEAR(center.x, playAt.x, 1e-2f);
    EXPECT_NEAR(center.y, playAt.y, 1e-2f);
    EXPECT_EQ(u.HitName(playAt), "Play");
    // Just inside the scaled rect's corner, and just outside it.
    EXPECT_EQ(u.HitName({playAt.x + 49 * scale, playAt.y + 24 * scale}), "Play");
    // The unscaled half width is 50, so 49 is just inside and 51 just outside. Both are multiplied
    // by the scale, which keeps the margin at one reference unit on each screen size.
    EXPECT_EQ(u.HitName({playAt.x + 51 * scale, playAt.y}), "");

    // The rect ends 10 units from the corner and is 100x50, so its centre is 10 + 50 = 60 units
    // from the right edge and 10 + 25 = 35 from the top.
    Vector2 pauseAt{w - 60 * scale, h - 35 * scale};
    EXPECT_EQ(u.HitName(pauseAt), "Pause");
    // At 1280x720 the old point is still the correct one, so the check is made only where the
    // scale clearly changed: the sizes with scales 1.5, 0.5 and about 1.68.
    if (std::abs(scale - 1) > 0.2f) {
        EXPECT_NE(u.HitName(oldPlay), "Play") << "stale layout";
    }
}

// The sizes cover the reference size itself, the same aspect ratio larger and smaller, a wider
// screen, a square one and a portrait one.
INSTANTIATE_TEST_SUITE_P(Ui, HitTestAfterResize,
                         ::testing::Values(ResizeCase{1280, 720}, ResizeCase{1920, 1080},
                                           ResizeCase{640, 360}, ResizeCase{2400, 1080},
                                           ResizeCase{1000, 1000}, ResizeCase{720, 1280}),
                         [](const ::testing::TestParamInfo<ResizeCase>& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

TEST(CanvasScale, MatchPicksWidthHeightOrBetweenAndBadReferencesFallBack) {
    struct Case {
        int w, h;
        float match, expected;
    };
    // A 2560x720 screen is 2 times the reference width and 1 times its height. Blending in log
    // space gives 2^(1 - match): 2 at match 0, 1 at match 1 and about 1.414 at 0.5. A NaN match
    // counts as 0.5.
    const Case cases[] = {
        {2560, 720, 0, 2}, // follows the width
        {2560, 720, 1, 1}, // follows the height
        {2560, 720, 0.5f, std::sqrt(2.0f)},
        {2560, 720, 7, 1}, // clamped to 1
        {2560, 720, NAN, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        UiWorld u;
        // SetScreenSize takes effect at once, unlike QueueScreenSize, so no frame is needed before
        // the scale is read.
        ASSERT_TRUE(u.input.SetScreenSize(c.w, c.h));
        Canvas* canvas = u.MakeCanvas("C");
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
    }

    UiWorld u;
    Canvas* canvas = u.MakeCanvas("Broken");
    // A width ratio taken against 0 would be a division by zero. The canvas is expected to report
    // the neutral scale 1 instead, so layout still gets a finite number.
    canvas->referenceWidth = 0;
    // The capture has to begin before the first ScaleFactor call, because that is the call
    // expected to log. The second call checks that the message isn't repeated.
    ScopedLogCapture cap;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    EXPECT_EQ(cap->Count("reference size"), 1u) << "one line, not one per hit test";
}

// ---------------------------------------------------------------------------------------------
// Presses from queued pointer events.

struct PressScene : UiWorld {
    // MakeButton is given the addresses of these counters, so a scene must stay where it was
    // built: in a copy, the buttons would still count into the original. The counting listener is
    // added during construction and so comes before listeners that a test adds.
    int playClicks = 0, quitClicks = 0;
    Canvas* menu = MakeCanvas("Menu");
    Button* play = MakeButton(&menu->transform(), "Play", 100, 100, 200, 100, &playClicks);
    Button* quit = MakeButton(&menu->transform(), "Quit", 600, 100, 200, 100, &quitClicks);
    // The first two points are the button centres: Play covers 100..300 and Quit 600..800 in x,
    // both 100..200 in y.
    const Vector2 onPlay{200, 150}, onQuit{700, 150}, nowhere{1000, 600};
};

// The first frame takes the down and the second the up. The two frames after that have no input
// and show that a finished tap doesn't click again.
TEST(UiPress, TapReachesOnClickOnceOnTheFrameOfTheRelease) {
    PressScene s;
    s.input.QueueTap(s.onPlay);
    s.Frame();
    EXPECT_EQ(s.playClicks, 0) << "a press completes on release";
    EXPECT_EQ(s.ui.HeldButton(), s.play);
    EXPECT_EQ(s.play->VisualState(), ButtonState::Pressed);
    s.Frame();
    EXPECT_EQ(s.playClicks, 1);
    EXPECT_EQ(s.play->VisualState(), ButtonState::Normal);
    s.Frame();
    s.Frame();
    EXPECT_EQ(s.playClicks, 1);
    EXPECT_EQ(s.quitClicks, 0);
}

TEST(UiPress, DriverTapGivenTopLeftPixelsPressesTheButtonDrawnThere) {
    PressScene s;
    // Play's centre is 150 up from the bottom of a 720-high screen: 570 down from the top.
    s.input.QueueTap(s.input.FromTopLeft(200, 570));
    s.Frame();
    s.Frame();
    EXPECT_EQ(s.playClicks, 1);
}

// Where a press went down and where it went while held; the pointer and other fingers share them.
struct ReleaseCase {
    const char* what;
    Vector2 down;
    // The positions are visited in order, one frame each. The last one is where the release
    // happens, and an empty list means a release at the down point.
    std::vector<Vector2> movesWhileHeld;
    int play, quit;
};

std::vector<ReleaseCase> ReleaseCases() {
    PressScene layout; // only for the points
    return {
        {"down on Play, up on Quit", layout.onPlay, {layout.onQuit}, 0, 0},
        {"down on nothing, up on Play", layout.nowhere, {layout.onPlay}, 0, 0},
        {"slides off Play and back", layout.onPlay, {layout.nowhere, layout.onPlay}, 1, 0},
        {"slides off Play and stays off", layout.onPlay, {layout.onQuit, layout.nowhere}, 0, 0},
        {"down on Play, up where it went down", layout.onPlay, {}, 1, 0},
    };
}

// A click needs both ends of the press on the same button, while the path between them is free.
// Leaving Play and coming back still clicks, but entering it with the button already down does
// not.
TEST(UiPress, ReleaseMustBeOverTheButtonThatWentDown) {
    for (const ReleaseCase& c : ReleaseCases()) {
        SCOPED_TRACE(c.what);
        PressScene s;
        // The mouse events carry no position of their own, so the move has to be queued ahead of
        // the down for the press to land at c.down.
        s.input.QueuePointerMove(c.down);
        s.input.QueueMouseDown();
        s.Frame();
        for (Vector2 p : c.movesWhileHeld) {
            s.input.QueuePointerMove(p);
            s.Frame();
        }
        s.input.QueueMouseUp();
        // This frame handles the release. The extra one after it would expose a click that came
        // late or twice.
        s.Frame();
        s.Frame();
        EXPECT_EQ(s.playClicks, c.play);
        EXPECT_EQ(s.quitClicks, c.quit);
        EXPECT_EQ(s.ui.HeldButton(), nullptr);
    }
}

// Play stays the button of this press the whole time, but it looks pressed only while the pointer
// is over it. That look tells the player whether letting go now would click.
TEST(UiPress, PressedLookFollowsTheFingerWhileHeld) {
    PressScene s;
    s.input.QueuePointerMove(s.onPlay);
    s.input.QueueMouseDown();
    s.Frame();
    EXPECT_EQ(s.play->VisualState(), ButtonState::Pressed);
    s.input.QueuePointerMove(s.nowhere);
    s.Frame();
    EXPECT_EQ(s.play->VisualState(), ButtonState::Normal);
    s.input.QueuePointerMove(s.onPlay);
    s.Frame();
    EXPECT_EQ(s.play->VisualState(), ButtonState::Pressed);
    // VisualState gives the new answer with no frame in between, and Disabled takes precedence
    // over Pressed although the pointer is still down on the button.
    s.play->interactable = false;
    EXPECT_EQ(s.play->VisualState(), ButtonState::Disabled);
}

TEST(UiPress, ButtonLockedBetweenDownAndUpIsNotPressed) {
    PressScene s;
    s.input.QueueTap(s.onPlay);
    s.Frame();
    // The group arrives after the frame with the down and before the one with the up. Whether a
    // button can be pressed is therefore checked again at the release, including locks inherited
    // from a parent.
    s.menu->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    s.Frame();
    EXPECT_EQ(s.playClicks, 0);
}

TEST(UiPress, TwoTapsQueuedTogetherArePlayedOneAfterTheOther) {
    PressScene s;
    s.input.QueueTap(s.onPlay);
    s.input.QueueTap(s.onQuit);
    // Four frames are two per tap: down and up on Play, then down and up on Quit. The second tap
    // must not overwrite the first one's position or button state.
    for (int i = 0; i < 4; ++i)
        s.Frame();
    EXPECT_EQ(s.playClicks, 1);
    EXPECT_EQ(s.quitClicks, 1);
}

TEST(UiPress, WorksWhileTheGameIsPaused) {
    PressScene s;
    s.world.SetTimeScale(0); // the pause menu's buttons must still work
    s.input.QueueTap(s.onPlay);
    s.Frame();
    s.Frame();
    EXPECT_EQ(s.playClicks, 1);
}

// Notes the order of Update and clicks within frames.
class Watcher : public Component {
public:
    void Update() override { notes->push_back("Update"); }
    // Not owned, and Update uses it unchecked. The tests set it right after AddComponent, before a
    // frame can run Update.
    std::vector<std::string>* notes = nullptr;
};

TEST(UiPress, ClickRunsBeforeUpdateOfTheSameFrame) {
    PressScene s;
    std::vector<std::string> notes;
    s.world.CreateGameObject("Watcher")->AddComponent<Watcher>()->notes = &notes;
    s.play->onClick.AddListener([&] { notes.push_back("click"); });
    s.input.QueueTap(s.onPlay);
    s.Frame();
    // The frame before this only took the down but ran Update as well. Clearing the notes leaves
    // just the frame with the release, where the order of click and Update is compared.
    notes.clear();
    s.Frame();
    EXPECT_EQ(notes, (std::vector<std::string>{"click", "Update"}));
}

TEST(UiPress, ThrowingListenerLogsOneErrorAndTheFrameGoesOn) {
    PressScene s;
    std::vector<std::string> notes;
    s.world.CreateGameObject("Watcher")->AddComponent<Watcher>()->notes = &notes;
    // The listener captures this flag by reference, so the same listener can throw on the first
    // tap and succeed on the second without being replaced.
    bool fail = true;
    s.play->onClick.AddListener(
        [&] {
            if (fail) throw std::runtime_error("level list is empty");
        },
        "LevelButtonPressed");
    ScopedLogCapture cap;
    s.input.QueueTap(s.onPlay);
    s.Frame();
    notes.clear();
    s.Frame();

    // Take also has to empty the capture, or the check at the end of the test would find this
    // error line again.
    auto lines = cap->Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("level list is empty"), std::string::npos);
    EXPECT_NE(lines[0].text.find("'Play'"), std::string::npos) << "names the button: " << lines[0].text;
    EXPECT_EQ(notes, (std::vector<std::string>{"Update"})) << "the rest of the frame ran";
    EXPECT_EQ(s.playClicks, 1) << "the listener before the throwing one ran";

    fail = false;
    s.input.QueueTap(s.onPlay);
    s.Frame();
    s.Frame();
    EXPECT_EQ(s.playClicks, 2) << "the button still works";
    EXPECT_TRUE(cap->Take().empty());
}

TEST(UiPress, ListenerUsingAMissingReferenceIsOneLine) {
    PressScene s;
    // The reference is made while Quit is alive, and the button is destroyed before the click.
    // Using it inside the listener then has to end as one log line that mentions onClick, not as a
    // crash in the frame.
    Ref<Button> gone(s.quit);
    s.world.DestroyImmediate(s.quit->gameObject());
    s.play->onClick.AddListener([gone] { gone->interactable = false; });
    ScopedLogCapture cap;
    s.input.QueueTap(s.onPlay);
    s.Frame();
    s.Frame();
    EXPECT_EQ(cap->Lines().size(), 1u);
    EXPECT_TRUE(cap->Contains("onClick"));
}

TEST(UiPress, ListenerMayRemoveItsOwnButtonOrHideItsMenu) {
    PressScene s;
    // Play is destroyed while its own click is still being delivered, so the delivery must not
    // depend on the button surviving its listeners. The second listener tests the milder case,
    // where the button stays but its menu is hidden.
    s.play->onClick.AddListener([&] { s.world.DestroyImmediate(s.play->gameObject()); });
    s.quit->onClick.AddListener([&] { s.menu->gameObject()->SetActive(false); });
    s.input.QueueTap(s.onPlay);
    s.input.QueueTap(s.onQuit);
    for (int i = 0; i < 4; ++i)
        s.Frame();
    EXPECT_EQ(s.world.Find("Menu/Play"), nullptr);
    EXPECT_EQ(s.quitClicks, 1);
    EXPECT_EQ(s.world.Find("Menu"), nullptr) << "hidden";
}

TEST(UiPress, ButtonRemovedWhileHeldIsForgotten) {
    PressScene s;
    s.input.QueuePointerMove(s.onPlay);
    s.input.QueueMouseDown();
    s.Frame();
    // Destroy is deferred, so Play is still there when the next frame begins. After that frame the
    // event system must have dropped it, since the release that follows would otherwise act on a
    // button that is gone.
    s.world.Destroy(s.play->gameObject()); // at the end of the next frame
    s.Frame();
    EXPECT_EQ(s.ui.HeldButton(), nullptr);
    s.input.QueueMouseUp();
    s.Frame();
    EXPECT_EQ(s.playClicks, 0);
    EXPECT_EQ(s.quitClicks, 0);
}

// ---------------------------------------------------------------------------------------------
// Fingers that are not the pointer press buttons too, each on its own down and up.

using TestSupport::Fingers;

// Finger 1 went down first and acts as the pointer, reported through HeldButton. The other fingers
// are tracked by id through FingerButton. The three parts share one scene, so the expected click
// counts add up from part to part.
TEST(UiFingerPress, SecondFingerClicksWhileThePointerIsHeldElsewhere) {
    PressScene s;
    Fingers f(s.input);
    f.Down(1, s.nowhere); // the pointer: a thumb on the walk stick
    s.Frame();
    f.Down(2, s.onPlay);
    s.Frame();
    EXPECT_EQ(s.ui.FingerButton(2), s.play);
    EXPECT_EQ(s.play->VisualState(), ButtonState::Pressed);
    // Move takes an offset, unlike MoveTo. The finger goes from (200, 150) to (210, 155), still on
    // Play, so this small drift must not cancel the press.
    f.Move(2, {10, 5});
    s.Frame();
    EXPECT_EQ(s.playClicks, 0) << "a press completes on the finger's up";
    f.Up(2);
    s.Frame();
    EXPECT_EQ(s.playClicks, 1);
    EXPECT_EQ(s.play->VisualState(), ButtonState::Normal);
    EXPECT_EQ(s.ui.FingerButton(2), nullptr);
    s.Frame();
    EXPECT_EQ(s.playClicks, 1);
    EXPECT_TRUE(s.input.MouseHeld(0)) << "the pointer is still down";
    // HeldButton stays null because the pointer went down on empty space. A button pressed by
    // another finger is not reported as the pointer's.
    EXPECT_EQ(s.ui.HeldButton(), nullptr);
    f.Up(1);
    s.Frame();

    // The pointer holds Quit while another finger taps Play: each button gets its own click, when
    // its own finger lifts.
    f.Down(1, s.onQuit);
    s.Frame();
    f.Down(3, s.onPlay);
    s.Frame();
    f.Up(3);
    s.Frame();
    EXPECT_EQ(s.playClicks, 2);
    EXPECT_EQ(s.quitClicks, 0);
    EXPECT_EQ(s.ui.HeldButton(), s.quit);
    EXPECT_EQ(s.quit->VisualState(), ButtonState::Pressed);
    f.Up(1);
    s.Frame();
    EXPECT_EQ(s.quitClicks, 1);
    EXPECT_EQ(s.playClicks, 2);

    // Two fingers beside the pointer tap both buttons in the same frames.
    f.Down(1, s.nowhere);
    f.Down(2, s.onPlay);
    f.Down(3, s.onQuit);
    s.Frame();
    f.Up(2);
    f.Up(3);
    s.Frame();
    EXPECT_EQ(s.playClicks, 3);
    EXPECT_EQ(s.quitClicks, 2);
}

TEST(UiFingerPress, ButtonHeldByThePointerAndAFingerLooksPressedWhileEitherIsOverIt) {
    PressScene s;
    Fingers f(s.input);
    f.Down(1, s.onPlay); // the pointer
    // The second finger lands at (220, 150), also inside Play's 100..300, so two separate presses
    // hold the same button.
    f.Down(2, s.onPlay + Vector2{20, 0});
    s.Frame();
    EXPECT_EQ(s.ui.HeldButton(), s.play);
    EXPECT_EQ(s.ui.FingerButton(2), s.play);
    f.MoveTo(1, s.nowhere);
    s.Frame();
    EXPECT_EQ(s.play->VisualState(), ButtonState::Pressed) << "the other finger is still on it";
    f.MoveTo(2, s.nowhere);
    s.Frame();
    EXPECT_EQ(s.play->VisualState(), ButtonState::Normal);
    f.MoveTo(1, s.onPlay);
    s.Frame();
    EXPECT_EQ(s.play->VisualState(), ButtonState::Pressed);
    // The finger lifts off it (no click); the pointer lifts on it (one click).
    f.Up(2);
    s.Frame();
    EXPECT_EQ(s.play->VisualState(), ButtonState::Pressed) << "the pointer still holds it";
    f.Up(1);
    s.Frame();
    EXPECT_EQ(s.playClicks, 1);
    EXPECT_EQ(s.play->VisualState(), ButtonState::Normal);
}

// Runs the pointer's release table with a second finger, so both kinds of press are held to the
// same rules and the same expected counts.
TEST(UiFingerPress, FingerLiftedAnywhereButOnItsButtonGivesNoClick) {
    for (const ReleaseCase& c : ReleaseCases()) {
        SCOPED_TRACE(c.what);
        PressScene s;
        Fingers f(s.input);
        // Finger 1 takes the role of the pointer and stays down on empty space. Finger 2 is then
        // tracked as an extra finger, not as the pointer.
        f.Down(1, s.nowhere);
        s.Frame();
        f.Down(2, c.down);
        s.Frame();
        for (Vector2 p : c.movesWhileHeld) {
            f.MoveTo(2, p);
            s.Frame();
        }
        f.Up(2);
        s.Frame();
        s.Frame();
        EXPECT_EQ(s.playClicks, c.play);
        EXPECT_EQ(s.quitClicks, c.quit);
        EXPECT_EQ(s.ui.FingerButton(2), nullptr);
        EXPECT_EQ(s.play->VisualState(), ButtonState::Normal);
    }
}

TEST(UiFingerPress, FingerPressIsBlockedAsThePointersIs) {
    struct Case {
        const char* what;
        // Exactly one of the two steps does something in each case. beforeDown keeps the press
        // from starting, while beforeUp spoils a press that has already begun.
        std::function<void(PressScene&)> beforeDown, beforeUp;
    };
    auto cover = [](PressScene& s) {
        Canvas* advert = s.MakeCanvas("Advert", 100);
        s.MakeImage(&advert->transform(), "Card", 0, 0, 0, 0)
            ->GetComponent<RectTransform>()
            ->StretchToParent();
    };
    auto nothing = [](PressScene&) {};
    // The panel covers 0..400 by 0..300 and is added to the menu after Play, so it lies over the
    // button on the same canvas. The card blocks from a canvas with a higher order instead.
    const Case cases[] = {
        {"a full-screen card on a canvas above", cover, nothing},
        {"a panel over the button",
         [](PressScene& s) { s.MakeImage(&s.menu->transform(), "Panel", 0, 0, 400, 300); }, nothing},
        {"the button not interactable", [](PressScene& s) { s.play->interactable = false; }, nothing},
        {"its canvas group not interactable",
         [](PressScene& s) { s.menu->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         nothing},
        {"a card put over it while held", nothing, cover},
        {"locked while held", nothing, [](PressScene& s) { s.play->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PressScene s;
        Fingers f(s.input);
        f.Down(1, s.nowhere);
        s.Frame();
        c.beforeDown(s);
        f.Down(2, s.onPlay);
        s.Frame();
        c.beforeUp(s);
        f.Up(2);
        s.Frame();
        s.Frame();
        EXPECT_EQ(s.playClicks, 0);
        // Not compared with Normal, because the cases that lock the button leave it in another
        // state. What matters is that no pressed look stays behind.
        EXPECT_NE(s.play->VisualState(), ButtonState::Pressed);
        EXPECT_EQ(s.ui.FingerButton(2), nullptr);
    }
}

TEST(UiFingerPress, ButtonRemovedWhileAFingerHoldsItIsForgotten) {
    PressScene s;
    Fingers f(s.input);
    f.Down(1, s.nowhere);
    f.Down(2, s.onPlay);
    s.Frame();
    // The finger is still down while its button goes away at the end of the next frame. Its later
    // up must do nothing, and the id must be usable again for a new press.
    s.world.Destroy(s.play->gameObject());
    s.Frame();
    EXPECT_EQ(s.ui.FingerButton(2), nullptr);
    f.Up(2);
    s.Frame();
    EXPECT_EQ(s.playClicks, 0);
    // The same finger id presses again on its next down.
    f.Down(2, s.onQuit);
    s.Frame();
    f.Up(2);
    s.Frame();
    EXPECT_EQ(s.quitClicks, 1);
}

// Press clicks at once, with no input and no frame, and reports through its result whether it did.
// A locked button and one on an inactive object are both refused, with one log line each.
TEST(UiPress, PressByCodeRefusesButtonsThatCannotBePressed) {
    PressScene s;
    EXPECT_TRUE(s.play->Press());
    EXPECT_EQ(s.playClicks, 1);

    ScopedLogCapture cap;
    s.play->interactable = false;
    EXPECT_FALSE(s.play->Press());
    s.quit->gameObject()->SetActive(false);
    EXPECT_FALSE(s.quit->Press());
    EXPECT_EQ(s.playClicks, 1);
    EXPECT_EQ(s.quitClicks, 0);
    EXPECT_EQ(cap->Count("not interactable"), 2u);
}

// ---------------------------------------------------------------------------------------------
// Driver helpers.

TEST(UiDriverHelpers, ActiveButtonsInHierarchyOrderWithTheirOperations) {
    PressScene s;
    Button* settings = s.MakeButton(&s.menu->transform(), "Settings", 0, 0, 10, 10);
    settings->interactable = false; // listed: the driver reports it as disabled
    // Settings was created last but moves to the front, so the expected list shows that hierarchy
    // order is used, not creation order.
    settings->transform().SetSiblingIndex(0);
    Button* hidden = s.MakeButton(&s.menu->transform(), "Hidden", 0, 0, 10, 10);
    hidden->gameObject()->SetActive(false);

    std::vector<std::string> names;
    for (Button* b : UiEventSystem::ActiveButtons(s.world))
        names.push_back(b->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Settings", "Play", "Quit"}));
    EXPECT_EQ(s.play->OperationNames(), (std::vector<std::string>{"PlayPressed"}));
    // Settings was made without a click counter and so has no listener to name, while Play lists
    // the one that MakeButton attached.
    EXPECT_TRUE(settings->OperationNames().empty());
}

TEST(UiDriverHelpers, ScreenCenterOfNothingIsNowhere) {
    PressScene s;
    ScopedLogCapture cap;
    // The cast picks the RectTransform overload, since a bare nullptr doesn't say which pointer
    // type is meant. The NaN result has to be checked with isnan because NaN never compares equal,
    // not even to itself.
    Vector2 p = UiEventSystem::ScreenCenter(static_cast<const RectTransform*>(nullptr));
    EXPECT_TRUE(cap->Contains("no element"));
    EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y));
    EXPECT_EQ(UiEventSystem::HitTest(s.world, p), nullptr);
    s.input.QueueTap(p); // dropped with a log line, never a press at (0, 0)
    EXPECT_EQ(s.input.QueuedCount(), 0u);
}

TEST(UiDriverHelpers, RaycastNamesTheBlockerForDiagnostics) {
    PressScene s;
    Canvas* advert = s.MakeCanvas("Advert", 50);
    Image* card = s.MakeImage(&advert->transform(), "Card", 0, 0, 0, 0);
    card->GetComponent<RectTransform>()->StretchToParent();
    // Raycast reports what was hit even when that is no button, which is how a failed press can be
    // explained. HitTest gives just the button, so for the same point it returns null.
    UiHit hit = UiEventSystem::Raycast(s.world, s.onPlay);
    EXPECT_EQ(hit.target, card->gameObject());
    EXPECT_EQ(hit.button, nullptr);
    EXPECT_FALSE(hit.pressable);
    EXPECT_EQ(UiEventSystem::HitTest(s.onPlay), nullptr) << "the current world's helper agrees";
}

} // namespace
