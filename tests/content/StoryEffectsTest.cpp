// The story house's effects in a built story level: the breakables stand still on their furniture
// until something thrown meets them, a sock thrown through the look-and-press controller breaks the
// living room's vase, the kids' room jack-in-the-box pops its confetti by its own clip (pushing a toy
// lying near) and pops again into the same containers, and the teacher's levels open on the camera rig
// following her into the kitchen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "content/StoryEffectsValues.h"
#include "content/StoryHouse.h"
#include "content/StoryModeContent.h"
#include "content/StoryValues.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "story/BoomBox.h"
#include "story/CameraFollowRotate.h"
#include "story/Destructible.h"
#include "story/Interactions.h"
#include "story/ObjectiveHandler.h"
#include "story/StorModeManager.h"
#include "tests/content/StorySceneFixture.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
namespace V = Content::EffectsValues;

// std::atan2 gives radians, while SetView takes degrees.
constexpr float kDegrees = 180.0f / 3.14159265f;

// Adds to the scene fixture what these tests share: aiming the view at a point, pressing the
// interact key, reading the clips played and finding a breakable by name.
class StoryEffectsTest : public StorySceneFixture {
protected:
    // Yaw is measured from +z towards +x and pitch from the height over the flat distance: an
    // offset of (1, 0, 1) gives yaw 45 and pitch 0, and (0, -1, 1) gives yaw 0 and pitch -45. The
    // offset starts at the camera, so the player has to be in place before this is called.
    static void LookAt(const Content::StoryScene& scene, Vector3 p) {
        const Vector3 d = p - scene.rig.camera->transform().Position();
        scene.rig.look->SetView(std::atan2(d.x, d.z) * kDegrees,
                                std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) *
                                    kDegrees); // up is positive
    }

    // Both the press and the release are queued before the first frame, so the key is not left
    // held for a later press. Two frames have run by the time the caller looks at the result.
    void PressInteract() {
        Engine::InputSystem& in = Engine::Input::System(*world_);
        in.QueueKeyDown(Engine::KeyCode::E);
        in.QueueKeyUp(Engine::KeyCode::E);
        world_->Frame(kFrame);
        world_->Frame(kFrame);
    }

    // Taking the events empties the device's list, so a test calls this once and drops the result
    // just before the moment it is about. The next call then holds only what played since.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const Engine::PlayEvent& e : Engine::AudioSystem::Of(*world_).Headless()->Take())
            out.push_back(e.clip);
        return out;
    }

    // Reads the name through the breakable's own object, so call it while the breakables are still
    // whole.
    static Destructible* Breakable(const Content::StoryScene& scene, const std::string& name) {
        for (Destructible* d : scene.effects.breakables)
            if (d->gameObject()->name == name) return d;
        return nullptr;
    }
};

TEST_F(StoryEffectsTest, TheBreakablesStandStillOnTheirFurnitureWhileNothingMeetsThem) {
    Content::StoryScene scene = Build(9);
    // The loop below pairs the built breakables with the table by index, so the counts must agree
    // first.
    ASSERT_EQ(scene.effects.breakables.size(), std::size(V::kBreakables));
    // A Ref turns false once its object is destroyed, which a raw pointer would not show. That is
    // how the tests tell a broken thing from a whole one.
    std::vector<Engine::Ref<GameObject>> things;
    for (Destructible* d : scene.effects.breakables)
        things.emplace_back(d->gameObject());
    Engine::ScopedLogCapture log;
    Start(scene);
    Run(3);
    EXPECT_EQ(log->Count(Destructible::kBreakLog), 0u);
    for (size_t i = 0; i < things.size(); ++i) {
        ASSERT_TRUE(things[i]) << V::kBreakables[i].name << " broke by itself";
        const Vector3 at = things[i]->transform().Position();
        // Its foot is where the table's top is (a wall plate hangs by its middle): it neither sank nor
        // fell off.
        const float foot = V::kBreakables[i].onWall ? at.y : at.y - things[i]->transform().localScale.y;
        // For a standing thing the table holds the foot, not the centre, and scale y counts as
        // half the height: a centre at 0.9 with scale 0.15 would give a foot at 0.75.
        EXPECT_NEAR(foot, V::kBreakables[i].at.y, 0.02f) << V::kBreakables[i].name;
        EXPECT_NEAR(at.x, V::kBreakables[i].at.x, 0.02f) << V::kBreakables[i].name;
        EXPECT_NEAR(at.z, V::kBreakables[i].at.z, 0.02f) << V::kBreakables[i].name;
    }
}

