// The first-person kit on a small floor: walking, looking, the use action's call order, the walker's
// death sequence and the touch controls, driven through the input layer as a player's devices are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/fpkit/PlayerHealth.h"
#include "platform/fpkit/PlayerWalker.h"
#include "platform/fpkit/TouchControls.h"
#include "platform/fpkit/UseAction.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/engine/EngineReset.h"
#include "tests/support/engine/InputSupport.h"

using namespace Engine;
using TestSupport::Fingers;

namespace {

constexpr double kFrame = 1.0 / 60;

// Notes whether E went down in its Update, as a game's interact code asks.
struct KeyProbe : Component {
    int downs = 0;
    void Update() override {
        // GetKeyDown is true in the frame the key goes down, so a key that is held counts once.
        if (Input::GetKeyDown(KeyCode::E)) ++downs;
    }
};

class FirstPersonKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetEngine(&world);
        world.time().fixedDeltaTime = 0.02;
        // One unit thick and centred at -0.5, so its top is at y = 0, where the player's feet
        // start.
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Stays open until SetUp returns, so the whole rig exists before the batch ends and before
        // the first frame runs.
        World::Batch batch(world);
        rig = FirstPersonKit::Create(world, {0, 0, 0});
    }

    // The position is the box's centre, and the size is set on the collider, not by scaling the
    // object. Returns the collider so that tests can compare it with the use action's target.
    BoxCollider* Box(const std::string& name, const Vector3& at, const Vector3& size) {
        GameObject* go = world.CreateGameObject(name);
        go->transform().localPosition = at;
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    InputSystem& input() { return Input::System(world); }
    Vector3 Feet() const { return rig.player->transform().Position(); }
    // A finger tap at the centre of a button, through the hit test, then the frames it takes.
    void Tap(Button* b) {
        input().QueueTap(UiEventSystem::ScreenCenter(b->gameObject()));
        Frames(2);
    }

    void WalkAndLookAtOnce(bool walkFirst);

    World world;
    FirstPersonRig rig;
};

TEST_F(FirstPersonKitTest, WalksWithTheKeysRelativeToWhereItFacesAndRunsWithShift) {
    Frames(10); // settle on the floor
    ASSERT_TRUE(rig.controller->isGrounded());
    input().QueueKeyDown(KeyCode::W);
    Frames(60);
    input().QueueKeyUp(KeyCode::W);
    Frames(2);
    // Read after the key is up and two more frames have run, so the later distance is measured
    // from a standstill.
    const float walked = Feet().z;
    // 60 frames are one second, so the distance equals the speed.
    EXPECT_NEAR(walked, rig.mover->walkSpeed * 1.0f, 0.1f);
    EXPECT_NEAR(Feet().x, 0, 1e-3f);

    // Turned to face +x (90 degrees of yaw), D walks towards -z and Shift runs.
    rig.look->SetView(90, 0);
    input().QueueKeyDown(KeyCode::LeftShift);
    input().QueueKeyDown(KeyCode::D);
    Frames(30);
    EXPECT_TRUE(rig.mover->running());
    // 30 frames are half a second at the running speed. Had the keys followed the world's axes, D
    // would have changed x instead.
    EXPECT_NEAR(Feet().z, walked - rig.mover->runSpeed * 0.5f, 0.1f);
    EXPECT_NEAR(Feet().x, 0, 0.01f);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
}

TEST_F(FirstPersonKitTest, LookTurnsThePlayerAndTiltsTheCameraWithinThePitchLimits) {
    Frames(1);
    input().QueueLook({600, 0}); // 600 px × 0.15 degrees per pixel
    Frames(1);
    EXPECT_NEAR(rig.look->yaw(), 90, 1e-3f);
    // Yaw is checked on the player's own transform and pitch on the camera's, as the body turns
    // but does not tilt. Positive yaw turns from +z towards +x.
    const Vector3 f = rig.player->transform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-4f);
    input().QueueLook({0, 5000}); // far past the limit
    Frames(1);
    // 5000 px would be 750 degrees, so an exact match with the limit shows the clamp.
    EXPECT_FLOAT_EQ(rig.look->pitch(), rig.look->maximumPitch);
    EXPECT_GT(rig.camera->transform().Forward().y, 0.9f);
    input().QueueLook({0, -10000});
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->pitch(), rig.look->minimumPitch);

    // Disabled, the view stays where it is.
    rig.look->SetEnabled(false);
    const float yaw = rig.look->yaw();
    input().QueueLook({300, 300});
    Frames(1);
    EXPECT_FLOAT_EQ(rig.look->yaw(), yaw);
}

