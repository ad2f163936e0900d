#include "content/SchoolCutScene.h"

#include <cmath>
#include <string>

#include "content/HouseProps.h"
#include "content/Palette.h"
#include "content/SceneBlocks.h"
#include "platform/animation/Animator.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "story/CutSceneWalker.h"
#include "story/FirsCutSceneManager.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Transform;
using Engine::Vector3;
namespace V = SchoolCutSceneValues;

namespace {

// Far from every mode's own scenery, so nothing of theirs ever shows in the school's cameras.
constexpr Vector3 kSchoolOrigin{-200, 0, 0};

// The classroom: 10 m wide (x), 8 m deep (+z from its front wall at z = 0), walls 3 m high.
constexpr float kHalfWidth = 5;
constexpr float kDepth = 8;
constexpr float kWallHeight = 3;
constexpr float kWall = 0.2f;     // wall thickness
constexpr float kDoorHalf = 0.8f; // half the doorway's width
constexpr float kDoorHeight = 2.3f;

const Color kGrass = Color::Rgb255(124, 190, 92);
const Color kPath = Color::Rgb255(232, 214, 176);
const Color kWallColour = Color::Rgb255(252, 214, 124); // sunny yellow, inside and out
const Color kBackWall = Color::Rgb255(255, 228, 196);   // the board's wall, softer so the board stands out
const Color kRoof = Color::Rgb255(214, 96, 72);
const Color kFloor = Color::Rgb255(196, 142, 92); // wooden boards
const Color kWood = Color::Rgb255(160, 104, 62);
const Color kLightWood = Color::Rgb255(222, 178, 120);
const Color kBoard = Color::Rgb255(46, 92, 64);
const Color kChalk = Color::Rgb255(250, 250, 245);
const Color kGlass = Color::Rgb255(170, 215, 245);
const Color kFrame = Color::Rgb255(255, 255, 255);

Engine::MeshRenderer* Box(Engine::World& world, const std::string& name, Transform* parent, Vector3 at,
                          Vector3 size, Color color, Color glow = Color::Black()) {
    return Shape(world, PrimitiveType::Cube, name, parent, at, size, color, glow);
}

// A camera at `at` looking at `target` (both in the school's space), level with the horizon.
Engine::Camera* AimedCamera(Engine::World& world, const std::string& name, Transform* parent, Vector3 at,
                            Vector3 target) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->tag = "MainCamera";
    go->transform().localPosition = at;
    const Vector3 d = target - at;
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    const float yaw = std::atan2(d.x, d.z) * kDegrees;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
    go->transform().localRotation = Engine::Quaternion::Euler(pitch, yaw, 0);
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->fieldOfView = 60; // moderate, indoors and out
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 120;
    return camera;
}

// A window through a wall: a white frame and a pale, softly lit pane, both a little proud of either
// face so they read from the yard and from the room. `across` is the wall's thickness axis.
void Window(Engine::World& world, const std::string& name, Transform* parent, Vector3 at, bool acrossX) {
    const Vector3 frame =
        acrossX ? Vector3{kWall + 0.04f, 1.25f, 1.65f} : Vector3{1.65f, 1.25f, kWall + 0.04f};
    const Vector3 pane =
        acrossX ? Vector3{kWall + 0.06f, 1.05f, 1.45f} : Vector3{1.45f, 1.05f, kWall + 0.06f};
    Box(world, name + "Frame", parent, at, frame, kFrame);
    Box(world, name, parent, at, pane, kGlass, Color::Rgb255(40, 60, 80));
}