// Each breakable met head-on from the room by a 1 kg ball: a soft one bounces off, a hard one breaks it
// (the wall plates too, though they are held on the wall).
TEST_F(StoryEffectsTest, EachBreakableBreaksUnderAHardHitFromTheRoomAndNotASoftOne) {
    struct Approach {
        const char* name;
        Vector3 from; // the way the ball comes from, flat
    };
    // Each direction points from the breakable back to where its ball starts, so the ball flies
    // the opposite way.
    const Approach approaches[] = {{"FlowerVase", {-1, 0, 0}},
                                   {"PlateA", {0, 0, -1}},
                                   {"PlateB", {0, 0, -1}},
                                   {"BedsideLamp", {0, 0, -1}},
                                   {"DeskVase", {0, 0, -1}}};
    // A breakable added to the table without an approach here stops the test, rather than going
    // untried.
    ASSERT_EQ(std::size(approaches), std::size(V::kBreakables));
    // One speed on each side of the breaking point, each in a newly built scene, so nothing hit by
    // the soft balls carries over to the hard ones.
    for (float speed : {4.0f, 8.0f}) {
        Content::StoryScene scene = Build(2);
        Start(scene);
        Engine::ScopedLogCapture log;
        std::vector<Engine::Ref<GameObject>> things;
        for (const Approach& a : approaches) {
            Destructible* d = Breakable(scene, a.name);
            ASSERT_TRUE(d) << a.name;
            things.emplace_back(d->gameObject());
            Engine::World::Batch batch(*world_);
            GameObject* ball = world_->CreateGameObject(std::string("Ball") + a.name);
            // The ball starts half a metre from the centre. At 4 m/s it covers that in 0.125 s and
            // at 8 m/s in about 0.06 s, well within the half second run below.
            ball->transform().SetPosition(d->transform().Position() + a.from * 0.5f);
            ball->AddComponent<Engine::SphereCollider>()->radius = 0.08f;
            auto* body = ball->AddComponent<Engine::Rigidbody>();
            // Without gravity the ball flies level and arrives at the height of the breakable's
            // centre.
            body->useGravity = false;
            // For the vase at 8 m/s, (-1, 0, 0) times -8 gives (8, 0, 0): from its left straight
            // into it.
            body->SetVelocity(a.from * -speed);
        }
        Run(0.5);
        // An empty Ref means broken. The 5.5 only tells the two speeds apart, so the expectation
        // is "whole" at 4 and "broken" at 8.
        for (size_t i = 0; i < things.size(); ++i)
            EXPECT_EQ(!things[i], speed > 5.5f) << approaches[i].name << " at " << speed << " m/s";
        EXPECT_EQ(log->Count(Destructible::kBreakLog), speed > 5.5f ? things.size() : 0u);
    }
}

