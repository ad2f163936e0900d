#include "content/HouseProps.h"

#include "content/SceneBlocks.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace Content {

using Engine::AnimationClip;
using Engine::AnimatorController;
using Engine::ConditionMode;
using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::PrimitiveType;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr float kSwing = 0.9f; // seconds a door takes to open or close

// A swing from `from` to `to` degrees about y that slows into its end.
std::shared_ptr<AnimationClip> Swing(const std::string& name, float from, float to) {
    auto c = AnimationClip::Make(name);
    const float t[] = {0, 0.35f, 0.65f, 1};
    const float share[] = {0, 0.55f, 0.9f, 1};
    for (int i = 0; i < 4; ++i)
        c->Rotation("Hinge", t[i] * kSwing, {0, from + (to - from) * share[i], 0});
    return c;
}

std::shared_ptr<AnimationClip> Hold(const std::string& name, float angle) {
    auto c = AnimationClip::Make(name);
    c->Rotation("Hinge", 0, {0, angle, 0});
    return c;
}

// Limb swings of a gait: legs forward and back by `legs` degrees, arms against them by `arms`, once per
// `period` seconds; the body bobs by `bob` metres twice a pass and leans forward by `lean` degrees.
std::shared_ptr<AnimationClip> Gait(const std::string& name, float period, float legs, float arms, float bob,
                                    float lean) {
    auto c = AnimationClip::Make(name, true);
    const float phase[] = {0, 0.25f, 0.5f, 0.75f, 1};
    const float swing[] = {0, 1, 0, -1, 0};
    const float lift[] = {0, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        float t = phase[i] * period;
        c->Rotation("LegL", t, {legs * swing[i], 0, 0});
        c->Rotation("LegR", t, {-legs * swing[i], 0, 0});
        c->Rotation("ArmL", t, {-arms * swing[i], 0, 0});
        c->Rotation("ArmR", t, {arms * swing[i], 0, 0});
        // A comic waddle: the body rolls side to side with the steps.
        c->Rotation("Body", t, {lean, 0, 6 * swing[i]});
        c->Position("Body", t, {0, 0.9f + bob * lift[i], 0});
    }
    return c;
}

} // namespace

std::shared_ptr<AnimatorController> DoorController(float openAngle) {
    auto c = AnimatorController::Make("Door");
    c->AddBool("openDoor");
    c->AddState("Closed", Hold("DoorClosed", 0));
    c->AddState("Opening", Swing("DoorOpening", 0, openAngle));
    c->AddState("Open", Hold("DoorOpen", openAngle));
    c->AddState("Closing", Swing("DoorClosing", openAngle, 0));
    c->defaultState = "Closed";
    c->AddTransition("Closed", "Opening").When("openDoor");
    c->AddTransition("Opening", "Open").ExitTime(1);
    c->AddTransition("Open", "Closing").When("openDoor", ConditionMode::IfNot);
    c->AddTransition("Closing", "Closed").ExitTime(1);
    c->Resolve();
    return c;
}

GameObject* BuildDoor(Engine::World& world, const std::string& name, Transform* parent, Vector3 hinge,
                      const DoorLook& look) {
    Engine::World::Batch build(world);
    GameObject* door = world.CreateGameObject(name, parent);
    door->transform().localPosition = hinge;
    GameObject* pivot = world.CreateGameObject("Hinge", &door->transform());
    MeshRenderer* panel =
        Shape(world, PrimitiveType::Cube, "Panel", &pivot->transform(), {look.width / 2, look.height / 2, 0},
              {look.width, look.height, look.thickness}, look.color);
    panel->gameObject()->AddComponent<Engine::BoxCollider>();
    // A knob on the far edge, on both faces, so the leaf reads as a door from either room.
    Shape(world, PrimitiveType::Sphere, "Knob", &pivot->transform(), {look.width - 0.1f, 1.0f, 0},
          {0.07f, 0.07f, look.thickness + 0.08f}, Engine::Color::Rgb255(240, 200, 60));
    door->AddComponent<Engine::Animator>()->controller = DoorController(look.openAngle);
    return door;
}

namespace {

struct FigureClips {
    std::shared_ptr<AnimationClip> idle, walk, run, attack;
};

FigureClips MakeFigureClips() {
    auto idle = AnimationClip::Make("FigureIdle", true);
    // Breathing: the body swells a little and the head bobs, every 2 s.
    idle->Scale("Body", 0, {0.8f, 1, 0.7f})
        .Scale("Body", 1, {0.82f, 1.04f, 0.72f})
        .Scale("Body", 2, {0.8f, 1, 0.7f});
    idle->Position("Head", 0, {0, 1.65f, 0})
        .Position("Head", 1, {0, 1.69f, 0})
        .Position("Head", 2, {0, 1.65f, 0});
    for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"})
        idle->Rotation(limb, 0, {0, 0, 0});
    idle->Rotation("Body", 0, {0, 0, 0}).Position("Body", 0, {0, 0.9f, 0});

    auto walk = Gait("FigureWalk", 1.0f, 25, 20, 0.04f, 0);
    auto run = Gait("FigureRun", 0.6f, 45, 50, 0.08f, 12);
    auto attack = AnimationClip::Make("FigureAttack");
    // Both arms up and forward for a (harmless) grab, then the pose is held.
    for (const char* arm : {"ArmL", "ArmR"})
        attack->Rotation(arm, 0, {0, 0, 0})
            .Rotation(arm, 0.3f, {-150, 0, 0})
            .Rotation(arm, 0.8f, {-95, 0, 0});
    attack->Rotation("Body", 0, {0, 0, 0})
        .Rotation("Body", 0.3f, {15, 0, 0})
        .Rotation("Body", 0.8f, {8, 0, 0});
    attack->Position("Body", 0, {0, 0.9f, 0});
    return {idle, walk, run, attack};
}

} // namespace

