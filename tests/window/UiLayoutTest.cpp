// What the UI pass would draw, read back from its vertex batch: order, colours, fills, text placement,
// and that what is drawn is what the hit test presses, at any screen size.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "app/GameApp.h"
#include "platform/core/Debug.h"
#include "platform/input/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"

namespace {

using namespace WindowTest;
using Kind = Sdl::UiElement::Kind;

// Reads back the batch of elements, vertices and draws that the UI pass produces, so drawing is
// checked without looking at pixels. A fixture test places boxes and labels, calls Build and looks
// elements up in the batch; a field changed afterwards shows only after another Build. Inside
// compares rects with a small slack and serves the text placement test. The parameterised suite
// boots the game itself and compares where buttons are drawn with what the hit test returns at
// several screen sizes.
bool Inside(const Rect& inner, const Rect& outer, float slack = 1.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

// Canvases are taken by sorting order, here -5, the fixture's default, 5 and 9. Within a canvas
// the walk goes down the tree, a parent before its children and siblings in order.
TEST_F(UiFixture, ParentsUnderChildrenLaterSiblingsOverEarlierCanvasesBySortingOrder) {
    Image* parent = Box("Parent", 0, 0, 400, 400, Color::White());
    Box(&parent->transform(), "ChildA", 10, 10, 50, 50, Color::Black());
    Box(&parent->transform(), "ChildB", 20, 20, 50, 50, Color::Black());
    Box("After", 0, 0, 10, 10, Color::Black());
    GameObject* top = world.CreateGameObject("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Box(&top->transform(), "OnTop", 0, 0, 10, 10, Color::Black());
    // Created after the other two canvases but expected first, so sorting order outranks creation
    // order.
    GameObject* bottom = world.CreateGameObject("BottomCanvas");
    bottom->AddComponent<Canvas>()->sortingOrder = -5;
    Box(&bottom->transform(), "Below", 0, 0, 10, 10, Color::Black());
    // A canvas nested in another is drawn in its own turn, not inside its parent's tree.
    GameObject* nested = world.CreateGameObject("Nested", &parent->transform());
    // Its parent sits in the fixture's canvas, yet 9 lifts it above the canvas sorted at 5.
    nested->AddComponent<Canvas>()->sortingOrder = 9;
    Box(&nested->transform(), "InNested", 0, 0, 10, 10, Color::Black());
    world.Frame(0);
    Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Below", "Parent", "ChildA", "ChildB", "After", "OnTop",
                                                 "InNested"}));
}

TEST_F(UiFixture, HiddenDisabledAndRemovedElementsAreNotDrawn) {
    Image* shown = Box("Shown", 0, 0, 10, 10, Color::White());
    Image* off = Box("Off", 0, 0, 10, 10, Color::White());
    off->gameObject()->SetActive(false);
    Image* disabled = Box("Disabled", 0, 0, 10, 10, Color::White());
    disabled->SetEnabled(false);
    Image* parentOff = Box("ParentOff", 0, 0, 10, 10, Color::White());
    // This child is itself active and enabled, and only its parent's state hides it.
    Box(&parentOff->transform(), "UnderOff", 0, 0, 10, 10, Color::White());
    parentOff->gameObject()->SetActive(false);
    Image* gone = Box("Gone", 0, 0, 10, 10, Color::White());
    world.Destroy(gone->gameObject());
    world.Frame(0);
    Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Shown"}));
    (void)shown;
}