TEST_F(StoryEffectsTest, AThrownSockBreaksTheVaseAndItsPiecesFlyBackThenLieStill) {
    Content::StoryScene scene = Build(9);
    Destructible* vase = Breakable(scene, "FlowerVase");
    ASSERT_TRUE(vase);
    // Position and Ref are taken while the vase is whole, because its object is gone by the time
    // they are compared.
    const Vector3 vaseAt = vase->transform().Position();
    Engine::Ref<GameObject> vaseRef = vase->gameObject();
    ASSERT_EQ(scene.level.carryables.size(), 1u);
    GameObject* sock = scene.level.carryables[0];
    Start(scene);

    // Beside the dining table, the sock at the player's feet.
    scene.rig.controller->Warp({4.4f, 0, 4.35f});
    // Stops any motion the sock still has, so that the view aimed at it on the next line still
    // rests on it after the frame.
    sock->GetComponent<Engine::Rigidbody>()->SetVelocity({});
    LookAt(scene, sock->transform().Position());
    // The look is updated by a frame, so one has to run between aiming and asking what was
    // recognized.
    world_->Frame(kFrame);
    auto* look = world_->FindObjectOfType<Halvorn::Interactions>();
    ASSERT_TRUE(look);
    ASSERT_EQ(look->lastRecognized.Get(), sock) << "the look rests on the sock";
    Engine::ScopedLogCapture log;
    // Drops the clips played so far, so that the later count covers only the pick-up, the throw
    // and the break.
    Played();
    PressInteract();
    ASSERT_EQ(look->carriedObject.Get(), sock);
    Run(0.5); // the drop lock

    LookAt(scene, vaseAt + Vector3{0, 0.15f, 0}); // over it: the throw drops on the way
    world_->Frame(kFrame);
    PressInteract();
    ASSERT_FALSE(look->carriedObject) << "thrown";
    // Ends as soon as the break is logged, or fails after one second of flight.
    ASSERT_TRUE(RunUntil(1.0, [&] { return log->Count(Destructible::kBreakLog) > 0; })) << "the vase broke";
    EXPECT_EQ(log->Count(Destructible::kBreakLog), 1u);
    // The wait can end on the very frame that logs the break, so one more runs before the vase is
    // expected to be gone.
    world_->Frame(kFrame);
    EXPECT_FALSE(vaseRef) << "the whole vase is gone";
    const std::vector<std::string> played = Played();
    // Either of two clips may be the one picked, so their counts are added: the sum is 1 when one
    // of them played once.
    EXPECT_TRUE(std::count(played.begin(), played.end(), "clinkHigh") +
                    std::count(played.begin(), played.end(), "clinkLow") ==
                1)
        << "one break sound";

    GameObject* broken = world_->Find("FlowerVase (broken)");
    ASSERT_TRUE(broken);
    // These raw pointers hold only while the pieces are in physics. After the long run below, the
    // bodies are looked up anew instead.
    const auto pieces = broken->GetComponentsInChildren<Engine::Rigidbody>();
    ASSERT_EQ(pieces.size(), static_cast<size_t>(V::kVasePieces));
    // The sock flew along +x into the vase: its pieces are pushed the other way, back off the table.
    Run(0.2);
    float x = 0;
    for (Engine::Rigidbody* p : pieces)
        x += p->transform().Position().x;
    // The mean is compared, not each piece, since a single one may fly its own way. On average
    // they must be more than 0.2 m back towards the thrower.
    EXPECT_LT(x / static_cast<float>(pieces.size()), vaseAt.x - 0.2f);
    // The other breakables were not touched.
    for (Destructible* d : scene.effects.breakables)
        if (d != vase) {
            // The broken vase is only compared by address, as its object is gone; the others still
            // exist and can be asked.
            EXPECT_FALSE(d->IsBroken()) << d->gameObject()->name;
        }

    // With the 0.2 s above, about 3.3 s have passed since the break. By then the pieces have lost
    // their bodies and colliders but remain as children of the broken vase.
    Run(3.1);
    EXPECT_TRUE(broken->GetComponentsInChildren<Engine::Rigidbody>().empty()) << "out of physics";
    EXPECT_TRUE(broken->GetComponentsInChildren<Engine::MeshCollider>().empty());
    for (Engine::Transform* piece : broken->transform().Children())
        EXPECT_LT(piece->Position().y, vaseAt.y) << "lying lower than the table top it stood on";
}

