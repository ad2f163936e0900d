// Story levels played through the real binary as a player plays them: the goal typed and tapped
// through, a collecting level to its end, the wall switch's ending, a thing carried to the bin, a
// locked door and its key, and a light switched on and off. The driver walks with `walk-to` and aims
// with `look-at`, which still only hold keys and move the look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/StoryValues.h"
#include "platform/backend/sdl/Screenshot.h"
#include "tests/support/GameRunner.h"

namespace {

const std::string& Objective(int level) {
    static std::vector<std::string> texts;
    if (texts.empty())
        for (const auto& l : Content::StoryValues::Levels)
            texts.emplace_back(l.objective);
    return texts[static_cast<size_t>(level - 1)];
}

// From the menu into story level `level` (unlocked up to it), on its objective panel.
std::string EnterStory(int level) {
    return "set-pref UnlockLevel_3 " + std::to_string(level) +
           "\npress PlayButtonClick\npress StoryMode\npress Level" + std::to_string(level) +
           "\nframes 8\nexpect-state scene Gameplay\n";
}
// A tap on the card shows the whole goal and its OK, which puts the player in the house.
const std::string kStart = "press ObjText\npress OkButtonClick\nexpect Player active true\n";

// The level won: its complete screen up, the game's time stopped, and levels up to `unlocked` open.
std::string Won(int unlocked) {
    return "expect LevelCompleteScreen active true\nexpect-state timeScale 0\nexpect-pref UnlockLevel_3 " +
           std::to_string(unlocked) + "\n";
}

// Up to the thing, a step away as a child would stand, then the crosshair on it and the grab button.
std::string Take(const std::string& name) {
    return "walk-to " + name + " 1.2\nlook-at " + name +
           "\nexpect GrabButton active true\npress GrabButton\n";
}

// The value of `"field":` in each answer line that names the object `name`, in order (texts without
// their quotes; vectors and numbers as written).
std::vector<std::string> Fields(const std::string& out, const std::string& name, const std::string& field) {
    std::vector<std::string> found;
    const std::string who = "\"name\":\"" + name + "\"", tag = "\"" + field + "\":";
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        if (line.find(who) == std::string::npos) continue;
        size_t at = line.find(tag);
        if (at == std::string::npos) continue;
        at += tag.size();
        if (line[at] == '"') {
            found.push_back(line.substr(at + 1, line.find('"', at + 1) - at - 1));
        } else {
            const size_t stop = line[at] == '[' ? line.find(']', at) + 1 : line.find_first_of(",}", at);
            found.push_back(line.substr(at, stop - at));
        }
    }
    return found;
}

std::vector<float> Numbers(const std::string& vec) {
    std::vector<float> v;
    const char* p = vec.c_str() + 1;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v.push_back(std::strtof(p, &end));
        p = end + 1;
    }
    return v;
}

// Degrees between the arrow's forward axis and the way from the arrow to `to`.
float AngleTo(const std::vector<float>& arrowAt, const std::vector<float>& forward,
              const std::vector<float>& to) {
    float d[3], len = 0, dot = 0;
    for (int i = 0; i < 3; ++i) {
        d[i] = to[i] - arrowAt[i];
        len += d[i] * d[i];
    }
    len = std::sqrt(len);
    for (int i = 0; i < 3; ++i)
        dot += forward[i] * d[i] / len;
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, dot))) * 57.2957795f;
}

