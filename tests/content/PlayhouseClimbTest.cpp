// The playhouse in the back garden of a real story level: walking up to its ladder switches the climb
// trigger on, walking on into it lifts the player onto the deck, where the player stands; the climb is
// off until then, a player stepping off the ladder edge is not carried back up, and the walkable surface
// goes round the playhouse, never onto its deck.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/StoryHouseValues.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "story/EdgeClimb.h"
#include "story/EdgeClimbTriggerActivate.h"
#include "tests/content/StorySceneFixture.h"

namespace {

namespace V = Content::HouseValues;
using Engine::KeyCode;
using Engine::Vector3;

constexpr float kDeck = V::kPlayhouseSize.y;                       // the deck's height
constexpr float kFace = V::kPlayhouse.z - V::kPlayhouseSize.z / 2; // the ladder's face
constexpr float kBack = V::kPlayhouse.z + V::kPlayhouseSize.z / 2; // the playhouse's far side
constexpr float kLedgeEdge = kFace - V::kLedgeVolume.z;            // where the ledge volume starts
constexpr float kClimbEdge = kFace - V::kClimbVolume.z;            // where the climb trigger does

class PlayhouseClimbTest : public StorySceneFixture {
protected:
    // The level's scene, running, with the playhouse's climb trigger at hand.
    void Play(int level) {
        scene_ = Build(level);
        Start(scene_);
        ASSERT_NE(scene_.house.climb, nullptr);
        climbBox_ = scene_.house.climb->GetComponent<Engine::BoxCollider>();
        climb_ = scene_.house.climb->GetComponent<EdgeClimb>();
        ASSERT_NE(climbBox_, nullptr);
        ASSERT_NE(climb_, nullptr);
    }

    Vector3 Feet() const { return scene_.rig.player->transform().Position(); }

    // The player standing at `feet`, facing `yaw` degrees about +y (0: north, towards the playhouse).
    void Stand(Vector3 feet, float yaw) {
        scene_.rig.controller->Warp(feet);
        scene_.rig.look->SetView(yaw, 0);
        Run(0.3);
    }

    void Hold(KeyCode key, bool down) {
        Engine::InputSystem& in = Engine::Input::System(*world_);
        down ? in.QueueKeyDown(key) : in.QueueKeyUp(key);
    }

    // Walks forward (W held) until the player is lifted, for at most `seconds`; the frames of the
    // climb that follow are the caller's.
    bool WalkUntilLifted(double seconds) {
        Hold(KeyCode::W, true);
        return RunUntil(seconds, [&] { return climb_->Climbing(); });
    }

    bool OnDeck() const {
        const Vector3 f = Feet();
        const float r = scene_.rig.controller->radius;
        return std::abs(f.y - kDeck) < 0.06f && f.z > kFace + r * 0.8f && f.z < kBack - r * 0.8f &&
               std::abs(f.x - V::kPlayhouse.x) < V::kPlayhouseSize.x / 2;
    }