TEST_F(UiFixture, ColourCarriesEveryCanvasGroupAlphaAndTheButtonState) {
    GameObject* faded = world.CreateGameObject("Faded", &canvas->transform());
    PlaceBox(faded, 0, 0, 1280, 720);
    // Nested group alphas multiply: 0.5 * 0.5 is 0.25, so the image's own 0.8 comes out as 0.2.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = world.CreateGameObject("Inner", &faded->transform());
    PlaceBox(inner, 0, 0, 640, 720);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = Box(&inner->transform(), "Img", 0, 0, 100, 100, Color(1, 0, 0, 0.8f));
    Image* normal = Box("Normal", 200, 0, 100, 100, Color(0.2f, 0.6f, 0.2f));
    normal->gameObject()->AddComponent<Button>();
    Image* locked = Box("Locked", 400, 0, 100, 100, Color(0.2f, 0.6f, 0.2f));
    locked->gameObject()->AddComponent<Button>()->interactable = false;
    world.Frame(0);
    Build();
    EXPECT_NEAR(batch.Find(img->gameObject(), Kind::Image)->color.a, 0.8f * 0.25f, 1e-5);
    EXPECT_EQ(batch.Find(normal->gameObject(), Kind::Image)->color, normal->color);
    Color grey = batch.Find(locked->gameObject(), Kind::Image)->color;
    // Equal channels mean the green was removed altogether, not merely dimmed.
    EXPECT_FLOAT_EQ(grey.r, grey.g);
    EXPECT_FLOAT_EQ(grey.g, grey.b);
    EXPECT_LE(grey.r, 0.40f) << "white labels keep their contrast on a disabled button";

    // Held down under the finger: darker; dragged off it: normal again.
    auto& input = world.GetOrAddSystem<InputSystem>();
    // Normal covers x 200 to 300 and y 0 to 100, so this point is inside it. Queued input takes
    // effect in the next frame, hence the Frame call before Build.
    input.QueuePointerMove({250, 50});
    input.QueueMouseDown(0);
    world.Frame(1.0 / 60);
    Build();
    Color held = batch.Find(normal->gameObject(), Kind::Image)->color;
    EXPECT_LT(held.g, normal->color.g * 0.9f);
    // No release is queued, so the button is still down and the pressed tint must depend on the
    // pointer being over it as well.
    input.QueuePointerMove({900, 500});
    world.Frame(1.0 / 60);
    Build();
    EXPECT_EQ(batch.Find(normal->gameObject(), Kind::Image)->color, normal->color);
}

TEST_F(UiFixture, FillsCoverTheirShareOfTheRectFromTheirOrigin) {
    struct Case {
        FillMethod method;
        bool clockwise;
        float fill;
    };
    // The last two rows are the limits: zero must leave no area, and 7 must count as a full bar.
    const Case cases[] = {
        {FillMethod::Horizontal, true, 0.3f},  {FillMethod::Vertical, true, 0.6f},
        {FillMethod::Radial360, true, 0.125f}, {FillMethod::Radial360, true, 0.25f},
        {FillMethod::Radial360, true, 0.5f},   {FillMethod::Radial360, false, 0.75f},
        {FillMethod::Radial360, true, 1.0f},   {FillMethod::Horizontal, true, 0.0f},
        {FillMethod::Horizontal, true, 7.0f},
    };
    Image* img = Box("Bar", 100, 100, 200, 200, Color::White());
    // No frame runs inside this loop, because Build reads the fill fields straight from the image.
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.fill;
        Build();
        // For a fill of 0.125 the expected area is 5000. That is the triangle between the centre,
        // the middle of the top edge and the top corner, 100 * 100 / 2.
        float share = std::clamp(c.fill, 0.0f, 1.0f);
        // A square's pie is exactly its share of the area at these fractions (eighths of a turn).
        EXPECT_NEAR(TotalArea(), 200.0 * 200.0 * share, 1.0)
            << "method " << int(c.method) << " fill " << c.fill;
    }
    // Where the fill starts: left edge, bottom edge, twelve o'clock going the chosen way.
    img->fillMethod = FillMethod::Horizontal;
    // Half of the 200 wide box is 100, measured from its left edge at x = 100. The vertical case
    // reuses this amount from the bottom edge.
    img->fillAmount = 0.5f;
    Build();
    EXPECT_EQ(batch.elements[0].ink, (Rect{100, 100, 100, 200}));
    img->fillMethod = FillMethod::Vertical;
    Build();
    EXPECT_EQ(batch.elements[0].ink, (Rect{100, 100, 200, 100}));
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.25f;
    for (bool clockwise : {true, false}) {
        img->fillClockwise = clockwise;
        Build();
        // The starting values lie far outside the box, so the first vertex replaces them.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
        for (const auto& v : batch.vertices) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y);
        }
        // The box's centre is (200, 200), and y grows upwards, so the top half begins at 200.
        EXPECT_FLOAT_EQ(minY, 200) << "a quarter from twelve o'clock stays in the top half";
        // The clockwise quarter spans x 200 to 300 and the other one 100 to 200, so the edge they
        // share is the minimum of one and the maximum of the other.
        EXPECT_FLOAT_EQ(clockwise ? minX : maxX, 200) << (clockwise ? "clockwise: right" : "counter: left");
    }
}