TEST(StoryScript, TheGoalTypesAnEighthOfASecondALetterAndHaltsWhilePaused) {
    // Level 4 types the fourth goal. Read after every frame of 1/60 s: a letter comes every 7.5 frames,
    // so the letters' frames lie 7 or 8 apart, and none come while the pause screen has time frozen.
    const std::string& goal = Objective(4);
    std::string script = EnterStory(4) + "expect ModeTitle text \"Story house: level 4\"\n";
    auto sample = [&script](int frames) {
        for (int i = 0; i < frames; ++i)
            script += "frames 1\nget ObjectiveText\n";
    };
    sample(40);
    script += "press OnPauseButtonPressed\nexpect-state timeScale 0\nget ObjectiveText\n";
    script += "frames 120\nget ObjectiveText\npress OnResumeButtonClick\nexpect-state timeScale 1\n";
    sample(static_cast<int>(goal.size() * 7.5) + 10);
    script += "expect ObjectiveOk active false\n";

    GameRunner game;
    GameRun run = game.Script(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> texts = Fields(run.out, "ObjectiveText", "text");
    ASSERT_EQ(texts.size(), 40 + 2 + goal.size() * 15 / 2 + 10) << run.out;
    // The two reads around the frozen frames.
    EXPECT_EQ(texts[40], texts[41]) << "no letters while the game is frozen";
    EXPECT_LT(texts[41].size(), goal.size());
    EXPECT_EQ(texts.back(), goal) << "the fourth record's goal, whole";

    // Each read is a beginning of the goal, one letter longer at most; the frames at which letters
    // came, counted in each stretch of play on its own (the pause's own frames left out).
    std::vector<std::vector<int>> letterFrames(2);
    size_t previous = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(goal.compare(0, texts[i].size(), texts[i]), 0) << "a beginning of the goal: " << texts[i];
        ASSERT_GE(texts[i].size(), previous);
        ASSERT_LE(texts[i].size(), previous + 1) << "one letter at a time, read " << i;
        if (texts[i].size() > previous && previous > 0 && (i < 40 || i > 42))
            letterFrames[i < 40 ? 0 : 1].push_back(static_cast<int>(i));
        previous = texts[i].size();
    }
    ASSERT_GE(letterFrames[0].size(), 4u);
    ASSERT_GE(letterFrames[1].size(), goal.size() - texts[41].size() - 2);
    for (const std::vector<int>& stretch : letterFrames) {
        for (size_t i = 1; i < stretch.size(); ++i) {
            const int gap = stretch[i] - stretch[i - 1];
            EXPECT_TRUE(gap == 7 || gap == 8) << "a letter came " << gap << " frames after the last";
        }
        const double seconds = static_cast<double>(stretch.back() - stretch.front()) / 60;
        EXPECT_NEAR(seconds, 0.125 * static_cast<double>(stretch.size() - 1), 1.0 / 60);
    }
}