TEST_F(FirstPersonKitTest, GrabControlShowsOnlyWhileTheCrosshairRestsOnAUsableCollider) {
    // The boxes hang at y = 1.6 so that a level view meets them, and each lies in a direction of
    // its own: the cup at +z, the vase at +x, the far cup at -x, nothing at -z. The near ones are
    // 2 units away, the far one 10.
    BoxCollider* usable = Box("Cup", {0, 1.6f, 2}, {0.3f, 0.3f, 0.3f});
    usable->gameObject()->tag = "Usable";
    BoxCollider* plain = Box("Vase", {2, 1.6f, 0}, {0.3f, 0.3f, 0.3f});
    BoxCollider* far = Box("FarCup", {-10, 1.6f, 0}, {0.3f, 0.3f, 0.3f});
    far->gameObject()->tag = "Usable";
    GameObject* grab = rig.grabButton->gameObject();

    struct Case {
        const char* what;
        float yaw;
        bool shows;
    };
    // The last row repeats the first view, to see the control come back after it was hidden.
    for (Case c : {Case{"usable ahead", 0, true}, Case{"untagged", 90, false}, Case{"nothing", 180, false},
                   Case{"usable beyond reach", 270, false}, Case{"usable again", 0, true}}) {
        SCOPED_TRACE(c.what);
        rig.look->SetView(c.yaw, 0);
        // The target and the control follow the view on the next frame, not inside SetView.
        Frames(1);
        EXPECT_EQ(grab->ActiveSelf(), c.shows);
        EXPECT_EQ(rig.use->target(), c.shows ? static_cast<Collider*>(usable) : nullptr);
    }
    (void)plain;
}

TEST_F(FirstPersonKitTest, TheGrabHandlerGetsTheObjectBeforeTheKitsOwnHandling) {
    BoxCollider* cup = Box("Cup", {0, 1.6f, 2}, {0.3f, 0.3f, 0.3f});
    cup->gameObject()->tag = "Usable";
    std::vector<std::string> calls;
    bool controlShownDuringHandler = false;
    // Behaves like a game that takes the object away. The name is copied before Destroy, and the
    // control must still be showing here, since the kit hides it after the handler returns.
    rig.use->grabHandler = [&](GameObject* obj) {
        calls.push_back("handler:" + (obj ? obj->name : std::string("null")));
        controlShownDuringHandler = rig.grabButton->gameObject()->ActiveSelf();
        world.Destroy(obj);
    };
    rig.use->onPickedUp.AddListener([&] { calls.push_back("kit"); });
    Frames(1);
    ASSERT_TRUE(rig.grabButton->gameObject()->ActiveSelf());
    Tap(rig.grabButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"handler:Cup", "kit"}));
    EXPECT_TRUE(controlShownDuringHandler);
    EXPECT_FALSE(rig.grabButton->gameObject()->ActiveSelf());
    EXPECT_EQ(rig.use->pickedUp, 1);

    // A tap after turning away from what was shown takes nothing.
    BoxCollider* plate = Box("Plate", {0, 1.6f, 2}, {0.3f, 0.3f, 0.3f});
    plate->gameObject()->tag = "Usable";
    Frames(1);
    ASSERT_EQ(rig.use->target(), plate);
    // No frame runs between the turn and Use, so the target found last is still the plate. Use has
    // to look again by itself instead of relying on it.
    rig.look->SetView(180, 0);
    rig.use->Use();
    // Neither the handler nor the kit's event was called a second time.
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(rig.grabButton->gameObject()->ActiveSelf());
}