TEST_F(UiFixture, TextStaysInsideItsRectForEveryAlignmentAndWraps) {
    // The index is cast straight to TextAnchor. The lookups below rely on 0 being the upper left,
    // 4 the middle and 8 the lower right.
    for (int a = 0; a < 9; ++a) {
        Text* t = Label(&canvas->transform(), "L" + std::to_string(a), "Pick a level", 100, 100, 500, 200, 40,
                        static_cast<TextAnchor>(a));
        // Alternating the weight puts both the regular and the bold face through the same check.
        t->bold = a % 2 == 0;
    }
    // Too long for one line: wrapped at spaces, still inside its box.
    Text* longText = Label(&canvas->transform(), "Long", "Find the red key and open the kitchen door", 700,
                           100, 300, 400, 36, TextAnchor::UpperLeft);
    world.Frame(0);
    Build();
    for (const auto& e : batch.elements) {
        // An assertion that stops the test, since the ink checks that follow are meant for text
        // and nothing else was placed.
        ASSERT_EQ(e.kind, Kind::Text);
        EXPECT_GT(e.ink.width, 0) << e.source->name;
        EXPECT_TRUE(Inside(e.ink, e.rect)) << e.source->name << " ink " << e.ink.x << "," << e.ink.y << " "
                                           << e.ink.width << "x" << e.ink.height;
    }
    const Sdl::UiElement* upperLeft = batch.Find(world.Find("Canvas/L0"), Kind::Text);
    const Sdl::UiElement* lowerRight = batch.Find(world.Find("Canvas/L8"), Kind::Text);
    const Sdl::UiElement* middle = batch.Find(world.Find("Canvas/L4"), Kind::Text);
    EXPECT_LT(upperLeft->ink.x, middle->ink.x);
    EXPECT_GT(upperLeft->ink.y, middle->ink.y);
    EXPECT_GT(lowerRight->ink.xMax(), middle->ink.xMax());
    // The labels' box runs from x = 100 to 600, which puts its centre at 350.
    EXPECT_NEAR(middle->ink.Center().x, 350, 3);
    // More than 72 units of ink cannot come from one line at size 36, so the text did wrap.
    EXPECT_GT(batch.Find(longText->gameObject(), Kind::Text)->ink.height, 36 * 2) << "it took several lines";
}

TEST_F(UiFixture, TextSizeFollowsTheCanvasScaleAndOddCharactersStillDraw) {
    Text* t = Label(&canvas->transform(), "Sum", "12 ÷ 4", 0, 0, 640, 200, 72);
    world.Frame(0);
    Build();
    // The ink rect is copied out because the next Build refills the batch.
    Rect at720 = batch.Find(t->gameObject(), Kind::Text)->ink;
    // A glyph is a quad of two triangles, which is six vertices.
    size_t quads720 = batch.vertices.size() / 6;
    EXPECT_EQ(quads720, 4u) << "four visible glyphs (spaces have none), the division sign among them";
    // Twice the reference size in both directions, so the canvas scale is 2 and the ink should
    // double too.
    Screen::SetSize(world, 2560, 1440);
    Build();
    Rect at1440 = batch.Find(t->gameObject(), Kind::Text)->ink;
    EXPECT_NEAR(at1440.height / at720.height, 2.0, 0.1);
    EXPECT_NEAR(at1440.width / at720.width, 2.0, 0.1);

    // Broken bytes draw as the replacement mark, not as nothing and not as a crash.
    t->text = std::string("a\xff\xfe"
                          "b");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it. Four quads are expected again: a, one mark for each bad byte, and b.
    Build();
    EXPECT_EQ(batch.vertices.size() / 6, 4u);
}

