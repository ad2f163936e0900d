#include "content/StoryChaser.h"

#include "content/HouseProps.h"
#include "content/SceneBlocks.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/WaypointMover.h"
#include "platform/physics/Collider.h"
#include "story/FOVDetection.h"
#include "story/ZombieHandlerScript.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Transform;
using Engine::Vector3;

namespace {

using V = StoryChaserValues;

// A soft glow on the floor ahead, so a child learns which way the teacher is looking.
void AddGlance(Engine::World& world, GameObject* figure) {
    GameObject* glance = world.CreateGameObject("Glance", &figure->transform());
    glance->transform().localPosition = {0, 0.012f, 1.6f};
    Shape(world, PrimitiveType::Cylinder, "GlanceDisc", &glance->transform(), {0, 0, 0}, {1.4f, 0.004f, 2.2f},
          Color::Rgb255(255, 236, 150), Color::Rgb255(90, 80, 30));
}

} // namespace

GameObject* BuildChaser(Engine::World& world, Transform* parent, Vector3 feet, const ChaserLinks& links) {
    Engine::World::Batch build(world);
    // The teacher every opening shows: bright, round and plainly friendly.
    GameObject* teacher = BuildFigure(world, "teacher", parent, "Walk", TeacherLook());
    teacher->tag = "Teacher";
    teacher->transform().localPosition = feet;
    DressAsTeacher(world, teacher);
    AddGlance(world, teacher);
    // It moves: out of the walkable surface's bake wherever it stands.
    teacher->AddComponent<Engine::NavMeshModifier>()->area = Engine::NavMeshArea::Ignore;

    auto* body = teacher->AddComponent<Engine::CapsuleCollider>();
    body->radius = V::kRadius;
    body->height = V::kHeight;
    body->center = {0, V::kHeight / 2, 0};

    auto* agent = teacher->AddComponent<Engine::NavMeshAgent>();
    agent->speed = ZombieHandlerScript::kWalkSpeed;
    agent->stoppingDistance = V::kStoppingDistance;
    agent->baseOffset = 0; // its origin is at its feet, as the player's is
    agent->angularSpeed = 240;
    auto* mover = teacher->AddComponent<Engine::WaypointMover>();
    mover->speed = ZombieHandlerScript::kWalkSpeed;
    mover->pathProvider = &ZombieHandlerScript::LevelPath;

    GameObject* eye = world.CreateGameObject("raycastPoint", &teacher->transform());
    eye->transform().localPosition = {0, V::kEyeHeight, V::kEyeAhead};
    // Sight before the will, so the chaser acts on this frame's look.
    auto* sight = teacher->AddComponent<FOVDetection>();
    sight->player = links.player;
    sight->raycastPoint = eye;
    sight->maxAngle = V::kMaxAngle;
    sight->maxRadius = V::kMaxRadius;

    auto* will = teacher->AddComponent<ZombieHandlerScript>();
    will->target = links.player;
    will->UI = links.UI;
    will->Pausebutton = links.Pausebutton;
    GameObject* lookAt = links.LookAtPointForGameOver;
    if (!lookAt) {
        // Caught, the player looks the teacher in the face: a "caught you!", never a scare.
        lookAt = world.CreateGameObject("LookAtPointForGameOver", &teacher->transform());
        lookAt->transform().localPosition = {0, V::kEyeHeight, 0};
    }
    will->LookAtPointForGameOver = lookAt;
    will->sml = links.sml;
    return teacher;
}

} // namespace Content
