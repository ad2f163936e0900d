// The first-person demo rooms through the real binary: reached with --scene, the player walks with the
// touch stick and turns with `look`, the door swings open as the player nears it, and the figure walks
// its patrol.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/GameRunner.h"

namespace {

// The numbers of `field` ("position", "rotation") in the n-th answer line that has one (from 0).
std::vector<float> Field(const std::string& out, const std::string& field, int n) {
    const std::string tag = "\"" + field + "\":[";
    size_t at = out.find(tag);
    for (int i = 0; i < n && at != std::string::npos; ++i)
        at = out.find(tag, at + 1);
    if (at == std::string::npos) return {};
    std::vector<float> v;
    const char* p = out.c_str() + at + tag.size();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v.push_back(std::strtof(p, &end));
        p = end + 1;
    }
    return v;
}

float Across(const std::vector<float>& a, const std::vector<float>& b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

TEST(FirstPersonDemoScript, ThePlayerWalksToTheDoorWhichOpensWhileTheFigurePatrols) {
    GameRunner game;
    // From (1.5, 1.5) facing 45 degrees, turn towards the doorway at (6, 3): 71.6 degrees of yaw is
    // 26.6 more, 177 pixels at 0.15 degrees each; then walk at 0.8 of the stick (not running).
    GameRun run = game.Script(R"(frames 30
expect-state scene FirstPersonDemo
get Player
get Walker
get DemoHouse/Room1/Hinge
look 177 0
stick 0 0.8 1.6
frames 60
get Player
get Walker
get DemoHouse/Room1/Hinge
)",
                              {"--scene", "FirstPersonDemo"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const auto player0 = Field(run.out, "position", 0), walker0 = Field(run.out, "position", 1);
    const auto player1 = Field(run.out, "position", 3), walker1 = Field(run.out, "position", 4);
    const auto hinge0 = Field(run.out, "rotation", 2), hinge1 = Field(run.out, "rotation", 5);
    ASSERT_EQ(player1.size(), 3u) << run.out;
    EXPECT_NEAR(player0[0], 1.5f, 0.01f);
    // 2 m/s for 1.6 s towards the doorway, stopped short of the door's zone edge or inside it.
    EXPECT_GT(Across(player0, player1), 2.5f);
    EXPECT_GT(player1[0], 4.0f);
    EXPECT_NEAR(player1[1], 0, 0.05f) << "the player stays on the floor";
    EXPECT_GT(Across(walker0, walker1), 1.0f) << "the figure walks its patrol";
    // The hinge has swung away from closed.
    const float turned = std::fabs(std::remainder(hinge1[1] - hinge0[1], 360.0f));
    EXPECT_GT(turned, 45) << run.out;
}

TEST(FirstPersonDemoScript, TheGrabControlShowsOnTheCupAndTakesIt) {
    GameRunner game;
    // Towards the table, a few steps, then down at the cup on it.
    GameRun run = game.Script(R"(frames 10
expect GrabButton active false
look -140 0
stick 0 0.5 1.2
look 5 -125
frames 3
expect GrabButton active true
press GrabButton
expect-log "demo: took Cup"
frames 2
expect GrabButton active false
expect DemoHouse/Cup active false
)",
                              {"--scene", "FirstPersonDemo"});
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
}

TEST(FirstPersonDemoScript, WalkToFollowsTheWalkableSurfaceThroughTheDoorAndLookAtFindsTheCup) {
    GameRunner game;
    // The platform is two rooms on, through both doorways; the cup stands on the table in the first.
    GameRun run = game.Script(R"(frames 10
walk-to Platform
get Player
get DemoHouse/Room1/Hinge
walk-to Table 1.2
look-at Cup
expect GrabButton active true
press GrabButton
expect-log "demo: took Cup"
)",
                              {"--scene", "FirstPersonDemo"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const auto feet = Field(run.out, "position", 0);
    ASSERT_EQ(feet.size(), 3u) << run.out;
    EXPECT_NEAR(feet[0], 16.5f, 0.4f) << "on the platform in the third room";
    EXPECT_NEAR(feet[2], 1.5f, 0.4f);
    EXPECT_NEAR(feet[1], 0.2f, 0.05f) << "stepped up onto it";
}

TEST(FirstPersonDemoScript, WalkToAndLookAtSayWhyTheyCannot) {
    GameRunner game;
    struct Case {
        std::string script;
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<std::string> demo = {"--scene", "FirstPersonDemo"};
    const Case cases[] = {
        {"walk-to PlayButton\n", {}, "walk-to: no first-person player in the scene"},
        {"look-at PlayButton\n", {}, "look-at: no first-person view in the scene"},
        {"walk-to Nowhere\n", demo, "walk-to: no object named 'Nowhere'"},
        {"walk-to Table 0\n", demo, "walk-to: blocked"},
        {"walk-to Platform -1\n", demo, "walk-to"},
        {"walk-to Platform 101\n", demo, "walk-to"},
        {"look-at Player\n", demo, "beyond the view's tilt"}, // straight down at its own feet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameRun run = game.Script(c.script, c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

TEST(FirstPersonDemoScript, AnUnknownSceneIsRefused) {
    GameRunner game;
    GameRun run = game.Script("state\n", {"--scene", "NoSuchRoom"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("NoSuchRoom"), std::string::npos) << run.err;
}

TEST(FirstPersonDemoScript, TheStickIsRefusedWhereThereIsNoneAndOutsideItsRange) {
    GameRunner game;
    EXPECT_NE(game.Script("stick 0 1 1\n").exitCode, 0); // the main menu has no stick
    GameRun run = game.Script("stick 0 2 1\n", {"--scene", "FirstPersonDemo"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("stick"), std::string::npos) << run.err;
}

} // namespace