TEST_F(UiFixture, BadValuesDrawNothingOrSomethingSafe) {
    Image* nanPos = Box("NanPos", 0, 0, 100, 100, Color::White());
    // A position that is not a number drops the element from the batch entirely, unlike a bad
    // alpha, which leaves an entry behind.
    nanPos->GetComponent<RectTransform>()->anchoredPosition = {std::nanf(""), 0};
    Image* nanAlpha = Box("NanAlpha", 0, 0, 100, 100, Color(1, 1, 1, std::nanf("")));
    Image* radius = Box("HugeRadius", 0, 0, 100, 40, Color::White());
    // The box is 100 by 40, so the radius has to be cut to half the shorter side, 20.
    radius->cornerRadius = 1e9f;
    Text* huge = Label(&canvas->transform(), "Huge", "A", 0, 0, 100, 100, 100000);
    Text* negative = Label(&canvas->transform(), "Negative", "A", 0, 0, 100, 100, -5);
    Text* empty = Label(&canvas->transform(), "Empty", "", 0, 0, 100, 100, 20);
    world.Frame(0);
    Build();
    EXPECT_EQ(batch.Find(nanPos->gameObject(), Kind::Image), nullptr);
    const auto* a = batch.Find(nanAlpha->gameObject(), Kind::Image);
    ASSERT_NE(a, nullptr);
    // Put as "not greater than zero" because comparisons with NaN are false, so the check accepts
    // a zero alpha and an untouched NaN alike.
    EXPECT_FALSE(a->color.a > 0) << "not a number draws nothing";
    for (const auto& v : batch.vertices)
        EXPECT_LE(v.radius, 20.0f) << "a corner never rounds past half the side";
    EXPECT_GT(batch.Find(huge->gameObject(), Kind::Text)->ink.height, 1000)
        << "magnified from the largest bake";
    // Negative sizes and empty strings still get an element, only one with no ink, so the lookup
    // does not return null.
    EXPECT_EQ(batch.Find(negative->gameObject(), Kind::Text)->ink.width, 0);
    EXPECT_EQ(batch.Find(empty->gameObject(), Kind::Text)->ink.width, 0);
}

TEST_F(UiFixture, WhatAnOpaquePanelDrawnLaterHidesIsLeftOut) {
    // Spans 100 to 300 both ways, well within the dialog's 50 to 650 by 50 to 350. Partly reaches
    // x = 700, so 50 units of it stick out.
    Image* under = Box("Under", 100, 100, 200, 200, Color(1, 0, 0));
    Text* label = Label(&under->transform(), "Label", "Hidden", 0, 0, 200, 200, 30);
    Image* partly = Box("Partly", 500, 100, 200, 200, Color(1, 0, 0));
    Box("Dialog", 50, 50, 600, 300, Color(1, 1, 1)); // covers Under whole, Partly only in part
    Image* glass = Box("Glass", 0, 0, 1280, 720, Color(0, 0, 0, 0.5f));
    Image* rounded = Box("Rounded", 800, 0, 400, 400, Color(0, 0, 1));
    rounded->cornerRadius = 40;
    Image* underRounded = Box(&canvas->transform(), "UnderRounded", 900, 100, 100, 100, Color(1, 0, 0));
    // Moved to the front of the sibling list so that it is drawn before Rounded. Left in creation
    // order it would lie on top and prove nothing about being covered.
    underRounded->transform().SetSiblingIndex(0);
    world.Frame(0);
    Build();
    // Dereferencing the result works because a hidden element keeps its entry in the batch and is
    // only flagged.
    auto hidden = [&](const GameObject* go, Kind k) { return batch.Find(go, k)->hidden; };
    EXPECT_TRUE(hidden(under->gameObject(), Kind::Image));
    EXPECT_TRUE(hidden(label->gameObject(), Kind::Text));
    EXPECT_FALSE(hidden(partly->gameObject(), Kind::Image));
    // The box lies wholly inside Rounded and clear of its corners, yet it stays: a panel with
    // rounded corners is not counted as a cover at all.
    EXPECT_FALSE(hidden(underRounded->gameObject(), Kind::Image))
        << "see-through and rounded panels hide nothing";
    EXPECT_FALSE(batch.coversScreen) << "the full-screen one is see-through";
    // What is left is what the GPU gets: every kept element's vertices, and only those.
    size_t kept = 0;
    for (const auto& e : batch.elements)
        if (!e.hidden) kept += e.vertexCount;
    EXPECT_EQ(batch.vertices.size(), kept);
    size_t inDraws = 0;
    // The draw ranges must add up to the same total, so no range still counts vertices of a hidden
    // element.
    for (const auto& d : batch.draws)
        inDraws += d.count;
    EXPECT_EQ(inDraws, kept);
    // Making the full-screen panel opaque turns it into a cover. Hiding is worked out anew by
    // Build, and only for what was drawn earlier.
    glass->color.a = 1;
    Build();
    EXPECT_TRUE(batch.coversScreen);
    EXPECT_TRUE(hidden(partly->gameObject(), Kind::Image));
    EXPECT_FALSE(hidden(rounded->gameObject(), Kind::Image)) << "drawn after the cover";
}

