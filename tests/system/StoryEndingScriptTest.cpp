// Every way a story level ends, played through the real binary with the chaser walking its round: won
// by the last collect (levels 2 to 5), by the wall switch, by a thing thrown at or held up against the
// chaser; lost to the chaser's catch and to the hot oven. Where a moment matters the script looks at the game
// every frame or two and the test reads the game clock of each look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameRunner.h"

namespace {

// From the menu into story level `level`, its goal confirmed: the player and the chaser are in the house.
std::string EnterStory(int level) {
    return "set-pref UnlockLevel_3 10\npress PlayButtonClick\npress StoryMode\npress Level" +
           std::to_string(level) +
           "\nframes 8\nexpect-state scene Gameplay\npress ObjText\npress OkButtonClick\nexpect Player "
           "active "
           "true\n";
}

// A thing to find: up to it, the crosshair on it, the grab button. A key is taken by walking into it.
std::string Take(const std::string& name) {
    if (name.rfind("Key", 0) == 0) return "walk-to " + name + "\nexpect " + name + " active false\n";
    return "walk-to " + name + " 1.2\nlook-at " + name +
           "\nexpect GrabButton active true\npress GrabButton\n";
}

// One look at the game: the clock, then each object's answer.
struct Look {
    double time = 0;
    std::map<std::string, bool> active;
    std::map<std::string, std::vector<float>> position;
};

std::vector<float> Numbers(const std::string& line, const std::string& field) {
    std::vector<float> v;
    const size_t at = line.find("\"" + field + "\":[");
    if (at == std::string::npos) return v;
    const char* p = line.c_str() + at + field.size() + 4;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v.push_back(std::strtof(p, &end));
        p = end + 1;
    }
    return v;
}

// `step` (what moves the game on) then a look at `names`, `count` times.
std::string Looks(const std::string& step, const std::vector<std::string>& names, int count) {
    std::string one = step + "state\n";
    for (const std::string& n : names)
        one += "get " + n + "\n";
    std::string all;
    for (int i = 0; i < count; ++i)
        all += one;
    return all;
}

// The looks in an output: each `state` answer starts one, the `get` answers after it fill it.
std::vector<Look> ReadLooks(const std::string& out) {
    std::vector<Look> looks;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"scene\"", 0) == 0) {
            Look l;
            const size_t at = line.find("\"time\":");
            l.time = std::strtod(line.c_str() + at + 7, nullptr);
            looks.push_back(l);
            continue;
        }
        const size_t name = line.find("{\"name\":\"");
        if (name != 0 || looks.empty()) continue;
        const std::string who = line.substr(9, line.find('"', 9) - 9);
        looks.back().active[who] = line.find("\"active\":true") != std::string::npos;
        looks.back().position[who] = Numbers(line, "position");
    }
    return looks;
}

// The first look in which `name` shows as `active`, or -1.
int FirstWith(const std::vector<Look>& looks, const std::string& name, bool active) {
    for (size_t i = 0; i < looks.size(); ++i) {
        auto it = looks[i].active.find(name);
        if (it != looks[i].active.end() && it->second == active) return static_cast<int>(i);
    }
    return -1;
}