TEST(StoryScript, ATapShowsTheWholeGoalAndItStaysWholeThenOkStartsTheLevel) {
    // Tapped while still typing: the whole goal at once with OK, and nothing typed after it.
    const std::string& goal = Objective(2);
    GameRunner game;
    GameRun run = game.Script(EnterStory(2) + R"(frames 30
get ObjectiveText
expect ObjectiveOk active false
expect TeddyBear1 active false
press ObjText
expect ObjectiveText text ")" +
                              goal + R"("
expect ObjectiveOk active true
frames 600
expect ObjectiveText text ")" +
                              goal + R"("
press OkButtonClick
expect ObjectivePanel active false
expect Player active true
expect TeddyBear1 active true
expect DirectionArrow active true
expect FoundCounter text "Found 0 of 3"
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> typed = Fields(run.out, "ObjectiveText", "text");
    ASSERT_EQ(typed.size(), 1u) << run.out;
    EXPECT_GT(typed[0].size(), 0u);
    EXPECT_LT(typed[0].size(), goal.size() / 2) << "the tap came while the goal was still being typed";
}

TEST(StoryScript, LevelTwoIsWonTwoSecondsAfterTheLastTeddyAndTheArrowLeadsInItsOrder) {
    GameRunner game;
    // Straight from teddy to teddy, as no child could with the chaser about: it walks the same rooms
    // and would meet the player on the way (its own scripts play round it), so it goes first.
    GameRun run = game.Script(EnterStory(2) + kStart + "remove teacher\n" + Take("TeddyBear1") + R"(frames 1
expect FoundCounter text "Found 1 of 3"
expect-log "objects to grab remaining2"
get DirectionArrow
get TeddyBear2
)" + Take("TeddyBear2") + R"(frames 1
expect FoundCounter text "Found 2 of 3"
get DirectionArrow
get TeddyBear3
)" + Take("TeddyBear3") + R"(expect DirectionArrow active false
expect FoundCounter text "Found 3 of 3"
expect-log "LEVEL UP"
wait 1.5
expect LevelCompleteScreen active false
expect-state timeScale 1
wait 0.6
)" + Won(3));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // After each find the arrow points at the next teddy of the level's list.
    const auto arrowAt = Fields(run.out, "DirectionArrow", "position");
    const auto arrowForward = Fields(run.out, "DirectionArrow", "forward");
    const auto teddy2 = Fields(run.out, "TeddyBear2", "position");
    const auto teddy3 = Fields(run.out, "TeddyBear3", "position");
    ASSERT_EQ(arrowAt.size(), 2u) << run.out;
    ASSERT_EQ(teddy2.size(), 1u) << run.out;
    ASSERT_EQ(teddy3.size(), 1u) << run.out;
    EXPECT_LT(AngleTo(Numbers(arrowAt[0]), Numbers(arrowForward[0]), Numbers(teddy2[0])), 3.0f);
    EXPECT_LT(AngleTo(Numbers(arrowAt[1]), Numbers(arrowForward[1]), Numbers(teddy3[0])), 3.0f);
}

TEST(StoryScript, TheWallSwitchShowsItsButtonEachTimeAndWinsThreeSecondsAfterThePress) {
    // Level 1: the gold star first (finding everything does not end this level), then the switch.
    GameRunner game;
    GameRun run =
        game.Script(EnterStory(1) + kStart + Take("GoldStar") + R"(expect DirectionArrow active false
expect FoundCounter text "Found 1 of 1"
wait 2.5
expect LevelCompleteScreen active false
expect SwitchButton active false
walk-to SwitchButtonZone
expect SwitchButton active true
expect-log openableobject
hold S 1
expect SwitchButton active false
expect-log openableobject
walk-to SwitchButtonZone
expect SwitchButton active true
get KitchenDoor/Hinge
get WallSwitch/Lever
press SwitchButton
frames 60
get KitchenDoor/Hinge
get WallSwitch/Lever
wait 1.8
expect LevelCompleteScreen active false
wait 0.2
)" + Won(2));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto door = Fields(run.out, "Hinge", "rotation");
    const auto lever = Fields(run.out, "Lever", "rotation");
    ASSERT_EQ(door.size(), 2u) << run.out;
    ASSERT_EQ(lever.size(), 2u) << run.out;
    const float swung = std::fabs(std::remainder(Numbers(door[1])[1] - Numbers(door[0])[1], 360.0f));
    EXPECT_GT(swung, 60) << "the kitchen door opened with the switch";
    EXPECT_NE(lever[0], lever[1]) << "the switch's lever moved";
}

TEST(StoryScript, LevelNinesSockIsCarriedToTheBinAndThrownInThenTheSwitchWins) {
    // The old sock is the level's key object: carrying it hides the guidance arrow, bringing it to the
    // bin hides the bin's arrow. The interact key on the frame after the pick-up does not throw.
    // The chaser walks the same way to the kitchen and would catch a player who goes straight there.
    GameRunner game;
    GameRun run = game.Script(EnterStory(9) + kStart + "remove teacher\n" + R"(expect binArrow active true
walk-to OldSock 1.3
look-at OldSock
expect InteractButton active true
key E
expect-log "hide arrow"
expect DirectionArrow active false
key E
get OldSock
wait 0.4
walk-to Bin 1.0
expect-log "complete trigger"
expect binArrow active false
key E
expect InteractButton active false
frames 30
get OldSock
get Bin
walk-to SwitchButtonZone
press SwitchButton
wait 3.1
expect LevelCompleteScreen active true
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto path = Fields(run.out, "OldSock", "path");
    const auto at = Fields(run.out, "OldSock", "position");
    ASSERT_EQ(path.size(), 2u) << run.out;
    EXPECT_NE(path[0].find("carrySpot/OldSock"), std::string::npos) << "still carried: " << path[0];
    EXPECT_EQ(path[1], "OldSock") << "thrown, back at the scene's root";
    const auto binAt = Fields(run.out, "Bin", "position");
    ASSERT_EQ(binAt.size(), 1u) << run.out;
    const std::vector<float> sock = Numbers(at[1]), bin = Numbers(binAt[0]);
    EXPECT_LT(std::hypot(sock[0] - bin[0], sock[2] - bin[2]), 0.35f) << at[1] << " lies in the bin";
}

TEST(StoryScript, ALockedDoorOpensOnlyOnceItsKeyIsTakenAndThePlayerWalksUpAgain) {
    // Level 5: the blue bedroom (Door_Interior.003, at the corridor's east end) is locked, its key lies
    // in the purple bedroom. Restarting the level locks it again.
    const std::string pushAtTheDoor = R"(walk-to Door_Interior.003
hold W 1
expect Door_Interior.003/Hinge rotation 0,180,0
get Player
)";
    GameRunner game;
    GameRun run = game.Script(EnterStory(5) + kStart + "expect-log \"Closed door: Room3\"\n" + pushAtTheDoor +
                              R"(walk-to KeyRoom3
expect-log "Room3 unlocked: True"
frames 1
expect KeyRoom3 active false
expect Door_Interior.003/Hinge rotation 0,180,0
walk-to Book3 1.2
get Door_Interior.003/Hinge
look-at Book3
press GrabButton
expect FoundCounter text "Found 1 of 3"
press OnPauseButtonPressed
press OnLevelRestart
frames 8
expect-state scene Gameplay
expect KeyRoom3 active true
)" + kStart + pushAtTheDoor);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Pushing at the shut door, the player stays in the corridor (the door's line is z = 9).
    const auto feet = Fields(run.out, "Player", "position");
    ASSERT_EQ(feet.size(), 2u) << run.out;
    for (const std::string& at : feet)
        EXPECT_LT(Numbers(at)[2], 9.0f) << at;
    const auto hinge = Fields(run.out, "Hinge", "rotation");
    ASSERT_EQ(hinge.size(), 1u) << run.out;
    EXPECT_GT(std::fabs(std::remainder(Numbers(hinge[0])[1] - 180.0f, 360.0f)), 60) << "open once unlocked";
}

// Up to the kitchen's light switch, then on and off with the interact key. With `pictures`, the view
// turns to the lamp for a picture before, between and after (before.png, on.png, off.png there).
std::string SwitchTwice(const std::string& pictures = "") {
    auto shot = [&](const char* name) {
        return pictures.empty() ? std::string()
                                : "look-at KitchenLamp\nscreenshot " + pictures + "/" + name +
                                      ".png\nlook-at KitchenLightSwitch\n";
    };
    return EnterStory(1) + kStart + R"(walk-to KitchenLightSwitch 1.5
look-at KitchenLightSwitch
expect InteractButton active true
played
)" + shot("before") +
           "key E\nplayed\n" + shot("on") + "key E\nplayed\n" + shot("off");
}