TEST_F(StoryEffectsTest, TheJackInTheBoxPopsConfettiPushingAToyNearAndPopsAgainIntoTheSameContainers) {
    Content::StoryScene scene = Build(2);
    ASSERT_TRUE(scene.effects.jackInTheBox && scene.effects.jackAnimator);
    Start(scene);
    // A toy dropped on the floor beside the toy box.
    GameObject* toy = nullptr;
    {
        Engine::World::Batch batch(*world_);
        // About 1.1 m from the box across the floor, towards -x and -z, so the direction of a push
        // can be told from the toy's shift.
        toy = Content::BuildCarryable(*world_, nullptr, "Teddy", V::kJackBox + Vector3{-1.0f, -0.42f, -0.4f});
    }
    // Lets the toy come to rest first; otherwise its own fall would count as movement caused by
    // the pop.
    Run(0.5);
    const Vector3 toyAt = toy->transform().Position();
    auto* toyBody = toy->GetComponent<Engine::Rigidbody>();

    Engine::ScopedLogCapture log;
    Played();
    // One second of slack on top of the clip's time for the pop. The wait stops on the frame that
    // logs it, so the counts below see the confetti before its life runs out.
    ASSERT_TRUE(RunUntil(V::kPopAt + 1, [&] { return log->Count("explode") > 0; })) << "it popped";
    GameObject* shrapnel = world_->Find(BoomBox::kShrapnelContainerName);
    GameObject* effects = world_->Find(BoomBox::kEffectsContainerName);
    ASSERT_TRUE(shrapnel && effects);
    const size_t confetti = shrapnel->transform().Children().size();
    EXPECT_GE(confetti, static_cast<size_t>(V::kConfettiMin));
    // The lower bound can occur and the upper one cannot: limits of 20 and 30 would allow 20 to 29
    // pieces.
    EXPECT_LT(confetti, static_cast<size_t>(V::kConfettiMax));
    for (Engine::Transform* c : shrapnel->transform().Children()) {
        const float s = c->localScale.x;
        EXPECT_GE(s, 1 - V::kConfettiScaleVariation);
        EXPECT_LE(s, 1 + V::kConfettiScaleVariation);
        // A piece's mass follows its scale, so one scaled to 1.1 weighs 1.1.
        EXPECT_FLOAT_EQ(c->gameObject()->GetComponent<Engine::Rigidbody>()->mass, s);
    }
    // Counted right at the pop, because the glow has already vanished 0.3 s later.
    EXPECT_EQ(effects->transform().Children().size(), 2u) << "the sparkle and the glow";
    const std::vector<std::string> played = Played();
    EXPECT_TRUE(std::count(played.begin(), played.end(), "confettiPop") +
                    std::count(played.begin(), played.end(), "confettiWhee") ==
                1)
        << "one pop";

    Run(0.3);
    EXPECT_GT(world_->Find("ConfettiSparkle")->GetComponent<Engine::ParticleSystem>()->particleCount(), 0);
    EXPECT_FALSE(world_->Find("ConfettiGlow")) << "the glow is one short flash";
    // The confetti flies up and out of the box.
    float up = 0;
    // Heights are summed relative to a level one box size above the box's position. A positive sum
    // means the pieces are above it on average, even if a few have dropped.
    for (Engine::Transform* c : shrapnel->transform().Children())
        up += c->Position().y - (V::kJackBox.y + V::kJackBoxSize);
    EXPECT_GT(up, 0);
    // The toy was pushed away from the box, not towards it.
    const Vector3 moved = toy->transform().Position() - toyAt;
    const Vector3 away = toyAt - V::kJackBox;
    // The sign of the flat dot product gives the direction: with the toy at about (-1, -0.4) from
    // the box, a shift of (-0.1, 0) gives +0.1, and a shift towards the box would be negative.
    EXPECT_GT(moved.x * away.x + moved.z * away.z, 0.0f) << "pushed away";
    // Shift and speed are added, so a toy that has only just begun to move counts too, while a toy
    // lying still does not pass on rounding noise.
    EXPECT_GT(std::fabs(moved.x) + std::fabs(moved.z) + toyBody->velocity().Magnitude(), 0.02f);

    // This comes on top of the 0.3 s already run, so the first pop's pieces are past their life,
    // and the next pop has not yet refilled the container.
    Run(V::kConfettiLife);
    EXPECT_TRUE(shrapnel->transform().Children().empty()) << "the confetti is gone after its life";

    // The same log capture is still open, so the second pop shows as a count above 1.
    ASSERT_TRUE(RunUntil(V::kPopPeriod, [&] { return log->Count("explode") > 1; })) << "it popped again";
    EXPECT_EQ(world_->Find(BoomBox::kShrapnelContainerName), shrapnel);
    EXPECT_EQ(world_->Find(BoomBox::kEffectsContainerName), effects);
    // Find returns a single object and would not reveal a duplicate, so the containers are counted
    // over the whole world as well.
    size_t containers = 0;
    for (GameObject* go : world_->AllObjects(true))
        containers +=
            go->name == BoomBox::kShrapnelContainerName || go->name == BoomBox::kEffectsContainerName;
    EXPECT_EQ(containers, 2u) << "one of each, reused";
    // The container was empty a moment ago, so these pieces come from the second pop.
    EXPECT_GE(shrapnel->transform().Children().size(), static_cast<size_t>(V::kConfettiMin));
}