// Chalk on the board, seven-segment style: "1 + 2 = 3", the kind of sum the quiz asks.
void Sum(Engine::World& world, Transform* board) {
    constexpr float w = 0.3f, h = 0.56f, s = 0.06f, z = -0.05f; // metres; z: in front of the board
    // Segments of a digit centred at x: a top, b top right, c bottom right, d bottom, e bottom left,
    // f top left, g middle.
    auto segment = [&](float x, char which, const std::string& name) {
        Vector3 at, size;
        switch (which) {
        case 'a':
            at = {x, h / 2, z}, size = {w, s, 0.02f};
            break;
        case 'd':
            at = {x, -h / 2, z}, size = {w, s, 0.02f};
            break;
        case 'g':
            at = {x, 0, z}, size = {w, s, 0.02f};
            break;
        case 'b':
            at = {x + w / 2, h / 4, z}, size = {s, h / 2, 0.02f};
            break;
        case 'c':
            at = {x + w / 2, -h / 4, z}, size = {s, h / 2, 0.02f};
            break;
        case 'e':
            at = {x - w / 2, -h / 4, z}, size = {s, h / 2, 0.02f};
            break;
        default:
            at = {x - w / 2, h / 4, z}, size = {s, h / 2, 0.02f};
            break;
        }
        Box(world, name, board, at, size, kChalk, Color::Rgb255(60, 60, 60));
    };
    auto digit = [&](float x, const char* segments, const std::string& name) {
        for (const char* c = segments; *c; ++c)
            segment(x, *c, name + *c);
    };
    digit(-1.3f, "bc", "Chalk1");
    Box(world, "ChalkPlusH", board, {-0.75f, 0, z}, {0.3f, s, 0.02f}, kChalk, Color::Rgb255(60, 60, 60));
    Box(world, "ChalkPlusV", board, {-0.75f, 0, z}, {s, 0.3f, 0.02f}, kChalk, Color::Rgb255(60, 60, 60));
    digit(-0.2f, "abged", "Chalk2");
    Box(world, "ChalkEqualsTop", board, {0.35f, 0.08f, z}, {0.3f, s, 0.02f}, kChalk,
        Color::Rgb255(60, 60, 60));
    Box(world, "ChalkEqualsLow", board, {0.35f, -0.08f, z}, {0.3f, s, 0.02f}, kChalk,
        Color::Rgb255(60, 60, 60));
    digit(0.9f, "abgcd", "Chalk3");
}

void Tree(Engine::World& world, const std::string& name, Transform* parent, Vector3 at, float size) {
    Shape(world, PrimitiveType::Cylinder, name + "Trunk", parent, at + Vector3{0, 0.6f * size, 0},
          {0.3f * size, 0.6f * size, 0.3f * size}, Color::Rgb255(130, 86, 52));
    Shape(world, PrimitiveType::Sphere, name, parent, at + Vector3{0, 1.9f * size, 0},
          {1.9f * size, 1.7f * size, 1.9f * size}, Color::Rgb255(76, 160, 72));
}

void BuildYard(Engine::World& world, Transform* root) {
    Box(world, "Schoolyard", root, {0, -0.05f, -2}, {34, 0.1f, 30}, kGrass);
    Box(world, "YardPath", root, {0, 0.005f, -4.5f}, {2, 0.02f, 9}, kPath);
    // Hopscotch by the path: bright squares a child knows from the playground.
    const Color hop[] = {Color::Rgb255(239, 83, 80), Color::Rgb255(255, 202, 40), Color::Rgb255(66, 165, 245),
                         Color::Rgb255(102, 187, 106)};
    for (int i = 0; i < 4; ++i)
        Box(world, "Hopscotch" + std::to_string(i + 1), root,
            {-2.4f, 0.012f, -1.6f - 0.9f * static_cast<float>(i)}, {0.8f, 0.02f, 0.8f}, hop[i]);
    Tree(world, "TreeLeft", root, {-6.5f, 0, -5}, 1.2f);
    Tree(world, "TreeRight", root, {7, 0, -2.5f}, 1);
    Shape(world, PrimitiveType::Sphere, "Ball", root, {2.6f, 0.22f, -4.2f}, {0.44f, 0.44f, 0.44f},
          Color::Rgb255(229, 57, 53));
    // A bench against the wall, left of the door.
    Box(world, "BenchSeat", root, {-3.4f, 0.45f, -0.6f}, {1.8f, 0.08f, 0.5f}, Color::Rgb255(66, 133, 244));
    for (float x : {-4.1f, -2.7f})
        Box(world, x < -3.4f ? "BenchLegL" : "BenchLegR", root, {x, 0.22f, -0.6f}, {0.1f, 0.44f, 0.4f},
            kWood);
}