TEST(StoryScript, ALightSwitchedTwiceSoundsOnThenOff) {
    GameRunner game;
    GameRun run = game.Script(SwitchTwice());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"clips\":[{\"name\":\"lightOn\",\"kind\":\"effect\"}]}\n{\"clips\":[{\"name\":"
                           "\"lightOff\",\"kind\":\"effect\"}]}"),
              std::string::npos)
        << run.out;
}

TEST(StoryScript, ALightSwitchedTwiceLeavesTheLampAsItWas) {
    // Drawn offscreen: the lamp's shade in the middle of the view glows and lights the room while on,
    // and is drawn as before once off again.
    GameRunner game;
    const std::string dir = game.dir();
    GameRun run = game.Script(SwitchTwice(dir));
    if (run.err.find("no renderer is available") != std::string::npos)
        GTEST_SKIP() << "no offscreen drawing here: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    using Engine::Sdl::Pixels;
    using Engine::Sdl::Screenshot;
    Pixels before, on, after;
    std::string error;
    ASSERT_TRUE(Screenshot::ReadPng(dir + "/before.png", before, error)) << error;
    ASSERT_TRUE(Screenshot::ReadPng(dir + "/on.png", on, error)) << error;
    ASSERT_TRUE(Screenshot::ReadPng(dir + "/off.png", after, error)) << error;
    // Beside the crosshair's dot, on the shade; and a patch of ceiling above it.
    const int spots[][2] = {{before.width / 2 - 30, before.height / 2 - 10},
                            {before.width / 2, before.height / 4}};
    for (const auto& s : spots) {
        SCOPED_TRACE(std::to_string(s[0]) + "," + std::to_string(s[1]));
        const auto a = before.At(s[0], s[1]), b = on.At(s[0], s[1]), c = after.At(s[0], s[1]);
        EXPECT_GT(b.r + b.g + b.b, a.r + a.g + a.b + 30) << "brighter with the lamp on";
        EXPECT_NEAR(c.r, a.r, 2);
        EXPECT_NEAR(c.g, a.g, 2);
        EXPECT_NEAR(c.b, a.b, 2);
    }
}

} // namespace