float Across(const std::vector<float>& a, const std::vector<float>& b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

TEST(StoryEndingScript, TheLastCollectWinsLevelsTwoToFiveTwoSecondsLaterWhileTheChaserStands) {
    struct Move {
        double wait; // seconds first, to let the chaser go by
        std::string name;
        bool take = true; // false: only walk there, a way round the chaser
    };
    struct Row {
        int level;
        std::vector<Move> moves;
        const char* line; // what the last collect says
    };
    const Row rows[] = {
        {2, {{0, "TeddyBear1"}, {0, "TeddyBear2"}, {0, "TeddyBear3"}}, "LEVEL UP"},
        {3,
         {{0, "KeyBathroom"}, {0, "MagicKeyPiece1"}, {0, "MagicKeyPiece3"}, {3, "MagicKeyPiece2"}},
         "magic key"},
        // The garden's apples while the chaser is in the living room, then back round through the
        // house to the living room's while it walks the garden.
        {4,
         {{0, "Apple1"},
          {0, "Apple3"},
          {0, "Apple4"},
          {0, "Door_Back.001Zone", false},
          {0, "Door_Interior_Glass2Zone", false},
          {0, "Apple2"}},
         "LEVEL UP"},
        {5, {{0, "KeyRoom3"}, {0, "Book1"}, {3, "Book3"}, {6, "Book2"}}, "LEVEL UP"},
    };
    GameRunner game;
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        std::string script = EnterStory(row.level);
        for (const Move& m : row.moves)
            script += (m.wait > 0 ? "wait " + std::to_string(m.wait) + "\n" : "") +
                      (m.take ? Take(m.name) : "walk-to " + m.name + "\n");
        // Each answer a look: the chaser where it stands, and no result screen until 2 s are up.
        script += "expect-log \"" + std::string(row.line) + "\"\n" +
                  Looks("wait 0.3\n", {"teacher", "LevelCompleteScreen"}, 6) +
                  Looks("wait 0.25\n", {"teacher", "LevelCompleteScreen"}, 1) +
                  "expect-state timeScale 0\nexpect FirstPersonHud active true\n";
        GameRun run = game.Script(script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<Look> looks = ReadLooks(run.out);
        ASSERT_EQ(looks.size(), 7u) << run.out;
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(looks[i].active.at("LevelCompleteScreen")) << looks[i].time;
        EXPECT_TRUE(looks[6].active.at("LevelCompleteScreen"));
        // Out of view the chaser's agent is off: it stands until the level is won.
        for (int i = 1; i < 6; ++i)
            EXPECT_LT(Across(looks[i].position.at("teacher"), looks[0].position.at("teacher")), 0.01f);
    }
}

TEST(StoryEndingScript, TheWallSwitchWinsThreeSecondsAfterItsPressAndOpensTheKitchenDoor) {
    // Level 7 from the corridor: the socks can wait, the switch wins any level.
    GameRunner game;
    GameRun run = game.Script(EnterStory(7) + R"(walk-to SwitchButtonZone
expect SwitchButton active true
get KitchenDoor/Hinge
press SwitchButton
wait 2.9
get KitchenDoor/Hinge
expect LevelCompleteScreen active false
expect-state timeScale 1
wait 0.15
expect LevelCompleteScreen active true
expect-state timeScale 0
expect-pref UnlockLevel_3 10
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto first = Numbers(run.out.substr(run.out.find("\"name\":\"Hinge\"")), "rotation");
    const auto last = Numbers(run.out.substr(run.out.rfind("\"name\":\"Hinge\"")), "rotation");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_GT(std::fabs(std::remainder(last[1] - first[1], 360.0f)), 60) << "the kitchen door swung open";
}

// Level 6: round through the garden to the cake while the chaser walks the house, the cake taken and
// turned to the chaser as it comes back into the kitchen and runs at the player; then `then`, and the
// level won on the spot with the HUD still up.
std::string CakeAtTheChaser(const std::string& then) {
    return EnterStory(6) + R"(walk-to Door_MainZone
walk-to Door_Back.001Zone
walk-to Cake 1.2
look-at Cake
key E
frames 30
expect Cake active true
wait 5
look-at teacher/raycastPoint
)" + then + R"(expect LevelCompleteScreen active true
expect-state timeScale 0
expect FirstPersonHud active true
)";
}

TEST(StoryEndingScript, TheCakeThrownAtTheChaserWinsAtOnce) {
    GameRunner game;
    GameRun run = game.Script(CakeAtTheChaser("key E\nframes 20\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("zombie is sttoped"), std::string::npos);
}

TEST(StoryEndingScript, TheCakeHeldUpAsTheChaserRunsAtThePlayerWinsBeforeTheCatch) {
    // The cake stays in the hands: the chaser runs into it.
    GameRunner game;
    GameRun run = game.Script(CakeAtTheChaser("wait 2\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("zombie is sttoped"), std::string::npos) << "won, not caught";
}

TEST(StoryEndingScript, ACatchTakesTheHudAndPauseButtonAtOnceAndFailsTheLevelAboutThreeSecondsLater) {
    // Level 8: the player stands at the start; the chaser comes into the living room and sees them.
    GameRunner game;
    GameRun run = game.Script(
        EnterStory(8) +
        Looks("frames 1\n", {"FirstPersonHud", "OnPauseButtonPressed", "LevelFailedScreen"}, 9 * 60) +
        "expect-state timeScale 0\nlog\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // It ran at the player first, then caught them.
    const size_t ran = run.out.find("\"runing\"");
    ASSERT_NE(ran, std::string::npos) << run.out.substr(run.out.rfind("{\"lines\""));
    EXPECT_NE(run.out.find("\"zombie is sttoped......", ran), std::string::npos);
    const std::vector<Look> looks = ReadLooks(run.out);
    const int caught = FirstWith(looks, "FirstPersonHud", false);
    ASSERT_GT(caught, 0) << "never caught";
    EXPECT_EQ(FirstWith(looks, "OnPauseButtonPressed", false), caught)
        << "the pause button goes with the HUD";
    const int failed = FirstWith(looks, "LevelFailedScreen", true);
    ASSERT_GT(failed, caught);
    EXPECT_NEAR(looks[failed].time - looks[caught].time, 3.0, 0.05);
    for (int i = caught; i < failed; ++i)
        EXPECT_FALSE(looks[i].active.at("FirstPersonHud")) << looks[i].time;
}

TEST(StoryEndingScript, ACaughtPlayersViewStaysOnTheChasersFace) {
    GameRunner game;
    GameRun run = game.Script(EnterStory(8) + R"(wait 4.5
expect-log "zombie is sttoped......"
expect LevelFailedScreen active false
look 400 -150
frames 2
get PlayerCamera
get teacher/LookAtPointForGameOver
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const size_t camera = run.out.find("\"name\":\"PlayerCamera\"");
    const size_t face = run.out.find("\"name\":\"LookAtPointForGameOver\"");
    ASSERT_NE(camera, std::string::npos);
    ASSERT_NE(face, std::string::npos);
    const auto eye = Numbers(run.out.substr(camera), "position");
    const auto forward = Numbers(run.out.substr(camera), "forward");
    const auto point = Numbers(run.out.substr(face), "position");
    const float to[3] = {point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]};
    const float length = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
    ASSERT_GT(length, 0.5f);
    const float dot = (to[0] * forward[0] + to[1] * forward[1] + to[2] * forward[2]) / length;
    EXPECT_GT(dot, 0.999f) << "the look turned the view off the chaser";
}

TEST(StoryEndingScript, WalkingIntoTheHotOvenFailsTheLevelTwoSecondsLaterWithTheHudStillUp) {
    // Level 4 starts in the kitchen facing the oven: up to it, then a step at a time into it.
    GameRunner game;
    GameRun run =
        game.Script(EnterStory(4) + "hold W 1.2\n" +
                    Looks("hold W 0.0166667\n", {"Player", "FirstPersonHud", "LevelFailedScreen"}, 80) +
                    "expect-log hurt\nexpect-state timeScale 0\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Look> looks = ReadLooks(run.out);
    // The touch: the step in which the feet stop short of the oven.
    int stopped = -1;
    for (size_t i = 1; i < looks.size() && stopped < 0; ++i)
        if (Across(looks[i].position.at("Player"), looks[i - 1].position.at("Player")) < 1e-4f)
            stopped = static_cast<int>(i);
    ASSERT_GT(stopped, 0) << "the player never reached the oven";
    const int failed = FirstWith(looks, "LevelFailedScreen", true);
    ASSERT_GT(failed, stopped);
    const double touched = looks[stopped - 1].time; // within the step before the first standstill
    EXPECT_NEAR(looks[failed].time - touched, 2.0, 0.1);
    EXPECT_EQ(FirstWith(looks, "FirstPersonHud", false), -1) << "only a catch takes the HUD";
}

} // namespace
