// The demo player's first-person moves in the demo rooms (`--scene FirstPersonDemo`): walking the
// surface through the door, looking at things, taking the cup, and the chaser's sight as it plans it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "app/AutoplayStory.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/support/DriverFixture.h"

namespace {

using Engine::Vector3;

class PilotInDemoRooms : public DriverFixture {
protected:
    void SetUp() override {
        App::Options options = HeadlessOptions();
        options.scene = "FirstPersonDemo";
        ASSERT_TRUE(BootGame(options, true));
        pilot_ = std::make_unique<App::FirstPersonPilot>(*driver_, *app_, said_);
        pilot_->Frames(5);
        ASSERT_TRUE(pilot_->Ready());
    }
    void TearDown() override {
        pilot_.reset();
        DriverFixture::TearDown();
    }
    Engine::GameObject* Find(const char* name) { return app_->world().Find(name); }
    static float Across(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    std::ostringstream said_;
    std::unique_ptr<App::FirstPersonPilot> pilot_;
};

TEST_F(PilotInDemoRooms, FacingAPointPutsItUnderTheCrosshair) {
    Engine::GameObject* table = Find("DemoHouse/Table");
    ASSERT_NE(table, nullptr);
    // Behind the player's right shoulder and below the eye: one look turns both ways at once.
    pilot_->Face(App::FirstPersonPilot::AimPoint(*table));
    EXPECT_EQ(pilot_->UnderCrosshair(10), table);
    // Level: the yaw follows, the view straightens up.
    pilot_->Face({1.5f, 5, 5.5f}, true);
    const Vector3 f = Find("PlayerCamera")->transform().Forward();
    EXPECT_NEAR(f.y, 0, 1e-3f);
    EXPECT_NEAR(std::atan2(f.x, f.z), 0, 1e-2f);
}

TEST_F(PilotInDemoRooms, WalksThroughTheDoorIntoTheLastRoom) {
    const Vector3 goal{16, 0, 4.5f};
    ASSERT_TRUE(pilot_->WalkTo(goal, 0.3f)) << said_.str();
    EXPECT_LE(Across(pilot_->Feet(), goal), 0.3f);
    EXPECT_NEAR(pilot_->Feet().y, 0, 0.05f);
    EXPECT_GT(pilot_->framesWalked, 60 * 14 / 3) << "about 14 m at 2.5 m/s";
    // Back again to the first room: the way is found from anywhere.
    ASSERT_TRUE(pilot_->WalkTo({1, 0, 5}, 0.3f)) << said_.str();
}

TEST_F(PilotInDemoRooms, TakesTheCupWithTheGrabControl) {
    Engine::GameObject* cup = Find("DemoHouse/Cup");
    ASSERT_NE(cup, nullptr);
    driver_->Execute({"log"});
    EXPECT_TRUE(pilot_->Collect(cup)) << said_.str();
    EXPECT_TRUE(driver_->Execute({"expect-log", "demo: took Cup"}).ok);
    EXPECT_EQ(Find("DemoHouse/Cup"), nullptr);
    // Taken already: nothing more to do.
    EXPECT_TRUE(pilot_->Collect(nullptr));
}

TEST_F(PilotInDemoRooms, AWalkEndsWhereThereIsNoWayOn) {
    // Inside the table: the surface stops short of it.
    EXPECT_FALSE(pilot_->WalkTo({3, 0, 4.8f}, 0.05f));
    EXPECT_LT(Across(pilot_->Feet(), {3, 0, 4.8f}), 1.5f) << "it got as near as the surface goes";
    // A check that says stop ends the walk before a step.
    const Vector3 before = pilot_->Feet();
    EXPECT_FALSE(pilot_->WalkTo({16, 0, 4.5f}, 0.3f, [] { return false; }));
    EXPECT_EQ(pilot_->Feet().x, before.x);
}

// The chaser's sight as the demo plans with it: range, half-angle across the ground, and walls.
TEST_F(PilotInDemoRooms, SightNeedsRangeAngleAndAClearLine) {
    const Vector3 player{3, 0, 3};                               // room 1, clear floor
    const float side = 3 - 2 * std::tan(55 * 3.14159265f / 180); // 55 degrees off the eye's forward
    struct Case {
        const char* what;
        Vector3 eye, forward;
        float radius, halfAngle;
        bool sees;
    };
    const Case cases[] = {
        {"in front, in range", {5, 1.5f, 3}, {-1, 0, 0}, 10, 60, true},
        {"behind the eye", {5, 1.5f, 3}, {1, 0, 0}, 10, 60, false},
        {"out of range", {5, 1.5f, 3}, {-1, 0, 0}, 1.5f, 60, false},
        {"55 degrees aside, half-angle 60", {5, 1.5f, side}, {-1, 0, 0}, 10, 60, true},
        {"55 degrees aside, half-angle 50", {5, 1.5f, side}, {-1, 0, 0}, 10, 50, false},
        {"through the wall from room 2", {9, 1.5f, 1}, {-1, 0, 0}, 10, 60, false},
        {"through the closed door", {8, 1.5f, 3}, {-1, 0, 0}, 10, 60, false},
        {"straight above, facing away", {3, 2.4f, 3}, {0, 0, 1}, 10, 10, true},
    };
    for (const Case& c : cases) {
        App::ChaserEye eye;
        eye.position = c.eye;
        eye.forward = c.forward;
        eye.radius = c.radius;
        eye.halfAngle = c.halfAngle;
        EXPECT_EQ(pilot_->Sees(eye, player, nullptr), c.sees) << c.what;
    }
}

} // namespace
