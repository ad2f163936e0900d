/*
 * Feeds raw key, mouse, touch, text and screen events into the input system and checks what game
 * code reads on each following frame. Events wait in a queue, and a frame applies at most one
 * press or release of the same key, button or finger, so a fast tap is spread over several frames
 * instead of being lost. Most tests follow the same path: queue events, run a frame, then compare
 * a short text of the state with the expected one. The last tests cover the conversion between key
 * names and key codes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "tests/support/engine/EngineReset.h"
#include "tests/support/engine/InputSupport.h"

using namespace Engine;

namespace {

// What a key read as in one frame: D down, H held, U up, - nothing.
std::string KeyFlags(KeyCode k) {
    // The three queries are independent, so combinations show up as they are. A new press reads
    // "DH-" because the key counts as held from its first frame, and a release reads "--U" because
    // it no longer does.
    std::string s;
    s += Input::GetKeyDown(k) ? 'D' : '-';
    s += Input::GetKey(k) ? 'H' : '-';
    s += Input::GetKeyUp(k) ? 'U' : '-';
    return s;
}

std::string MouseFlags(int b) {
    std::string s;
    s += Input::GetMouseButtonDown(b) ? 'D' : '-';
    s += Input::GetMouseButton(b) ? 'H' : '-';
    s += Input::GetMouseButtonUp(b) ? 'U' : '-';
    return s;
}

class InputTest : public ::testing::Test {
protected:
    // Runs after the members below have been built, so the world and its input system already
    // exist when the engine is reset around them.
    void SetUp() override { TestSupport::ResetEngine(&world); }
    World world;
    // Must be declared after world, which it is initialised from. System adds the input system if
    // the world has none yet, unlike the plain queries, which leave the world as it is.
    InputSystem& input = Input::System(world);
    void Frame() { world.Frame(1.0 / 60); }
};

// Each change is queued separately with a frame in between, so nothing has to wait. The last frame
// shows that the up flag is cleared without further input.
TEST_F(InputTest, DriverKeyPressIsDownOneFrameAndUpTheNext) {
    input.QueueKeyDown(KeyCode::E);
    Frame();
    EXPECT_EQ(KeyFlags(KeyCode::E), "DH-");
    input.QueueKeyUp(KeyCode::E);
    Frame();
    EXPECT_EQ(KeyFlags(KeyCode::E), "--U");
    Frame();
    EXPECT_EQ(KeyFlags(KeyCode::E), "---");
}

TEST_F(InputTest, HeldKeyIsDownOnlyInItsFirstFrame) {
    input.QueueKeyDown(KeyCode::Space);
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        Frame();
        frames.push_back(KeyFlags(KeyCode::Space));
    }
    input.QueueKeyDown(KeyCode::Space); // the OS repeating a held key is not a new press
    Frame();
    frames.push_back(KeyFlags(KeyCode::Space));
    input.QueueKeyUp(KeyCode::Space);
    Frame();
    frames.push_back(KeyFlags(KeyCode::Space));
    EXPECT_EQ(frames, (std::vector<std::string>{"DH-", "-H-", "-H-", "-H-", "--U"}));
}

TEST_F(InputTest, ChangesBetweenTwoFramesAreSpreadOneFrameEach) {
    struct Case {
        const char* what;
        // A release of a key that isn't down, or a press of one that already is, uses up its event
        // without raising a flag.
        std::vector<bool> downs; // queued in one go: true down, false up
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"press and release", {true, false}, {"DH-", "--U", "---"}},
        {"double press", {true, false, true, false}, {"DH-", "--U", "DH-", "--U", "---"}},
        {"release without a press", {false}, {"---"}},
        {"press twice", {true, true}, {"DH-", "-H-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world per case starts with no keys held and nothing queued, so a case can't
        // inherit a press from the one before.
        World w;
        InputSystem& in = Input::System(w);
        for (bool d : c.downs)
            d ? in.QueueKeyDown(KeyCode::Return) : in.QueueKeyUp(KeyCode::Return);
        std::vector<std::string> seen;
        // The frame count comes from the expected list. A double press has four changes and needs
        // four frames, and the fifth shows that nothing is left over.
        for (size_t i = 0; i < c.frames.size(); ++i) {
            w.Frame(1.0 / 60);
            seen.push_back(KeyFlags(KeyCode::Return));
        }
        EXPECT_EQ(seen, c.frames);
    }
}

// The wait applies per key. A has two changes queued and its up must wait for the second frame,
// but B's down, queued after both, still arrives in the first.
TEST_F(InputTest, OneKeyWaitingDoesNotHoldBackAnother) {
    input.QueueKeyDown(KeyCode::A);
    input.QueueKeyUp(KeyCode::A);
    input.QueueKeyDown(KeyCode::B);
    Frame();
    EXPECT_EQ(KeyFlags(KeyCode::A), "DH-");
    EXPECT_EQ(KeyFlags(KeyCode::B), "DH-");
    Frame();
    EXPECT_EQ(KeyFlags(KeyCode::A), "--U");
    EXPECT_EQ(KeyFlags(KeyCode::B), "-H-");
}

// Reads the key in Update, as game code does.
class KeyReader : public Component {
public:
    // Counts from inside the frame instead of after it, which shows that the flags are already set
    // when Update runs and are not seen by two updates.
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++downs;
        if (Input::GetKeyUp(KeyCode::Escape)) ++ups;
    }
    int downs = 0, ups = 0;
};

TEST_F(InputTest, UpdateSeesAQuickTapExactlyOnce) {
    auto* reader = world.CreateGameObject("Reader")->AddComponent<KeyReader>();
    Frame();
    input.QueueKeyDown(KeyCode::Escape);
    input.QueueKeyUp(KeyCode::Escape);
    // The tap needs two frames. The other two would raise the counts if a flag stayed set too
    // long.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(reader->downs, 1);
    EXPECT_EQ(reader->ups, 1);
}

TEST_F(InputTest, TapsKeepTheirPositionsThroughTheWaitingQueue) {
    const Vector2 first{100, 100}, second{500, 300};
    input.QueueTap(first);
    input.QueueTap(second);
    struct Seen {
        std::string flags;
        Vector2 at, upAt;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 4; ++i) {
        Frame();
        Vector3 m = Input::mousePosition();
        // The release position is stored for every frame, but it is compared only for the two
        // frames with an up, where it has a meaning.
        seen.push_back({MouseFlags(0), {m.x, m.y}, input.MouseUpPosition(0)});
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].flags, "DH-");
    EXPECT_EQ(seen[0].at, first);
    EXPECT_EQ(seen[1].flags, "--U");
    EXPECT_EQ(seen[1].at, first) << "the second tap's move must wait behind the first release";
    EXPECT_EQ(seen[1].upAt, first);
    EXPECT_EQ(seen[2].flags, "DH-");
    EXPECT_EQ(seen[2].at, second);
    EXPECT_EQ(seen[3].flags, "--U");
    EXPECT_EQ(seen[3].upAt, second);
}

// Several events of these kinds in one frame are combined instead of being spread out. The looks
// add up to (3 + 2, -1 + 4) = (5, 3) and the texts are joined in order, then both start empty on
// the next frame.
TEST_F(InputTest, LookAndTextLastOneFrame) {
    input.QueueLook({3, -1});
    input.QueueLook({2, 4});
    input.QueueText("hé");
    input.QueueText("j");
    Frame();
    EXPECT_EQ(Input::LookDelta(), Vector2(5, 3));
    EXPECT_EQ(Input::inputString(), "héj");
    Frame();
    EXPECT_EQ(Input::LookDelta(), Vector2(0, 0));
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, ScreenSizeAndTopLeftConversion) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // The y axis is flipped with the current height: 720 - 20 = 700. After the resize below, the
    // same call gives 600 - 20 = 580, so the conversion must not keep an old height.
    EXPECT_EQ(Input::FromTopLeft(10, 20), Vector2(10, 700));
    EXPECT_EQ(Input::FromTopLeft(0, 720), Vector2(0, 0)) << "the bottom edge";

    input.QueueScreenSize(800, 600);
    EXPECT_EQ(Screen::height(), 720) << "queued sizes apply with the next frame";
    Frame();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Input::FromTopLeft(10, 20), Vector2(10, 580));
}

TEST_F(InputTest, BadEventsAreLoggedAndDropped) {
    struct Case {
        const char* what;
        InputEvent event;
        const char* logged;
    };
    using K = InputEvent::Kind;
    // The vector in an event holds a position, a look delta or a screen size depending on its
    // kind, so what counts as valid depends on the kind too. Zero is fine as a position but not as
    // a width.
    const Case cases[] = {
        {"key out of range", {K::KeyDown, static_cast<KeyCode>(999), 0, {}, {}}, "not a key"},
        {"no key", {K::KeyUp, KeyCode::None, 0, {}, {}}, "not a key"},
        {"button 7", {K::MouseDown, KeyCode::None, 7, {}, {}}, "does not exist"},
        {"button -1", {K::MouseUp, KeyCode::None, -1, {}, {}}, "does not exist"},
        {"pointer at NaN", {K::PointerMove, KeyCode::None, 0, {NAN, 4}, {}}, "not a number"},
        {"infinite look", {K::Look, KeyCode::None, 0, {INFINITY, 0}, {}}, "not a number"},
        {"zero screen", {K::ScreenSize, KeyCode::None, 0, {0, 720}, {}}, "not usable"},
        {"negative screen", {K::ScreenSize, KeyCode::None, 0, {-5, -5}, {}}, "not usable"},
        {"huge screen", {K::ScreenSize, KeyCode::None, 0, {1e9f, 720}, {}}, "not usable"},
        {"finger at NaN", {K::TouchDown, KeyCode::None, 0, {NAN, 4}, {}}, "not a number"},
        {"finger moved to infinity", {K::TouchMove, KeyCode::None, 0, {0, -INFINITY}, {}}, "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedLogCapture cap;
        input.Queue(c.event);
        // A bad event is refused when it is queued, before a frame runs. The caller's log line
        // therefore appears at the faulty call, and the queue stays free of values that later code
        // would have to check.
        EXPECT_EQ(input.QueuedCount(), 0u);
        EXPECT_EQ(cap->Lines().size(), 1u);
        EXPECT_TRUE(cap->Contains(c.logged));
    }
    // Runs a frame after all the bad events to show that none of them got through: the screen size
    // and the pointer still have their starting values.
    Frame();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
}

TEST_F(InputTest, EachFingerChangesOnceAFrameWithoutHoldingBackTheOthers) {
    struct Step {
        char what; // D down, P down as the pointer, M move, U up
        int64_t finger;
        Vector2 at;
    };
    struct Case {
        const char* what;
        std::vector<Step> queued; // all between two frames
        // One text per frame and one entry per finger: the id, a letter, a star for the pointer's
        // finger, then the position. B marks the frame of the down, S no change, M a move and E
        // the up.
        std::vector<const char*> frames;
    };
    // In the quick tap case, finger 1's move and up share the second frame and show as one
    // "1E30,30", so an up absorbs the moves before it. Finger 2 meanwhile goes through its down
    // and move unhindered. The id 1 << 40 is 1099511627776, which would not survive being stored
    // in 32 bits.
    const Case cases[] = {
        {"two fingers down together",
         {{'P', 1, {10, 20}}, {'D', 2, {900, 30}}},
         {"1B*10,20 2B900,30", "1S*10,20 2S900,30"}},
        {"one finger's quick tap waits for its own next frame, not the other's",
         {{'D', 1, {10, 10}},
          {'M', 1, {20, 20}},
          {'U', 1, {30, 30}},
          {'D', 2, {500, 500}},
          {'M', 2, {510, 520}}},
         {"1B10,10 2B500,500", "1E30,30 2M510,520", "2S510,520"}},
        {"the same id down again after its up",
         {{'D', 7, {1, 1}}, {'U', 7, {2, 2}}, {'D', 7, {300, 300}}},
         {"7B1,1", "7E2,2", "7B300,300", "7S300,300"}},
        {"a second report of a finger already down changes nothing",
         {{'D', 3, {5, 5}}, {'D', 3, {50, 50}}},
         {"3B5,5", "3S5,5"}},
        {"a move or an up of a finger never down", {{'M', 4, {5, 5}}, {'U', 4, {5, 5}}}, {"", ""}},
        {"ids the backend makes up are kept as they are",
         {{'D', -1, {1, 1}}, {'D', 1LL << 40, {2, 2}}},
         {"-1B1,1 1099511627776B2,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World fresh;
        // The static Input queries read from the current world, so the new one has to be made
        // current before it is compared.
        fresh.MakeCurrent();
        InputSystem& in = Input::System(fresh);
        for (const Step& s : c.queued) {
            // The third argument marks the finger that acts as the pointer, which is what puts the
            // star into the expected text.
            if (s.what == 'D' || s.what == 'P') in.QueueTouchDown(s.finger, s.at, s.what == 'P');
            if (s.what == 'M') in.QueueTouchMove(s.finger, s.at);
            if (s.what == 'U') in.QueueTouchUp(s.finger, s.at);
        }
        for (const char* expected : c.frames) {
            fresh.Frame(1.0 / 60);
            EXPECT_EQ(TestSupport::TouchesText(), expected);
        }
        // The list alone never moves the pointer or presses: the backend does that for its finger.
        EXPECT_EQ(MouseFlags(0), "---");
        EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
    }
    // The last case's world is gone by now, so the fixture's world is made current again.
    world.MakeCurrent();
}

TEST_F(InputTest, MovesAcrossFramesMarkOnlyTheFingerThatMoved) {
    input.QueueTouchDown(1, {100, 100}, true);
    input.QueueTouchDown(2, {900, 100}, false);
    Frame();
    // Both moves fall into one frame, and only the later position (960, 130) is seen. Finger 1 has
    // no event and must stay marked as unchanged.
    input.QueueTouchMove(2, {950, 120});
    input.QueueTouchMove(2, {960, 130});
    Frame();
    EXPECT_EQ(TestSupport::TouchesText(), "1S*100,100 2M960,130");
    input.QueueTouchUp(1, {110, 100});
    Frame();
    EXPECT_EQ(TestSupport::TouchesText(), "1E*110,100 2S960,130");
    Frame();
    EXPECT_EQ(TestSupport::TouchesText(), "2S960,130");
}

TEST_F(InputTest, FingersBeyondTheLimitAreLoggedAndIgnored) {
    ScopedLogCapture cap;
    // The bound is inclusive on purpose: ids 0 to kMaxTouches are one finger more than fits. The
    // move after the loop belongs to that refused finger and must neither add it nor log a second
    // line.
    for (int i = 0; i <= kMaxTouches; ++i)
        input.QueueTouchDown(i, {static_cast<float>(i), 0}, i == 0);
    input.QueueTouchMove(kMaxTouches, {1, 1});
    Frame();
    EXPECT_EQ(Input::Touches().size(), static_cast<size_t>(kMaxTouches));
    EXPECT_EQ(cap->Count("fingers down"), 1u);
    EXPECT_EQ(Input::Touches().back().id, kMaxTouches - 1) << "the finger too many stays out";
    // Once one lifts, a new finger fits again.
    input.QueueTouchUp(3, {});
    // The first frame still lists the lifted finger, as ended, and the second removes it. Only
    // then is there room for finger 42.
    Frame();
    Frame();
    input.QueueTouchDown(42, {5, 5}, false);
    Frame();
    EXPECT_EQ(Input::Touches().back().id, 42);
    EXPECT_EQ(Input::Touches().size(), static_cast<size_t>(kMaxTouches));
}

TEST_F(InputTest, BrokenTypedTextIsRepaired) {
    ScopedLogCapture cap;
    // The byte FF can't occur in valid UTF-8. It is replaced by EF BF BD, the encoding of the
    // replacement character U+FFFD, while the valid letters before it are kept.
    input.QueueText("ab\xFF");
    Frame();
    EXPECT_EQ(Input::inputString(), "ab\xEF\xBF\xBD");
    EXPECT_TRUE(cap->Contains("UTF-8"));
}

TEST_F(InputTest, QueriesOutsideTheRangeReadAsNotPressed) {
    // The primary button is really held during the queries below, so an invalid index that wrongly
    // landed on button 0 would read as pressed and fail the test.
    input.QueueMouseDown(0);
    Frame();
    ScopedLogCapture cap;
    EXPECT_FALSE(Input::GetMouseButton(5));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    EXPECT_TRUE(cap->Contains("mouse button 5"));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(5000)));
    EXPECT_TRUE(Input::anyKey()) << "the primary button is held";
}

// Uses no fixture, because the fixture would add an input system. Queries then have to give
// neutral answers and the default width, and the last check makes sure that asking didn't create a
// system as a side effect.
TEST(InputWithoutSystem, ReadsNothingAndTheDefaultScreen) {
    World world; // no input system was ever added
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(world.GetSystem<InputSystem>(), nullptr) << "a query must not add a system";
}

// ---------------------------------------------------------------------------------------------
// Key names.

TEST(KeyNames, ParseAcceptsTheDriversSpellings) {
    struct Case {
        const char* text;
        KeyCode key;
    };
    // Letter case and surrounding spaces are ignored, and some keys have more than one spelling,
    // such as "esc" and "Escape". Digits map to the Alpha keys.
    const Case ok[] = {
        {"E", KeyCode::E},
        {"e", KeyCode::E},
        {"  Space ", KeyCode::Space},
        {"SPACE", KeyCode::Space},
        {"Escape", KeyCode::Escape},
        {"esc", KeyCode::Escape},
        {"Return", KeyCode::Return},
        {"Enter", KeyCode::Return},
        {"Up", KeyCode::Up},
        {"LeftArrow", KeyCode::Left},
        {"7", KeyCode::Alpha7},
        {"Alpha0", KeyCode::Alpha0},
        {"alpha9", KeyCode::Alpha9},
        {"Tab", KeyCode::Tab},
        {"F12", KeyCode::F12},
        {"Backspace", KeyCode::Backspace},
        {"/", KeyCode::Slash},
    };
    for (const Case& c : ok) {
        KeyCode k = KeyCode::None;
        EXPECT_TRUE(ParseKeyCode(c.text, k)) << c.text;
        EXPECT_EQ(k, c.key) << c.text;
    }
    // Near misses matter here: "F13" and "Alpha10" run past the end of their series, and "12" and
    // "EE" start with a valid key but have text left over. "None" names a value of the enum but is
    // no key to press.
    const char* bad[] = {"", "   ", "None", "Spacebar", "EE", "F13", "Alpha10", "12", "\xC3\xA9", "Count"};
    for (const char* text : bad) {
        // Starts as a real key that none of the bad texts name. Starting from None would hide a
        // parser that resets its output on failure.
        KeyCode k = KeyCode::Z;
        EXPECT_FALSE(ParseKeyCode(text, k)) << text;
        EXPECT_EQ(k, KeyCode::Z) << "left alone on failure: " << text;
    }
}

TEST(KeyNames, EveryKeyReadsBackFromItsName) {
    // Starts at 1 and covers every code below kKeyCodeCount, so a key added to the enum without a
    // name that parses back to it fails here.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        KeyCode back = KeyCode::None;
        EXPECT_TRUE(ParseKeyCode(KeyName(key), back)) << KeyName(key);
        EXPECT_EQ(back, key) << KeyName(key);
    }
    // A code outside the range still gets a printable name, so log messages can show it without
    // checking first.
    EXPECT_STREQ(KeyName(static_cast<KeyCode>(9999)), "None");
}

} // namespace