TEST_F(FirstPersonKitTest, DeadWalkerTakesDamageOnItsNextFrameAndEndsTheGameTwoSecondsLater) {
    int gameOvers = 0;
    double gameOverAt = -1;
    rig.walker->onGameOver.AddListener([&] {
        ++gameOvers;
        gameOverAt = world.time().time;
    });
    ASSERT_EQ(PlayerWalker::instance.Get(), rig.walker);
    Frames(1);
    // Setting the flag does nothing by itself: health stays at 100 until the walker's next frame,
    // which clears the flag and takes the damage.
    rig.walker->dead = true;
    EXPECT_EQ(rig.health->health, 100);
    Frames(1);
    EXPECT_FALSE(rig.walker->dead);
    EXPECT_EQ(rig.health->health, 0);
    const double damagedAt = world.time().time;
    Frames(115); // 1.92 s
    EXPECT_EQ(gameOvers, 0);
    // 125 frames after the damage, or 2.08 s, so the two seconds have just passed.
    Frames(10);
    EXPECT_EQ(gameOvers, 1);
    // The event can fire on a frame and not between two, hence a tolerance of one and a half
    // frames.
    EXPECT_NEAR(gameOverAt - damagedAt, 2.0, 1.5 * kFrame);
    // Five more seconds, to show that the end is not announced again.
    Frames(300);
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(FirstPersonKitTest, NothingEndsWhileTheTimeScaleIsZero) {
    int gameOvers = 0;
    rig.walker->onGameOver.AddListener([&] { ++gameOvers; });
    Frames(1);
    rig.walker->dead = true;
    Frames(1);
    // The countdown has already started here. It must wait in game time and go on when the scale
    // returns to 1.
    world.SetTimeScale(0);
    Frames(600); // ten seconds of real frames, no game time
    EXPECT_EQ(gameOvers, 0);
    world.SetTimeScale(1);
    Frames(125);
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(FirstPersonKitTest, HurtObjectsKillOnceWhetherTheyHitThePlayerOrThePlayerWalksIntoThem) {
    int gameOvers = 0;
    rig.walker->onGameOver.AddListener([&] { ++gameOvers; });
    Frames(5);
    // Scenery tagged "hurt" that the player walks into and keeps pressing against.
    Box("Spikes", {0, 0.5f, 1}, {2, 1, 0.2f})->gameObject()->tag = "hurt";
    // Stays open to the end of the test, so the counts below add up: one line after the spikes,
    // two after the rock.
    ScopedLogCapture cap;
    input().QueueKeyDown(KeyCode::W);
    Frames(60);
    // W is still down and the player keeps touching the spikes, yet one line is logged.
    EXPECT_EQ(cap->Count("hurt"), 1u);
    EXPECT_EQ(rig.health->health, 0);
    Frames(120);
    EXPECT_EQ(gameOvers, 1);
    input().QueueKeyUp(KeyCode::W);

    // A falling body tagged "hurt" dropped onto the player.
    rig.health->Restore();
    GameObject* rock = world.CreateGameObject("Rock");
    rock->tag = "hurt";
    rock->transform().localPosition = Feet() + Vector3{0, 3, 0};
    rock->AddComponent<SphereCollider>()->radius = 0.2f;
    rock->AddComponent<Rigidbody>();
    Frames(60);
    EXPECT_EQ(cap->Count("hurt"), 2u);
    EXPECT_EQ(rig.health->health, 0);
    // A little over two seconds, enough for the second countdown. The total of 2 includes the game
    // over from the spikes.
    Frames(130);
    EXPECT_EQ(gameOvers, 2);
}

TEST_F(FirstPersonKitTest, InteractButtonSendsTheKeyDownOfEThroughTheInputLayer) {
    auto* probe = world.CreateGameObject("Probe")->AddComponent<KeyProbe>();
    Frames(1);
    Tap(rig.interactButton);
    Frames(3);
    // Five frames have passed since the tap was queued, so exactly one means the key press was
    // neither lost nor repeated.
    EXPECT_EQ(probe->downs, 1);
    // The on-screen buttons are big enough for a child's finger.
    for (Button* b : {rig.interactButton, rig.grabButton, rig.switchButton}) {
        const Rect r = b->ScreenRect();
        EXPECT_GE(r.width, 64);
        EXPECT_GE(r.height, 64);
    }
}

TEST_F(FirstPersonKitTest, AFingerOnTheLeftWalksLikeAStickAndOnTheRightTurnsTheView) {
    Frames(5);
    // The screen height in pixels. The stick radius is a fraction of it, so the product is the
    // drag length for full deflection.
    const float h = 720;
    // Finger down at the lower left, dragged up (forward) by a full stick radius.
    const Vector2 at{200, 200};
    // The pointer is moved before the press, so the drag starts at this point and belongs to the
    // left half.
    input().QueuePointerMove(at);
    input().QueueMouseDown(0);
    Frames(1);
    EXPECT_EQ(rig.touch->drag(), TouchControls::Drag::Stick);
    input().QueuePointerMove(at + Vector2{0, rig.touch->stickRadius * h});
    Frames(60);
    // One second of walking, with a fifth allowed for the time the stick takes to respond.
    EXPECT_GT(Feet().z, rig.mover->walkSpeed * 0.8f);
    EXPECT_NEAR(Feet().x, 0, 0.05f);
    input().QueueMouseUp(0);
    Frames(2);
    EXPECT_EQ(rig.touch->drag(), TouchControls::Drag::None);
    // The stick must go back to zero on release, or the player would walk on without a finger
    // down.
    EXPECT_EQ(rig.mover->stick, (Vector2{0, 0}));
    const float stopped = Feet().z;
    Frames(10);
    EXPECT_NEAR(Feet().z, stopped, 1e-3f);

    // A drag on the right half turns the view like the mouse.
    input().QueuePointerMove({900, 360});
    input().QueueMouseDown(0);
    Frames(1);
    EXPECT_EQ(rig.touch->drag(), TouchControls::Drag::Look);
    input().QueuePointerMove({1000, 360});
    Frames(2);
    // The yaw comes from this drag alone, so the stick drag before it must not have turned the
    // view.
    EXPECT_NEAR(rig.look->yaw(), 100 * rig.look->sensitivity, 1e-3f);
    input().QueueMouseUp(0);
    Frames(1);
}

// One thumb walks and the other looks in the same frames, and each lets go on its own; the one that
// went down first is the pointer.
void FirstPersonKitTest::WalkAndLookAtOnce(bool walkFirst) {
    const float h = 720;
    const Vector2 left{200, 200}, right{900, 360};
    Frames(5);
    Fingers f(input());
    const int64_t walk = walkFirst ? 1 : 2, view = walkFirst ? 2 : 1;
    f.Down(1, walkFirst ? left : right);
    f.Down(2, walkFirst ? right : left);
    Frames(1);
    EXPECT_TRUE(rig.touch->walking());
    EXPECT_TRUE(rig.touch->looking());
    EXPECT_EQ(rig.touch->drag(), walkFirst ? TouchControls::Drag::Stick : TouchControls::Drag::Look);

    // Both thumbs move in the same frames: forward by a full push, and the view 100 px right.
    const float startYaw = rig.look->yaw();
    f.Move(walk, {0, rig.touch->stickRadius * h});
    for (int i = 0; i < 4; ++i) {
        f.Move(view, {25, 0});
        Frames(1);
        EXPECT_NEAR(rig.mover->stick.y, 1, 1e-4f);
    }
    Frames(1); // the view applies what it was given in the frame after
    EXPECT_NEAR(rig.look->yaw() - startYaw, 100 * rig.look->sensitivity, 1e-3f);
    Frames(30);
    EXPECT_GT(Feet().z, 0.3f) << "the stick walks while the other thumb looks";

    // The walking thumb lifts: the player stops and the view still follows the other thumb.
    f.Up(walk);
    Frames(1);
    EXPECT_FALSE(rig.touch->walking());
    EXPECT_EQ(rig.mover->stick, (Vector2{0, 0}));
    const float turned = rig.look->yaw();
    f.Move(view, {50, 0});
    Frames(2);
    EXPECT_NEAR(rig.look->yaw() - turned, 50 * rig.look->sensitivity, 1e-3f);

    // It comes down again and walks while the view thumb stays; then the view thumb lifts alone.
    f.Down(walk, left);
    Frames(1);
    f.Move(walk, {0, rig.touch->stickRadius * h});
    Frames(2);
    EXPECT_TRUE(rig.touch->walking());
    EXPECT_NEAR(rig.mover->stick.y, 1, 1e-4f);
    f.Up(view);
    Frames(1);
    EXPECT_FALSE(rig.touch->looking());
    EXPECT_NEAR(rig.mover->stick.y, 1, 1e-4f) << "lifting the view thumb leaves the stick alone";
    const float before = Feet().z;
    Frames(20);
    EXPECT_GT(Feet().z, before + 0.2f);
    f.Up(walk);
    Frames(2);
    EXPECT_FALSE(rig.touch->walking());
    EXPECT_EQ(rig.touch->drag(), TouchControls::Drag::None);
    EXPECT_EQ(rig.mover->stick, (Vector2{0, 0}));
}

TEST_F(FirstPersonKitTest, TwoThumbsWalkAndLookAtOnceWhenTheWalkingOneWentDownFirst) {
    WalkAndLookAtOnce(true);
}

TEST_F(FirstPersonKitTest, TwoThumbsWalkAndLookAtOnceWhenTheLookingOneWentDownFirst) {
    WalkAndLookAtOnce(false);
}

TEST_F(FirstPersonKitTest, ASecondFingerLeavesButtonsAndAZoneAlreadyHeldAlone) {
    Frames(5);
    Fingers f(input());
    f.Down(1, {200, 200}); // the stick
    Frames(1);
    f.Move(1, {30, 0});
    Frames(1);
    const Vector2 push = rig.mover->stick;
    const float yaw = rig.look->yaw();
    // On the interact button, in the stick zone the first finger holds, and in the strip between the
    // zones: none of them walks or looks.
    f.Down(2, UiEventSystem::ScreenCenter(rig.interactButton->gameObject()));
    f.Down(3, {100, 500});
    f.Down(4, {1280 * 0.45f, 300});
    Frames(1);
    for (int64_t id : {2, 3, 4})
        f.Move(id, {40, 40});
    Frames(2);
    EXPECT_FALSE(rig.touch->looking());
    EXPECT_EQ(rig.mover->stick, push) << "the stick stays with its own finger";
    EXPECT_EQ(rig.look->yaw(), yaw);
    // Their ups let go of nothing that is not theirs.
    for (int64_t id : {2, 3, 4})
        f.Up(id);
    Frames(2);
    EXPECT_TRUE(rig.touch->walking());
    EXPECT_EQ(rig.mover->stick, push);
    f.Up(1);
    Frames(2);
    EXPECT_FALSE(rig.touch->walking());
}

TEST_F(FirstPersonKitTest, AnotherFingerTapsTheInteractButtonWhileOneWalks) {
    // The walking thumb went down first (the pointer), or after a thumb that looks (then the pointer
    // looks and the tap is a third finger).
    for (const bool walkerIsPointer : {true, false}) {
        SCOPED_TRACE(walkerIsPointer ? "the walking finger is the pointer"
                                     : "the looking finger is the pointer");
        auto* probe = world.CreateGameObject("Probe")->AddComponent<KeyProbe>();
        Frames(5);
        Fingers f(input());
        const int64_t walk = walkerIsPointer ? 1 : 2, view = walkerIsPointer ? 2 : 1, tap = 3;
        if (!walkerIsPointer) f.Down(view, {900, 360});
        f.Down(walk, {200, 200});
        Frames(1);
        f.Move(walk, {0, rig.touch->stickRadius * 720});
        Frames(2);
        ASSERT_NEAR(rig.mover->stick.y, 1, 1e-4f);
        const float yaw = rig.look->yaw();

        f.Down(tap, UiEventSystem::ScreenCenter(rig.interactButton->gameObject()));
        Frames(1);
        EXPECT_EQ(rig.interactButton->VisualState(), ButtonState::Pressed);
        EXPECT_EQ(probe->downs, 0) << "the button presses on the finger's up";
        f.Up(tap);
        Frames(3);
        EXPECT_EQ(probe->downs, 1) << "E went down once";
        EXPECT_NEAR(rig.mover->stick.y, 1, 1e-4f) << "the walk goes on";
        EXPECT_TRUE(rig.touch->walking());
        EXPECT_EQ(rig.touch->looking(), !walkerIsPointer);
        EXPECT_EQ(rig.look->yaw(), yaw) << "the tap turned nothing";
        const float before = Feet().z;
        Frames(20);
        EXPECT_GT(Feet().z, before + 0.2f);

        f.Up(walk);
        if (!walkerIsPointer) f.Up(view);
        Frames(2);
        EXPECT_FALSE(rig.touch->walking());
        EXPECT_FALSE(rig.touch->looking());
        world.DestroyImmediate(probe->gameObject());
    }
}

TEST_F(FirstPersonKitTest, ThePointerIsHeldWhilePlayingAndLetGoOnPauseAndEscape) {
    Frames(1);
    EXPECT_TRUE(input().pointerCaptureWanted);
    world.SetTimeScale(0);
    Frames(1);
    EXPECT_FALSE(input().pointerCaptureWanted);
    // After a pause the pointer is taken again without a click. After Escape below it stays free
    // until the view is clicked.
    world.SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(input().pointerCaptureWanted);
    input().QueueKeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(input().pointerCaptureWanted);
    // A click on a button keeps it free; a click into the view takes it again.
    Tap(rig.interactButton);
    EXPECT_FALSE(input().pointerCaptureWanted);
    input().QueueTap({640, 600});
    Frames(2);
    EXPECT_TRUE(input().pointerCaptureWanted);
}

} // namespace