std::shared_ptr<AnimatorController> FigureController(const std::string& defaultState) {
    static const FigureClips clips = MakeFigureClips(); // every figure shares the curves
    auto c = AnimatorController::Make("Figure");
    c->AddTrigger("idle").AddTrigger("walk").AddTrigger("run").AddTrigger("attack");
    c->AddState("Idle", clips.idle).AddState("Walk", clips.walk).AddState("Run", clips.run);
    c->AddState("Attack", clips.attack);
    c->defaultState = defaultState;
    c->AddTransition("", "Idle").When("idle");
    c->AddTransition("", "Walk").When("walk");
    c->AddTransition("", "Run").When("run");
    c->AddTransition("", "Attack").When("attack");
    c->Resolve();
    return c;
}

GameObject* BuildFigure(Engine::World& world, const std::string& name, Transform* parent,
                        const std::string& defaultState, const FigureLook& look) {
    Engine::World::Batch build(world);
    GameObject* root = world.CreateGameObject(name, parent);
    Transform* at = &root->transform();
    Shape(world, PrimitiveType::Sphere, "Body", at, {0, 0.9f, 0}, {0.8f, 1, 0.7f}, look.body);
    MeshRenderer* head =
        Shape(world, PrimitiveType::Sphere, "Head", at, {0, 1.65f, 0}, {0.62f, 0.6f, 0.6f}, look.head);
    // Big round eyes facing +z: the way it looks is plain to see.
    for (float x : {-0.12f, 0.12f})
        Shape(world, PrimitiveType::Sphere, x < 0 ? "EyeL" : "EyeR", &head->transform(), {x, 0.08f, 0.42f},
              {0.22f, 0.24f, 0.12f}, Engine::Color::Rgb255(30, 30, 40));
    struct Limb {
        const char* name;
        Vector3 pivot;
        Vector3 size;
        PrimitiveType shape;
    };
    const Limb limbs[] = {
        {"ArmL", {-0.46f, 1.25f, 0}, {0.18f, 0.3f, 0.18f}, PrimitiveType::Capsule},
        {"ArmR", {0.46f, 1.25f, 0}, {0.18f, 0.3f, 0.18f}, PrimitiveType::Capsule},
        {"LegL", {-0.2f, 0.5f, 0}, {0.22f, 0.25f, 0.22f}, PrimitiveType::Cylinder},
        {"LegR", {0.2f, 0.5f, 0}, {0.22f, 0.25f, 0.22f}, PrimitiveType::Cylinder},
    };
    for (const Limb& l : limbs) {
        GameObject* pivot = world.CreateGameObject(l.name, at);
        pivot->transform().localPosition = l.pivot;
        // Capsule and cylinder are 2 m tall at scale 1: half their scaled height hangs below the pivot.
        Shape(world, l.shape, std::string(l.name) + "Mesh", &pivot->transform(), {0, -l.size.y, 0}, l.size,
              look.limbs);
    }
    root->AddComponent<Engine::Animator>()->controller = FigureController(defaultState);
    return root;
}

std::shared_ptr<Engine::AnimatorController> OneClipController(const std::string& name,
                                                              std::shared_ptr<Engine::AnimationClip> clip) {
    auto c = Engine::AnimatorController::Make(name);
    c->AddState(name, std::move(clip));
    c->defaultState = name;
    c->Resolve();
    return c;
}

FigureLook TeacherLook() {
    FigureLook look;
    look.body = Engine::Color::Rgb255(102, 187, 106);
    look.head = Engine::Color::Rgb255(255, 214, 170);
    look.limbs = Engine::Color::Rgb255(66, 133, 244);
    return look;
}

void DressAsTeacher(Engine::World& world, GameObject* figure) {
    // The head is a scaled sphere: offsets are in its unit space (0.5 is its surface).
    if (Transform* head = figure->transform().Find("Head")) {
        Shape(world, PrimitiveType::Sphere, "Bun", head, {0, 0.55f, -0.15f}, {0.5f, 0.45f, 0.5f},
              Engine::Color::Rgb255(120, 72, 40));
        Shape(world, PrimitiveType::Sphere, "Nose", head, {0, -0.05f, 0.5f}, {0.18f, 0.16f, 0.16f},
              Engine::Color::Rgb255(235, 80, 70));
    }
    if (Transform* body = figure->transform().Find("Body"))
        Shape(world, PrimitiveType::Cube, "BowTie", body, {0, 0.3f, 0.42f}, {0.34f, 0.12f, 0.06f},
              Engine::Color::Rgb255(250, 200, 40));
}

} // namespace Content