TEST_F(StoryEffectsTest, TheTeachersLevelOpensOnTheRigFollowingHerIntoTheKitchen) {
    // The scene is built but not started yet, so the opening shot plays during the runs below.
    Content::StoryScene scene = Build(6);
    CameraFollowRotate* rig = scene.effects.openingRig;
    GameObject* teacher = scene.effects.openingTeacher;
    ASSERT_TRUE(rig && teacher);
    GameObject* cut = scene.level.setting.cutscene.Get();
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->GetComponent<Engine::Camera>()->Enabled()) << "the rig's camera takes the shot";
    EXPECT_TRUE(rig->GetComponent<Engine::Camera>()->Enabled());

    Engine::ScopedLogCapture log;
    Run(1.0);
    // A reference to the live transform, not a copy: the later check through it uses where she has
    // walked to by then.
    const Engine::Transform& look = rig->target->transform(); // her LookPoint
    const Vector3 eye = rig->transform().Position();
    // The offset is turned and moved with her look point, so the rig must keep its place relative
    // to her, not to the room.
    const Vector3 want = look.TransformPoint(V::kOpeningRigOffset);
    EXPECT_NEAR((eye - want).Magnitude(), 0, 1e-3f) << "ahead of her, in her own frame";
    const Vector3 towards = (look.Position() - eye).Normalized();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(rig->transform().Forward(), towards), 0.999f) << "looking at her";
    const float z1 = teacher->transform().Position().z;
    // Her way leads along +z, and after one second she must have covered more than 0.3 of it.
    EXPECT_GT(z1, V::kOpeningWalkFrom.z + 0.3f) << "she walks in";

    // The walk's full time is run on top of the first second, so she must have arrived and stopped
    // by now.
    Run(V::kOpeningWalkSeconds);
    EXPECT_NEAR((teacher->transform().Position() - V::kOpeningWalkTo).Magnitude(), 0, 1e-3f);
    EXPECT_TRUE(teacher->GetComponent<Engine::Animator>()->IsInState("Idle")) << "and stops there";
    // The rig still holds its offset after she has stopped, so it neither drifts nor stays behind.
    EXPECT_NEAR((rig->transform().Position() - look.TransformPoint(V::kOpeningRigOffset)).Magnitude(), 0,
                1e-3f);
    EXPECT_EQ(log->Count(CameraFollowRotate::kMissingTarget), 0u);

    // Only now does the level itself begin, and both the teacher of the shot and its rig must be
    // off from here on.
    Start(scene);
    EXPECT_FALSE(teacher->ActiveInHierarchy()) << "the shot ends with the opening";
    EXPECT_FALSE(rig->gameObject()->ActiveInHierarchy());
}

// The counterpart of the test above: with no rig to take the shot, the cutscene's own camera must
// stay enabled, or the opening would have no view.
TEST_F(StoryEffectsTest, ALevelWhoseOpeningHasNoTeacherKeepsItsStillView) {
    Content::StoryScene scene = Build(2);
    EXPECT_FALSE(scene.effects.openingRig);
    ASSERT_TRUE(scene.level.setting.cutscene);
    EXPECT_TRUE(scene.level.setting.cutscene->GetComponent<Engine::Camera>()->Enabled());
}

} // namespace
