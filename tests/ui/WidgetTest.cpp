/*
 * Sets up UI components in code and reads rectangles, group alpha, slider values, typed text and
 * image fill straight back from them. No test here runs a frame, so results must be right as soon
 * as a field is assigned or a method returns. Tests that need objects build their own UiWorld, or
 * a NameField that extends it with a wired input field. Bad numbers and broken bytes appear
 * throughout; where a message is expected, a ScopedLogCapture is created before the call that logs
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestSupport.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Layout is float arithmetic, so each side may be off by a thousandth of a pixel.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST(RectLayout, AnchorsPivotAndSizeThroughTheParentChain) {
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("C");
    // A 400x200 panel centred on the screen.
    GameObject* panel = u.world.CreateGameObject("Panel", &canvas->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    // Only the size is given, so the default anchors and pivot must centre the panel: (1280 - 400)
    // / 2 = 440 and (720 - 200) / 2 = 260.
    prt->sizeDelta = {400, 200};
    ExpectRect(prt->ScreenRect(), 440, 260, 400, 200);

    // A child's size is the span between its anchors plus sizeDelta, and its pivot sits at the
    // anchor point plus the offset. In the top-right case the anchor is the panel's corner (840,
    // 460); the offset moves it to (830, 450), and pivot (1, 1) puts the child's own top-right
    // corner there, so it starts at (730, 400).
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected; // screen pixels
    };
    // In the last row the width would be 400 - 500 = -100 and becomes 0. It has to be clamped
    // before the pivot is applied: half of 0 taken from the centre 640 leaves x at 640, while half
    // of -100 would move it to 690.
    const Case cases[] = {
        {"centre point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50}},
        {"top-right corner, pivot on the corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {730, 400, 100, 50}},
        {"stretched with 10 padding", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {450, 270, 380, 180}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {440, 265, 400, 40}},
        {"too much negative size is empty",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-500, -20},
         {640, 270, 0, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The children pile up under one panel, but each is placed from the panel's rectangle
        // alone, so earlier rows do not affect later ones.
        GameObject* child = u.world.CreateGameObject(c.what, &panel->transform());
        auto* rt = child->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        ExpectRect(rt->ScreenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(RectLayout, CanvasAndObjectsWithoutOwnRectUseWhatIsAbove) {
    UiWorld u;
    // SetScreenSize acts at once, whereas a size queued with QueueScreenSize would wait for a
    // frame that this test never runs. The larger screen makes reference units and pixels differ,
    // so a missing scale shows up.
    ASSERT_TRUE(u.input.SetScreenSize(1920, 1080));
    Canvas* canvas = u.MakeCanvas("C");
    auto* crt = canvas->gameObject()->AddComponent<RectTransform>();
    crt->sizeDelta = {10, 10}; // ignored: a canvas always covers the screen
    ExpectRect(crt->ScreenRect(), 0, 0, 1920, 1080);

    GameObject* panel = u.world.CreateGameObject("Panel", &canvas->transform());
    PlaceBox(panel, 100, 100, 200, 100); // reference units, 1.5 px each here
    // Neither Folder nor Label is given a RectTransform, so the text has to take its rectangle
    // from Panel two levels up: (100, 100, 200, 100) times 1.5 is (150, 150, 300, 150).
    GameObject* folder = u.world.CreateGameObject("Folder", &panel->transform());
    GameObject* label = u.world.CreateGameObject("Label", &folder->transform());
    auto* text = label->AddComponent<Text>();
    ExpectRect(text->ScreenRect(), 150, 150, 300, 150);
}

TEST(RectLayout, OutsideAnyCanvasLaysOutAgainstTheScreen) {
    UiWorld u;
    GameObject* loose = u.world.CreateGameObject("Loose");
    // With no canvas above it the box is placed against the screen, and at the default size its
    // numbers come back unscaled.
    auto* rt = PlaceBox(loose, 10, 20, 30, 40);
    ExpectRect(rt->ScreenRect(), 10, 20, 30, 40);
    EXPECT_EQ(rt->canvas(), nullptr);
}

// The left edge belongs to a rectangle and the right edge does not, so x = 100 hits only the right
// one. An empty rectangle holds nothing, not even its origin. NaN has to count as outside too,
// which a test written as "not below and not above" would get wrong, since comparisons with NaN
// are false.
TEST(RectLayout, RectContainsIsHalfOpenSoNeighboursNeverShareAPoint) {
    Rect left{0, 0, 100, 50}, right{100, 0, 100, 50};
    EXPECT_TRUE(left.Contains({0, 0}));
    EXPECT_FALSE(left.Contains({100, 25}));
    EXPECT_TRUE(right.Contains({100, 25}));
    EXPECT_FALSE(Rect{}.Contains({0, 0}));
    EXPECT_FALSE((Rect{NAN, 0, 10, 10}).Contains({5, 5}));
}

// ---------------------------------------------------------------------------------------------
// Groups

TEST(CanvasGroupRules, AlphaMultipliesFlagsCombineAndDisabledGroupsAreIgnored) {
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("C");
    auto* outer = canvas->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    GameObject* panel = u.world.CreateGameObject("Panel", &canvas->transform());
    auto* inner = panel->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    auto* image = u.MakeImage(&panel->transform(), "Image", 0, 0, 10, 10);
    image->color.a = 0.8f;

    // Both groups above the image multiply with its own colour alpha: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(image->EffectiveAlpha(), 0.2f, 1e-6f);
    // A disabled group drops out of the product, leaving 0.5 * 0.8 = 0.4.
    inner->SetEnabled(false);
    EXPECT_NEAR(image->EffectiveAlpha(), 0.4f, 1e-6f);
    // With inner still disabled only outer counts, and 3 is taken as 1, so the image's own 0.8
    // remains.
    outer->alpha = 3; // clamped
    EXPECT_NEAR(image->EffectiveAlpha(), 0.8f, 1e-6f);
    outer->alpha = NAN;
    EXPECT_NEAR(image->EffectiveAlpha(), 0.8f, 1e-6f) << "a broken alpha must not hide the menu";

    // Inner has to be enabled again first, because a disabled group's flags would be ignored.
    // Clearing interactable leaves raycast blocking as it was; the two flags are looked up
    // separately.
    inner->SetEnabled(true);
    inner->interactable = false;
    EXPECT_FALSE(CanvasGroup::InteractableAt(image->gameObject()));
    EXPECT_TRUE(CanvasGroup::InteractableAt(canvas->gameObject())) << "groups apply downwards only";
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(image->gameObject()));
}

// ---------------------------------------------------------------------------------------------
// Slider

TEST(SliderValue, SetValueClampsAndRounds) {
    struct Case {
        float min, max;
        bool whole;
        float in, out;
    };
    // A whole-number slider must end on a whole number inside its bounds. 0.5..2.5 contains 1 and
    // 2, so 2.6 gives 2, where plain rounding would give 3, and 0.4 gives 1. 0.2..0.8 contains
    // none, so 5 is only clamped to 0.8. Infinity clamps to a bound like any large number.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},        {0, 1, false, 7, 1},
        {0, 1, false, INFINITY, 1},  {0, 1, false, -INFINITY, 0}, {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4},      {0, 10, true, 12, 10},       {0.5f, 2.5f, true, 2.6f, 2},
        {0.5f, 2.5f, true, 0.4f, 1}, {0.2f, 0.8f, true, 5, 0.8f}, {-5, 5, false, -5, -5},
        {3, 3, false, 9, 3},
    };
    UiWorld u;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + (c.whole ? " whole" : "") +
                     " <- " + std::to_string(c.in));
        auto* s = u.world.CreateGameObject("Slider")->AddComponent<Slider>();
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->SetValue(c.in);
        EXPECT_FLOAT_EQ(s->value(), c.out);
    }
}

TEST(SliderValue, NotifiesOnlyRealChanges) {
    UiWorld u;
    auto* s = u.world.CreateGameObject("Volume")->AddComponent<Slider>();
    s->maxValue = 10;
    std::vector<float> heard;
    // The listener reads the slider itself, so the new value has to be stored before the event
    // fires.
    s->onValueChanged.AddListener([&] { heard.push_back(s->value()); });
    s->SetValue(5);
    s->SetValue(5);
    s->SetValue(20);
    s->SetValue(11); // still clamped to 10: no change
    s->SetValueWithoutNotify(2);
    s->SetNormalizedValue(0.5f);
    // 5 is heard once, 20 arrives as 10, and 11 clamps to the same 10 and stays silent. The value
    // is then set to 2 without notice, so the normalized 0.5, which is 5 on a range of 0 to 10, is
    // a change again.
    EXPECT_EQ(heard, (std::vector<float>{5, 10, 5}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

TEST(SliderValue, BoundsMovedLaterStillHoldAndBadInputIsLogged) {
    UiWorld u;
    auto* s = u.world.CreateGameObject("Level")->AddComponent<Slider>();
    // The value must respect bounds assigned after it was stored, so it reads 1 although SetValue
    // was never called. Equal bounds give a normalized value of 0, where dividing by their
    // difference would have no usable result.
    s->minValue = 1; // value 0 was never set inside 1..1
    EXPECT_FLOAT_EQ(s->value(), 1);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0) << "equal bounds";
    s->maxValue = 10;
    s->SetValue(8);
    s->maxValue = 5; // a designer shrinks the range
    EXPECT_FLOAT_EQ(s->value(), 5);

    ScopedLogCapture cap;
    // NaN cannot be clamped, so it is refused and the slider keeps reading 5.
    s->SetValue(NAN);
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_TRUE(cap->Contains("not a number"));
    // Reversed bounds are logged but still work as the range 5..9: 7 passes unchanged and 1 is
    // raised to 5.
    s->minValue = 9; // reversed: 9..5
    s->SetValue(7);
    EXPECT_FLOAT_EQ(s->value(), 7);
    s->SetValue(1);
    EXPECT_FLOAT_EQ(s->value(), 5);
    EXPECT_TRUE(cap->Contains("not in order"));
}

// ---------------------------------------------------------------------------------------------
// Input field and text

struct NameField : UiWorld {
    InputField* field = world.CreateGameObject("NameField")->AddComponent<InputField>();
    Text* shown = world.CreateGameObject("Shown")->AddComponent<Text>();
    std::vector<std::string> changed, ended;
    NameField() {
        field->textComponent = shown;
        field->onValueChanged.AddListener([this](const std::string& s) { changed.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); }, "NameEntered");
    }
};

TEST(InputFieldEdit, CharacterLimitCountsCharactersNotBytes) {
    struct Case {
        int limit;
        const char* in;
        const char* out;
    };
    // In UTF-8 "Åsa!" is four characters in five bytes, and limit 3 keeps "Åsa", which is four
    // bytes; counting bytes would lose the last letter. In the second row limit 2 keeps 8 of 12
    // bytes. Zero and negative limits both mean no limit.
    const Case cases[] = {
        {3, "Åsa!", "Åsa"},
        {2, "\xF0\x9F\x90\xB1\xF0\x9F\x90\xB6\xF0\x9F\x90\xB0",
         "\xF0\x9F\x90\xB1\xF0\x9F\x90\xB6"}, // three animals
        {0, "no limit at all", "no limit at all"},
        {-4, "negative is none", "negative is none"},
        {5, "Kim", "Kim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        NameField f;
        f.field->characterLimit = c.limit;
        EXPECT_TRUE(f.field->SetTextAndEndEdit(c.in));
        // The shortened text, not the typed one, must reach the field, the shown Text and the
        // end-edit listener alike.
        EXPECT_EQ(f.field->text(), c.out);
        EXPECT_EQ(f.shown->text, c.out);
        EXPECT_EQ(f.ended, (std::vector<std::string>{c.out}));
    }
}

// Entering the same name again changes nothing, so changed gets no second entry, but the edit
// still ends and onEndEdit listeners hear the name each time.
TEST(InputFieldEdit, EndEditFiresEvenWithoutAChangeButValueChangedDoesNot) {
    NameField f;
    f.field->SetTextAndEndEdit("Mia");
    f.field->SetTextAndEndEdit("Mia");
    EXPECT_EQ(f.changed, (std::vector<std::string>{"Mia"}));
    EXPECT_EQ(f.ended, (std::vector<std::string>{"Mia", "Mia"}));
    EXPECT_EQ(f.field->onEndEdit.ListenerNames(), (std::vector<std::string>{"NameEntered"}));
}

TEST(InputFieldEdit, OddTextAndUnusableFieldsAreLoggedAndSafe) {
    NameField f;
    ScopedLogCapture cap;
    // The escape ends at FF because n is not a hex digit. That single byte is replaced by U+FFFD
    // and the letters around it stay.
    f.field->SetTextAndEndEdit("Jo\xFFn");
    EXPECT_EQ(f.field->text(), "Jo\xEF\xBF\xBDn");
    EXPECT_TRUE(cap->Contains("UTF-8"));

    // A field that is not interactable and a field on an inactive object both refuse text: the
    // call returns false, logs a line and fires no event, so ended keeps only the first entry.
    f.field->interactable = false;
    EXPECT_FALSE(f.field->SetTextAndEndEdit("Ignored"));
    f.field->interactable = true;
    f.field->gameObject()->SetActive(false);
    EXPECT_FALSE(f.field->SetTextAndEndEdit("Ignored"));
    EXPECT_EQ(cap->Count("typed text was ignored"), 2u);
    EXPECT_EQ(f.ended.size(), 1u);

    f.field->gameObject()->SetActive(true);
    // The Text is destroyed while the field is still wired to it. The field has to notice this,
    // log it and still accept the new text for itself.
    f.world.DestroyImmediate(f.shown->gameObject());
    EXPECT_TRUE(f.field->SetTextAndEndEdit("Ada"));
    EXPECT_EQ(f.field->text(), "Ada");
    EXPECT_TRUE(cap->Contains("text component is gone"));
}

// An exception from a listener must not leave the call: it is logged once, SetTextAndEndEdit still
// returns true and onEndEdit runs as usual.
TEST(InputFieldEdit, ThrowingListenerIsOneLineAndTheNextEventStillRuns) {
    NameField f;
    f.field->onValueChanged.AddListener([](const std::string&) { throw std::runtime_error("profile full"); });
    ScopedLogCapture cap;
    EXPECT_TRUE(f.field->SetTextAndEndEdit("Ola"));
    EXPECT_EQ(cap->Count("profile full"), 1u);
    EXPECT_EQ(f.ended, (std::vector<std::string>{"Ola"}));
}

TEST(InputFieldEdit, ListenerMayRemoveTheField) {
    NameField f;
    // Destroys the field while its own SetTextAndEndEdit is still running. That call must find out
    // after onValueChanged that the field is gone and skip onEndEdit, yet it reports true. f.field
    // must not be used after this point.
    f.field->onValueChanged.AddListener([&](const std::string&) { f.world.DestroyImmediate(f.field); });
    EXPECT_TRUE(f.field->SetTextAndEndEdit("Bo"));
    EXPECT_TRUE(f.ended.empty()) << "the field was gone before it could end its edit";
}

TEST(Utf8, ValidationRejectsEveryMalformedShape) {
    struct Case {
        const char* what;
        // A std::string and not a C string, because the last case contains a zero byte; its length
        // is passed as 3 so the text does not end there.
        std::string bytes;
        bool valid;
        size_t characters;
    };
    // A byte that belongs to no valid sequence counts as one character of its own. The three bytes
    // of a surrogate therefore count 3, and "a" followed by two bytes of an unfinished sequence
    // counts 1 + 2 = 3.
    const Case cases[] = {
        {"ascii", "abc", true, 3},
        {"two-byte", "\xC3\xA5", true, 1},
        {"four-byte", "\xF0\x9F\x90\xB1", true, 1},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, 1},
        {"lone continuation", "\x80", false, 1},
        {"overlong slash", "\xC0\xAF", false, 2},
        {"overlong three-byte", "\xE0\x80\xAF", false, 3},
        {"surrogate", "\xED\xA0\x80", false, 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, 4},
        {"cut short", "a\xE2\x82", false, 3},
        {"embedded zero is text", std::string("a\0b", 3), true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text::IsValidUtf8(c.bytes), c.valid);
        EXPECT_EQ(Text::CharacterCount(c.bytes), c.characters);
        // Repair must give valid text for every row and must leave text that was already valid
        // byte for byte the same.
        std::string fixed = Text::SanitizeUtf8(c.bytes);
        EXPECT_TRUE(Text::IsValidUtf8(fixed));
        if (c.valid) {
            EXPECT_EQ(fixed, c.bytes);
        }
    }
    // The limit is in characters: h and é are two of them in three bytes. A limit beyond the end
    // changes nothing.
    EXPECT_EQ(Text::Truncate("h\xC3\xA9llo", 2), "h\xC3\xA9");
    EXPECT_EQ(Text::Truncate("hi", 10), "hi");
}

// ---------------------------------------------------------------------------------------------
// Image

TEST(ImageFill, FillAndSpritePixelsAreKeptSane) {
    UiWorld u;
    auto* image = u.world.CreateGameObject("Timer")->AddComponent<Image>();
    struct Case {
        float in, out;
    };
    // Fill is held to 0..1. NaN reads as 0 here, unlike a group's alpha, where NaN leaves the
    // image visible.
    for (Case c : {Case{0.3f, 0.3f}, Case{-1, 0}, Case{2, 1}, Case{NAN, 0}}) {
        image->fillAmount = c.in;
        EXPECT_FLOAT_EQ(image->EffectiveFill(), c.out) << c.in;
    }

    ScopedLogCapture cap;
    // A pixel takes four bytes, so 2 x 1 needs 8 and gets them. The moon needs 2 * 2 * 4 = 16 but
    // gets 5, so it ends up without pixels, keeps its size and is named in the log.
    auto good = Sprite::Make("star", 2, 1, std::vector<uint8_t>(8, 255));
    EXPECT_TRUE(good->HasPixels());
    auto bad = Sprite::Make("moon", 2, 2, std::vector<uint8_t>(5, 0));
    EXPECT_FALSE(bad->HasPixels());
    EXPECT_EQ(bad->width, 2);
    EXPECT_TRUE(cap->Contains("'moon'"));
    auto named = Sprite::Make("sun", 64, 64); // a headless run names sprites without loading them
    EXPECT_FALSE(named->HasPixels());
    // The one line is the moon's. A sprite made with no pixel data at all is allowed and logs
    // nothing.
    EXPECT_EQ(cap->Lines().size(), 1u);
}

} // namespace