    Content::StoryScene scene_;
    Engine::BoxCollider* climbBox_ = nullptr;
    EdgeClimb* climb_ = nullptr;
};

// The first level and the last: the playhouse is the house's, in every level.
constexpr int kLevels[] = {1, 10};

TEST_F(PlayhouseClimbTest, TheClimbIsOffUntilThePlayerReachesTheLedge) {
    for (int level : kLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        Play(level);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(climbBox_->Enabled()) << "built off";
        EXPECT_TRUE(climbBox_->isTrigger);
        auto* ledge = scene_.house.ledge->GetComponent<EdgeClimbTriggerActivate>();
        ASSERT_NE(ledge, nullptr);
        EXPECT_EQ(ledge->triggerToActivate.Get(), climbBox_) << "the ledge switches this one on";
        // Along the house's back wall, past the playhouse and short of the ledge volume: still off.
        Stand({V::kPlayhouse.x - 3.5f, 0, V::kHouseDepth + 0.6f}, 90);
        Hold(KeyCode::W, true);
        Run(2.6);
        Hold(KeyCode::W, false);
        Run(0.1);
        EXPECT_GT(Feet().x, V::kPlayhouse.x + 2) << "walked right past it";
        EXPECT_FALSE(climbBox_->Enabled());
        EXPECT_NEAR(Feet().y, 0, 0.05f) << "and nobody was lifted";
    }
}

TEST_F(PlayhouseClimbTest, WalkingUpToTheLadderSwitchesTheClimbOnAndLiftsThePlayerOntoTheDeck) {
    for (int level : kLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        Play(level);
        if (HasFatalFailure()) return;
        const float r = scene_.rig.controller->radius;
        Stand({V::kPlayhouse.x + 0.3f, 0, V::kHouseDepth + 0.6f}, 0);
        ASSERT_FALSE(climbBox_->Enabled());
        Hold(KeyCode::W, true);
        ASSERT_TRUE(RunUntil(2, [&] { return climbBox_->Enabled(); })) << "the ledge volume switches it on";
        EXPECT_GT(Feet().z + r, kLedgeEdge - 0.1f) << "at the ledge volume";
        EXPECT_LT(Feet().z + r, kClimbEdge) << "short of the climb trigger: not lifted yet";
        EXPECT_FALSE(climb_->Climbing());
        EXPECT_NEAR(Feet().y, 0, 0.05f);

        ASSERT_TRUE(WalkUntilLifted(2)) << "walking on into the climb trigger";
        const Vector3 from = Feet();
        EXPECT_NEAR(from.y, 0, 0.05f);
        // Smoothly, over about half a second of game time: part way up after a quarter of a second.
        Run(0.25);
        EXPECT_TRUE(climb_->Climbing());
        EXPECT_GT(Feet().y, 0.2f);
        EXPECT_LT(Feet().y, kDeck - 0.05f);
        ASSERT_TRUE(RunUntil(0.4, [&] { return !climb_->Climbing(); })) << "done in about half a second";
        EXPECT_TRUE(OnDeck()) << "feet at (" << Feet().x << ", " << Feet().y << ", " << Feet().z << ")";

        // Standing up there: it stays, grounded on the deck, and the back rail holds a child walking on.
        Run(1.0);
        Hold(KeyCode::W, false);
        Run(0.5);
        EXPECT_TRUE(OnDeck()) << "feet at (" << Feet().x << ", " << Feet().y << ", " << Feet().z << ")";
        EXPECT_TRUE(scene_.rig.controller->isGrounded());
        EXPECT_FALSE(climb_->Climbing());
    }
}

TEST_F(PlayhouseClimbTest, StepsOffTheLadderEdgeStayDownUntilThePlayerTurnsBackToTheLadder) {
    for (int level : kLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        Play(level);
        if (HasFatalFailure()) return;
        Stand({V::kPlayhouse.x, 0, V::kHouseDepth + 0.6f}, 0);
        ASSERT_TRUE(WalkUntilLifted(3));
        Hold(KeyCode::W, false);
        Run(1.0);
        ASSERT_TRUE(OnDeck());

        // Off the open side, facing away: down on the grass in the climb trigger, and left there.
        scene_.rig.look->SetView(180, 0);
        Hold(KeyCode::W, true);
        Run(0.35);
        Hold(KeyCode::W, false);
        Run(1.0);
        EXPECT_NEAR(Feet().y, 0, 0.05f) << "stepped down";
        EXPECT_LT(Feet().z, kFace);
        EXPECT_GT(Feet().z + scene_.rig.controller->radius, kClimbEdge) << "in the climb trigger";
        EXPECT_FALSE(climb_->Climbing());
        Run(0.5);
        EXPECT_NEAR(Feet().y, 0, 0.05f) << "not carried back up";

        // Turned back to the ladder and walking in: up again.
        scene_.rig.look->SetView(0, 0);
        ASSERT_TRUE(WalkUntilLifted(2));
        Hold(KeyCode::W, false);
        Run(1.0);
        EXPECT_TRUE(OnDeck()) << "feet at (" << Feet().x << ", " << Feet().y << ", " << Feet().z << ")";
    }
}

TEST_F(PlayhouseClimbTest, AClimbTimeThatIsNoPositiveNumberIsLoggedAndTheDefaultIsUsed) {
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        SCOPED_TRACE(bad);
        Play(1);
        if (HasFatalFailure()) return;
        climb_->climbSeconds = bad;
        Stand({V::kPlayhouse.x, 0, V::kHouseDepth + 0.6f}, 0);
        Engine::ScopedLogCapture log;
        ASSERT_TRUE(WalkUntilLifted(3));
        EXPECT_EQ(log->Count(EdgeClimb::kBadSeconds), 1u);
        Run(EdgeClimb::kDefaultSeconds * 0.5);
        EXPECT_TRUE(climb_->Climbing()) << "not at once";
        ASSERT_TRUE(RunUntil(EdgeClimb::kDefaultSeconds * 0.5 + 0.1, [&] { return !climb_->Climbing(); }));
        EXPECT_NEAR(Feet().y, kDeck, 0.06f);
    }
}

TEST_F(PlayhouseClimbTest, TheWalkableSurfaceGoesRoundThePlayhouseAndNotOntoItsDeck) {
    for (int level : kLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        Play(level);
        if (HasFatalFailure()) return;
        Engine::NavMeshHit on;
        EXPECT_FALSE(Engine::NavMesh::SamplePosition(scene_.house.climbTop->transform().Position(), on, 0.5f))
            << "the deck is no walkable island";
        // From the west of the back garden to its east, past the playhouse on either side of it.
        for (float z : {V::kHouseDepth + 0.8f, kBack + 0.5f}) {
            Engine::NavMeshHit a, b;
            ASSERT_TRUE(Engine::NavMesh::SamplePosition({V::kPlayhouse.x - 3, 0, z}, a, 0.3f)) << z;
            ASSERT_TRUE(Engine::NavMesh::SamplePosition({V::kPlayhouse.x + 3, 0, z}, b, 0.3f)) << z;
            Engine::NavMeshPath path;
            EXPECT_TRUE(Engine::NavMesh::CalculatePath(a.position, b.position, path) &&
                        path.status == Engine::NavMeshPathStatus::Complete)
                << z;
        }
    }
}

} // namespace