TEST_F(UiFixture, SliderShowsItsValueAndDimsWhenLocked) {
    GameObject* go = world.CreateGameObject("Volume", &canvas->transform());
    PlaceBox(go, 100, 100, 400, 40);
    auto* slider = go->AddComponent<Slider>();
    // With a knob 40 wide its centre runs from x = 120 to 480, so a value of 0.25 should end the
    // ink at 210.
    slider->SetValueWithoutNotify(0.25f);
    world.Frame(0);
    Build();
    const Sdl::UiElement* e = batch.Find(go, Kind::Slider);
    ASSERT_NE(e, nullptr);
    // The knob's centre travels between the rect's ends less half a knob each side.
    EXPECT_NEAR(e->ink.xMax(), 120 + (480 - 120) * 0.25f, 0.5f);
    // The element pointer refers into the batch, which the next Build refills, so the colour is
    // copied now and the element looked up again afterwards.
    Color on = e->color;
    slider->interactable = false;
    Build();
    Color locked = batch.Find(go, Kind::Slider)->color;
    EXPECT_NE(locked, on);
    EXPECT_NEAR(locked.r, locked.g, 1e-6) << "a locked slider's fill is grey";
}

// The game's own menus: after any resize, pressing where a button is drawn presses that button.
class DrawnIsPressed : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DrawnIsPressed, AtEveryScreenSize) {
    App::Options options;
    options.headless = true;
    // The game keeps its data under the test's temporary directory.
    options.dataDir = ::testing::TempDir() + "/drawn-is-pressed";
    App::GameApp game(options);
    game.Boot();
    Engine::World& world = game.world();
    world.Frames(120, 1.0 / 60); // past any opening animation of the menu
    auto [w, h] = GetParam();
    // The size changes after the menu is up and no frame follows, so both the drawing and the hit
    // test must work from the new size at once.
    ASSERT_TRUE(Screen::SetSize(world, w, h));
    Sdl::UiRenderer ui(SharedFont());
    Sdl::UiBatch batch;
    ui.Build(world, batch);
    int checked = 0;
    for (Button* b : UiEventSystem::ActiveButtons(world)) {
        const Sdl::UiElement* drawn = batch.Find(b->gameObject(), Kind::Image);
        // Locked buttons and buttons without a drawn image have no spot that ought to respond, so
        // they are passed over.
        if (!b->IsInteractable() || !drawn) continue;
        Vector2 p = drawn->rect.Center();
        // What is drawn on top there (labels let presses through, as content makes them).
        const Sdl::UiElement* top = nullptr;
        // Elements are stored bottom first, so the last one containing the point is the one on
        // top.
        for (const auto& e : batch.elements) {
            if (e.kind == Kind::Text) {
                auto* t = e.source->GetComponent<Text>();
                // Text that does not take raycasts is ignored, or a button's own label would be
                // chosen although presses fall through it.
                if (!t || !t->raycastTarget) continue;
            }
            if (e.rect.Contains(p)) top = &e;
        }
        // The search goes up through parents because the top element may be a child of the button,
        // such as an icon.
        if (!top || top->source->GetComponentInParent<Button>() != b)
            continue; // covered: not this button's spot
        EXPECT_EQ(UiEventSystem::HitTest(world, p), b) << b->Name() << " at " << w << "x" << h;
        ++checked;
    }
    // The loop skips buttons freely, and this count keeps it from passing without having compared
    // anything.
    EXPECT_GE(checked, 3) << "the menu shows several buttons to press";
}

// Three sizes share the 16:9 shape at different scales. 1000x800 and the upright 720x1280 change
// the proportions, which moves the layout rather than just scaling it.
INSTANTIATE_TEST_SUITE_P(Sizes, DrawnIsPressed,
                         ::testing::Values(std::pair{1280, 720}, std::pair{960, 540}, std::pair{1000, 800},
                                           std::pair{2560, 1440}, std::pair{720, 1280}));

} // namespace