void BuildClassroom(Engine::World& world, Transform* root) {
    Box(world, "ClassroomFloor", root, {0, 0.01f, kDepth / 2}, {2 * kHalfWidth, 0.02f, kDepth}, kFloor);

    // The front wall with its doorway at x = 0, a blue frame round the door.
    const float sideWidth = kHalfWidth + kWall / 2 - kDoorHalf;
    for (float sign : {-1.0f, 1.0f})
        Box(world, sign < 0 ? "FrontWallL" : "FrontWallR", root,
            {sign * (kDoorHalf + sideWidth / 2), kWallHeight / 2, 0}, {sideWidth, kWallHeight, kWall},
            kWallColour);
    Box(world, "FrontWallOverDoor", root, {0, (kDoorHeight + kWallHeight) / 2, 0},
        {2 * kDoorHalf, kWallHeight - kDoorHeight, kWall}, kWallColour);
    for (float sign : {-1.0f, 1.0f})
        Box(world, sign < 0 ? "DoorPostL" : "DoorPostR", root,
            {sign * (kDoorHalf + 0.06f), kDoorHeight / 2, 0}, {0.12f, kDoorHeight, kWall + 0.06f},
            Palette::Accent);
    Box(world, "DoorHead", root, {0, kDoorHeight + 0.06f, 0}, {2 * kDoorHalf + 0.24f, 0.12f, kWall + 0.06f},
        Palette::Accent);
    // The school's sign over the door: a star on blue.
    Box(world, "SchoolSign", root, {0, 2.68f, -0.14f}, {1.4f, 0.45f, 0.06f}, Palette::Accent);
    Shape(world, PrimitiveType::Sphere, "SignStar", root, {0, 2.68f, -0.18f}, {0.3f, 0.3f, 0.06f},
          Color::Rgb255(255, 213, 79), Color::Rgb255(90, 70, 10));

    Box(world, "BackWall", root, {0, kWallHeight / 2, kDepth + kWall / 2},
        {2 * kHalfWidth + 2 * kWall, kWallHeight, kWall}, kBackWall);
    for (float sign : {-1.0f, 1.0f})
        Box(world, sign < 0 ? "SideWallL" : "SideWallR", root,
            {sign * (kHalfWidth + kWall / 2), kWallHeight / 2, kDepth / 2}, {kWall, kWallHeight, kDepth},
            kWallColour);
    Box(world, "Roof", root, {0, kWallHeight + 0.12f, kDepth / 2},
        {2 * kHalfWidth + 1.2f, 0.24f, kDepth + 1.2f}, kRoof);

    // A pale ceiling under the roof, so the room is light overhead.
    Box(world, "Ceiling", root, {0, kWallHeight - 0.01f, kDepth / 2}, {2 * kHalfWidth, 0.02f, kDepth},
        Color::Rgb255(250, 246, 236));

    Window(world, "WindowFrontL", root, {-3.2f, 1.6f, 0}, false);
    Window(world, "WindowFrontR", root, {3.2f, 1.6f, 0}, false);
    for (float sign : {-1.0f, 1.0f})
        for (float z : {2.2f, 5.4f})
            Window(world, std::string(sign < 0 ? "WindowL" : "WindowR") + (z < 3 ? "1" : "2"), root,
                   {sign * (kHalfWidth + kWall / 2), 1.6f, z}, true);

    // The board on the back wall, with a sum on it.
    Box(world, "BoardFrame", root, {0, 1.75f, kDepth - 0.015f}, {4.3f, 1.7f, 0.03f}, kWood);
    Transform* board = &Box(world, "Blackboard", root, {0, 1.75f, kDepth - 0.03f}, {4, 1.4f, 0.06f}, kBoard)
                            ->gameObject()
                            ->transform();
    // The board's children would take its scale: the chalk hangs from a node at the board's place.
    GameObject* chalk = world.CreateGameObject("Chalk", root);
    chalk->transform().localPosition = board->localPosition;
    Sum(world, &chalk->transform());

    // The teacher's desk, an apple and books on it.
    Box(world, "TeacherDesk", root, {1.7f, 0.37f, 6.7f}, {1.6f, 0.74f, 0.8f}, kWood);
    Box(world, "TeacherDeskTop", root, {1.7f, 0.77f, 6.7f}, {1.75f, 0.06f, 0.9f}, kLightWood);
    Shape(world, PrimitiveType::Sphere, "Apple", root, {1.2f, 0.88f, 6.6f}, {0.16f, 0.16f, 0.16f},
          Color::Rgb255(229, 57, 53));
    Box(world, "Books", root, {2.1f, 0.86f, 6.7f}, {0.36f, 0.12f, 0.26f}, Color::Rgb255(66, 133, 244));

    // Four pupils' desks in two rows either side of the aisle the teacher walks; each chair its colour.
    const Color chairs[] = {Color::Rgb255(239, 83, 80), Color::Rgb255(66, 165, 245),
                            Color::Rgb255(102, 187, 106), Color::Rgb255(255, 202, 40)};
    int n = 0;
    for (float z : {2.4f, 4.4f})
        for (float x : {-2.2f, 2.2f}) {
            const std::string id = std::to_string(++n);
            Box(world, "PupilDesk" + id, root, {x, 0.62f, z}, {1.1f, 0.06f, 0.6f}, kLightWood);
            Box(world, "PupilDeskLeg" + id, root, {x, 0.3f, z}, {0.9f, 0.6f, 0.08f}, kWood);
            Box(world, "ChairSeat" + id, root, {x, 0.4f, z - 0.6f}, {0.45f, 0.06f, 0.42f}, chairs[n - 1]);
            Box(world, "ChairBack" + id, root, {x, 0.66f, z - 0.82f}, {0.45f, 0.46f, 0.05f}, chairs[n - 1]);
            Box(world, "ChairLegs" + id, root, {x, 0.18f, z - 0.6f}, {0.38f, 0.36f, 0.06f}, kWood);
        }
    // Two pupils already there, looking at the board.
    FigureLook blue;
    blue.body = Color::Rgb255(66, 165, 245);
    blue.limbs = Color::Rgb255(40, 53, 147);
    FigureLook pink;
    pink.body = Color::Rgb255(240, 98, 146);
    pink.head = Color::Rgb255(230, 180, 140);
    pink.limbs = Color::Rgb255(121, 85, 72);
    struct Pupil {
        const char* name;
        Vector3 at;
        const FigureLook* look;
    };
    for (const Pupil& p :
         {Pupil{"PupilBlue", {-1.5f, 0, 3.9f}, &blue}, Pupil{"PupilPink", {2.85f, 0, 3.9f}, &pink}}) {
        GameObject* kid = BuildFigure(world, p.name, root, "Idle", *p.look);
        kid->transform().localPosition = p.at;
        kid->transform().localScale = {0.62f, 0.62f, 0.62f};
    }

    // One lamp, and a probe so the room's corners keep some light.
    Shape(world, PrimitiveType::Cylinder, "CeilingLamp", root, {0, kWallHeight - 0.04f, 4},
          {0.9f, 0.03f, 0.9f}, Color::Rgb255(255, 248, 225), Color::Rgb255(255, 236, 190));
    GameObject* lamp = world.CreateGameObject("ClassroomLight", root);
    lamp->transform().localPosition = {0, kWallHeight - 0.3f, 4};
    auto* light = lamp->AddComponent<Engine::Light>();
    light->type = Engine::LightType::Point;
    light->color = Color::Rgb255(255, 238, 205);
    light->intensity = 0.9f;
    light->range = 9;
    GameObject* probe = world.CreateGameObject("ClassroomProbe", root);
    probe->transform().localPosition = {0, kWallHeight / 2, kDepth / 2};
    probe->AddComponent<Engine::ReflectionProbe>()->size = {2 * kHalfWidth, kWallHeight, kDepth};
}

// A trigger volume tagged `tag` across the teacher's way at depth z.
void Volume(Engine::World& world, const std::string& name, const std::string& tag, Transform* parent,
            float z) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->tag = tag;
    go->transform().localPosition = {0, 1, z};
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->size = {2 * kDoorHalf, 2, 1};
    box->isTrigger = true;
}

} // namespace

SchoolCutScene BuildSchoolCutScene(Engine::World& world, bool play) {
    Engine::World::Batch batch(world);
    SchoolCutScene built;
    built.schoolEnv = world.CreateGameObject("schoolEnv");
    built.firstCutScene = world.CreateGameObject("firstCutScene");
    if (!play) {
        built.schoolEnv->SetActive(false);
        built.firstCutScene->SetActive(false);
        return built;
    }
    built.schoolEnv->transform().localPosition = kSchoolOrigin;
    built.firstCutScene->transform().localPosition = kSchoolOrigin;
    Transform* school = &built.schoolEnv->transform();
    Transform* scene = &built.firstCutScene->transform();

    GameObject* sun = world.CreateGameObject("Sun", school);
    sun->transform().localRotation = Engine::Quaternion::Euler(50, 30, 0);
    sun->AddComponent<Engine::Light>()->color = Color::Rgb255(255, 246, 228);
    BuildYard(world, school);
    BuildClassroom(world, school);

    // Cam1 watches her cross the yard to the door from the side; Cam2 stands in the classroom's front
    // corner, so she walks in past it up to the board and turns to the class.
    Engine::Camera* cam1 = AimedCamera(world, "Cam1", scene, {4.6f, 1.9f, -5.8f}, {-0.3f, 1.2f, -0.6f});
    Engine::Camera* cam2 = AimedCamera(world, "Cam2", scene, {-4.2f, 2.3f, 0.7f}, {0.9f, 1.0f, 5.6f});
    cam2->SetEnabled(false);

    Volume(world, "classroomDoor", "classroomDoor", scene, 0);
    // Its near face lies just short of where she stops, so she comes to rest as she meets it.
    Volume(world, "classDesk", "classDesk", scene, V::WalkTo + 0.7f);

    GameObject* teacher = BuildFigure(world, "CutSceneTeacher", scene, "Walk", TeacherLook());
    DressAsTeacher(world, teacher);
    teacher->transform().localPosition = {0, 0, V::WalkFrom};
    auto* body = teacher->AddComponent<Engine::Rigidbody>();
    body->isKinematic = true; // moved by its walk, yet meeting the volumes
    body->useGravity = false;
    auto* capsule = teacher->AddComponent<Engine::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.9f;
    capsule->center = {0, 0.95f, 0};
    auto* walker = teacher->AddComponent<CutSceneWalker>();
    walker->path = {kSchoolOrigin + Vector3{0, 0, V::WalkTo}};
    walker->speed = V::WalkSpeed;
    walker->hurrySpeed = V::HurrySpeed;
    walker->endYaw = 180; // facing the class
    auto* manager = teacher->AddComponent<FirsCutSceneManager>();
    manager->Cam1 = cam1;
    manager->Cam2 = cam2;
    manager->teacherAnims = teacher->GetComponent<Engine::Animator>();
    built.manager = manager;
    built.walker = walker;
    return built;
}

} // namespace Content
