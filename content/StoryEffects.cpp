/*
 * Builds the interactive extras of a story level: breakable ornaments, a jack-in-the-box that pops
 * over and over, and, for one kind of opening, a shot of the teacher walking. The single public
 * function groups the first two under a new root, while the walk hangs under the level's cutscene
 * object, so that object has to exist beforehand. Much of the behaviour is deferred: templates
 * hold recipes for shards, sparkles, puffs, glow and confetti, and looping or one-shot animation
 * clips raise named events that set off the bursts, the explosion and the teacher's halt. Clip
 * tracks and events are matched by name, so a child or event renamed in one place must be renamed
 * in the other.
 */
#include "content/StoryEffects.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/HouseProps.h"
#include "content/SceneBlocks.h"
#include "content/StoryEffectsValues.h"
#include "content/StoryLevels.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/Synth.h"
#include "platform/core/Bind.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "story/BoomBox.h"
#include "story/CameraFollowRotate.h"
#include "story/Destructible.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::PrimitiveType;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
namespace V = EffectsValues;

namespace {

constexpr float kPi = 3.14159265358979f;

// The effects' sounds, made once per process (every rebuilt level shares them).
struct EffectClips {
    Engine::ClipRef clinkHigh = Engine::Synth::Chord("clinkHigh", {1568, 2093}, 0.25f, 0.3f,
                                                     Engine::Synth::Waveform::Triangle, 0.002f, 0.2f);
    Engine::ClipRef clinkLow = Engine::Synth::Chord("clinkLow", {1175, 1760}, 0.3f, 0.3f,
                                                    Engine::Synth::Waveform::Triangle, 0.002f, 0.25f);
    Engine::ClipRef pop = Engine::Synth::Noise("confettiPop", 0.16f, 0.3f, 0.002f, 0.12f, 0.55f);
    Engine::ClipRef whee = Engine::Synth::Sweep("confettiWhee", 520, 1240, 0.3f, 0.25f);
};

// Built on the first call and deliberately left on the heap, so no destructor runs at process exit
// while other static objects are being torn down.
const EffectClips& Clips() {
    static const EffectClips* clips = new EffectClips;
    return *clips;
}

// Alpha is set to 1 instead of being scaled, so the result stays opaque. It serves as the glow
// colour: a quarter of a flower's colour, three tenths of a confetti square's.
Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

std::shared_ptr<Engine::Material> Mat(Color c, Color glow = Color::Black()) {
    return Engine::Material::Make(c, glow, "Effects");
}

// A drawn child whose world size and offset are given, under a parent scaled by `parentScale`.
void Under(Engine::World& world, PrimitiveType type, const std::string& name, Transform* parent,
           Vector3 parentScale, Vector3 offset, Vector3 size, std::shared_ptr<Engine::Material> material) {
    // Dividing by the parent's scale cancels the stretch the child inherits. Under a parent scaled
    // {0.2, 0.1, 0.2}, an offset of 0.3 up becomes a local 3, which the parent shrinks back to
    // 0.3. No component of the parent's scale may be zero. The offset still follows the parent's
    // rotation, so the trims of a turned object turn with it.
    auto div = [](Vector3 a, Vector3 b) { return Vector3{a.x / b.x, a.y / b.y, a.z / b.z}; };
    Shape(world, type, name, parent, div(offset, parentScale), div(size, parentScale), std::move(material));
}

// A box's hull for a piece's mesh collider, `half` along each axis.
std::shared_ptr<const Engine::CollisionMesh> BoxHull(Vector3 half) {
    auto mesh = std::make_shared<Engine::CollisionMesh>();
    // The three low bits of the index pick the signs of x, y and z. Corner 5, binary 101, is
    // therefore {+x, -y, +z}, and the triangle list below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back(
            {i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. Each is wound so that the cross
    // product of its first two edges points out of the box; keep that when changing an entry.
    mesh->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// The broken version: `count` pieces in the object's colours, set round its middle so none overlaps
// another (alternate pieces sit high and low), each a body with a convex mesh collider.
Engine::Template BrokenVersion(const V::Breakable& b, float height, float across, int count, Vector3 piece) {
    const std::string name = std::string(b.name) + " (broken)";
    auto main = Mat(b.colour), trim = Mat(b.trim);
    // The recipe captures copies of the name, sizes and shared materials, not the breakable
    // record, so it can run long after the builder has returned. All shards from every break share
    // the same two materials.
    return {name, [=](Engine::World& world) {
                Engine::World::Batch build(world);
                GameObject* root = world.CreateGameObject(name);
                const auto hull = BoxHull(piece * 0.5f);
                // The pieces stand on a circle of 0.3 of the object's width, centred on the root.
                // The root thus stands for the middle of the object, as the origin of the unbroken
                // cylinder does.
                const float ring = across * 0.3f;
                for (int i = 0; i < count; ++i) {
                    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
                    // Up to four pieces share one level. With six pieces and a height of 0.4,
                    // pieces 0, 2 and 4 sit at -0.1 and pieces 1, 3 and 5 at +0.1, which gives
                    // neighbours on the ring more room.
                    const float y = count > 4 ? (i % 2 == 0 ? -height / 4 : height / 4) : 0;
                    GameObject* p = world.CreateGameObject("Piece" + std::to_string(i), &root->transform());
                    p->transform().localPosition = {ring * std::cos(a), y, ring * std::sin(a)};
                    // The turn is on the piece, not on the drawn shard, so the collider turns with
                    // what is seen.
                    p->transform().localRotation = Quaternion::Euler(0, a * 180 / kPi, 0);
                    Shape(world, PrimitiveType::Cube, "Shard", &p->transform(), {}, piece,
                          i % 3 == 2 ? trim : main);
                    auto* collider = p->AddComponent<Engine::MeshCollider>();
                    // One hull serves all pieces because they are the same size. It is built from
                    // half of the size the shard is drawn with, so changing one means changing the
                    // other.
                    collider->sharedMesh = hull;
                    collider->convex = true;
                    p->AddComponent<Engine::Rigidbody>()->mass = V::kPieceMass;
                }
                return root;
            }};
}

// Works in two passes over the kind: the first settles the body's size, colour and shard count,
// the second adds the trims once the body exists. Height and width also feed the broken version,
// so the shards spread in proportion to the body.
GameObject* BuildBreakable(Engine::World& world, Transform* parent, const V::Breakable& b) {
    // The body is the object itself (its mesh filter is what a break removes); the trims are children.
    float height = V::kVaseHeight, across = V::kVaseDiameter;
    int pieces = V::kVasePieces;
    Vector3 piece = Vector3::One() * V::kPieceSize;
    Color bodyColour = b.colour;
    switch (b.kind) {
    case V::BreakableKind::Vase:
        break;
    case V::BreakableKind::Plate:
        height = V::kPlateThickness, across = V::kPlateDiameter, pieces = V::kPlatePieces;
        piece = {V::kPieceSize, V::kPlateThickness, V::kPieceSize};
        bodyColour = b.trim; // the rim's colour; the white middle lies on it
        break;
    case V::BreakableKind::Lamp:
        // The body is only 0.6 of the lamp's height. The stem and shade are added above it as
        // trims, so the collider and the spread of the shards follow this lower part alone.
        height = V::kLampHeight * 0.6f, across = V::kLampFoot, pieces = V::kLampPieces;
        break;
    }
    // A cylinder is 2 m tall at scale 1.
    const Vector3 scale{across, height / 2, across};
    Engine::MeshRenderer* r = Engine::MeshRenderer::CreatePrimitive(world, PrimitiveType::Cylinder, b.name,
                                                                    parent, Mat(bodyColour));
    GameObject* go = r->gameObject();
    // A standing object is given by the point it rests on, so its centre is lifted by half its
    // height: 0.3 tall puts the origin 0.15 above that point. A wall object is given by its centre
    // and is not lifted.
    go->transform().localPosition = b.onWall ? b.at : b.at + Vector3{0, height / 2, 0};
    go->transform().localScale = scale;
    if (b.onWall) go->transform().localRotation = Quaternion::Euler(90, 0, 0); // its face towards -z
    Transform* t = &go->transform();

    switch (b.kind) {
    case V::BreakableKind::Vase:
        // A narrow neck and three flowers on stems.
        Under(world, PrimitiveType::Cylinder, "Neck", t, scale, {0, height / 2 + 0.02f, 0},
              {across * 0.55f, 0.03f, across * 0.55f}, Mat(b.colour));
        for (int i = 0; i < 3; ++i) {
            // The flowers stand 120 degrees apart on a 5 cm circle, at 0.16, 0.19 and 0.22 above
            // the body's top, so they neither hide nor touch each other in a flat row.
            const float a = 2 * kPi * static_cast<float>(i) / 3;
            const Vector3 top{0.05f * std::cos(a), height / 2 + 0.16f + 0.03f * static_cast<float>(i),
                              0.05f * std::sin(a)};
            // Each stem is upright, halfway between the vase's axis and its flower, which keeps
            // its foot within the narrow neck.
            Under(world, PrimitiveType::Cylinder, "Stem" + std::to_string(i), t, scale,
                  Vector3{top.x / 2, height / 2 + 0.08f, top.z / 2}, {0.015f, 0.09f, 0.015f},
                  Mat(V::kFlowerStem));
            Under(world, PrimitiveType::Sphere, "Flower" + std::to_string(i), t, scale, top,
                  Vector3::One() * 0.07f, Mat(b.trim, Scaled(b.trim, 0.25f)));
        }
        break;
    case V::BreakableKind::Plate:
        // The small lift above the rim's top keeps the two faces out of the same plane, where they
        // would flicker against each other.
        Under(world, PrimitiveType::Cylinder, "Middle", t, scale, {0, height / 2 + 0.002f, 0},
              {across * 0.75f, 0.004f, across * 0.75f}, Mat(b.colour));
        break;
    case V::BreakableKind::Lamp:
        // A stem and a glowing shade over the round foot.
        Under(world, PrimitiveType::Cylinder, "Stem", t, scale, {0, height / 2 + 0.05f, 0},
              {0.03f, 0.1f, 0.03f}, Mat(Color::Rgb255(250, 246, 236)));
        Under(world, PrimitiveType::Cylinder, "Shade", t, scale, {0, height / 2 + 0.17f, 0},
              {V::kLampShade, 0.09f, V::kLampShade}, Mat(b.trim, V::kLampGlow));
        break;
    }

    // The size is in the cylinder's own units, before scaling: 1 across and 2 high become exactly
    // the width and height chosen above. The trims lie outside this box.
    go->AddComponent<Engine::BoxCollider>()->size = {1, 2, 1};
    auto* body = go->AddComponent<Engine::Rigidbody>();
    body->mass = V::kBreakableMass;
    // A kinematic body ignores gravity, so a plate stays on its wall; standing objects can be
    // knocked over and fall.
    body->isKinematic = b.onWall;
    auto* breakable = go->AddComponent<Destructible>();
    breakable->fracturedPrefab = BrokenVersion(b, height, across, pieces, piece);
    breakable->removeShards = V::kRemoveShards;
    breakable->breakSound = {Clips().clinkHigh, Clips().clinkLow};
    return go;
}

// ---- the jack-in-the-box

// A spawned one-off burst: `count` particles thrown at once on its first frame, gone after `life`.
GameObject* Burst(Engine::World& world, const std::string& name, int count, float life) {
    GameObject* go = world.CreateGameObject(name);
    auto* particles = go->AddComponent<Engine::ParticleSystem>();
    auto clip = Engine::AnimationClip::Make(name);
    // The event comes just after time zero, on the clip's first update. Callers set the particle
    // system's speed, size and colours after this function returns and before that update, so the
    // burst already uses their values.
    clip->Event(0.001f, "Burst");
    auto* animator = go->AddComponent<Engine::Animator>();
    animator->controller = OneClipController(name, clip);
    animator->BindEvent("Burst", Engine::Bind(particles, &Engine::ParticleSystem::Emit, count));
    // The countdown starts when the burst is built, so the life given must exceed the particles'
    // own lifetime or they vanish in mid-air. The sparkles last 0.7 s in an object kept for 1.2 s,
    // the puffs 1.2 s in one kept for 1.8 s.
    world.Destroy(go, life);
    return go;
}

Engine::Template SparkleTemplate() {
    return {"ConfettiSparkle", [](Engine::World& world) {
                GameObject* go = Burst(world, "ConfettiSparkle", V::kSparkles, 1.2f);
                auto* p = go->GetComponent<Engine::ParticleSystem>();
                p->startLifetime = 0.7f;
                p->startSpeed = 2.5f;
                p->startSize = 0.08f;
                p->endSize = 0.02f;
                p->startColor = V::kSparkle;
                // The end colour is the start colour with zero alpha, so the sparks fade out
                // without shifting hue. The puff does the same.
                p->endColor = {V::kSparkle.r, V::kSparkle.g, V::kSparkle.b, 0};
                p->gravityModifier = 0.3f;
                p->spreadAngle = 70;
                return go;
            }};
}

Engine::Template PuffTemplate() {
    return {"ConfettiPuff", [](Engine::World& world) {
                GameObject* go = Burst(world, "ConfettiPuff", V::kPuffs, 1.8f);
                auto* p = go->GetComponent<Engine::ParticleSystem>();
                p->startLifetime = 1.2f;
                p->startSpeed = 0.6f;
                p->startSize = 0.22f;
                p->endSize = 0.45f;
                p->startColor = V::kPuff;
                p->endColor = {V::kPuff.r, V::kPuff.g, V::kPuff.b, 0};
                p->gravityModifier = -0.05f; // it rises a little as it fades
                return go;
            }};
}

Engine::Template GlowTemplate() {
    return {"ConfettiGlow", [](Engine::World& world) {
                GameObject* go = world.CreateGameObject("ConfettiGlow");
                auto* light = go->AddComponent<Engine::Light>();
                light->type = Engine::LightType::Point;
                light->color = V::kGlow;
                light->range = V::kGlowRange;
                light->intensity = V::kGlowIntensity;
                // Nothing dims the light over time: it burns at a constant strength and goes out
                // when its object is destroyed.
                world.Destroy(go, V::kGlowSeconds);
                return go;
            }};
}

// A bit of confetti: the body at scale 1 (the explosion scales it), the flat square drawn under it.
Engine::Template ConfettiTemplate(Color colour) {
    // Made outside the recipe, so all bits of one colour share a material instead of creating one
    // per bit.
    auto material = Mat(colour, Scaled(colour, 0.3f));
    return {"Confetti", [material](Engine::World& world) {
                GameObject* go = world.CreateGameObject("Confetti");
                // The drawn square and the collider use the same size, and both hang on the body,
                // so a scale put on the body changes them together.
                const Vector3 size{V::kConfettiSize, 0.012f, V::kConfettiSize};
                Shape(world, PrimitiveType::Cube, "Square", &go->transform(), {}, size, material);
                go->AddComponent<Engine::BoxCollider>()->size = size;
                go->AddComponent<Engine::Rigidbody>()->drag = V::kConfettiDrag;
                return go;
            }};
}

// The clip: the crank turns until the pop, then the lid flies open, the jack springs up (the event
// sets off the explosion as he clears the box), bobs, and sinks back in as the lid shuts.
std::shared_ptr<Engine::AnimationClip> WindAndPop() {
    // The clip loops, so the lid and the jack finish in the pose they start from. The times count
    // from the pop and back from the end, and they stay in order only if the period outlasts the
    // pop time by more than 1.9 s: the jack's key at pop + 0.5 must come before the one at end -
    // 1.4.
    auto clip = Engine::AnimationClip::Make("WindAndPop", true);
    // A key every quarter second adds 90 degrees, so the crank makes one turn a second: 0, 90,
    // 180, 270, then 0 again. The last key falls at or just before the pop.
    const float pop = V::kPopAt, end = V::kPopPeriod;
    for (int k = 0; 0.25f * static_cast<float>(k) <= pop; ++k)
        clip->Rotation("Crank", 0.25f * static_cast<float>(k), {90.0f * static_cast<float>(k % 4), 0, 0});
    // Down, his hat stays under the shut lid; up, his face is over the box's rim.
    const Vector3 down{0, -0.14f, 0}, up{0, -0.05f + V::kJackUp, 0};
    // The lid starts to open at the pop and is fully back 0.12 s later. It begins to close at end
    // - 0.9, the moment the jack is down again, so the two do not cross.
    clip->Rotation("Lid", 0, {0, 0, 0})
        .Rotation("Lid", pop, {0, 0, 0})
        .Rotation("Lid", pop + 0.12f, {-115, 0, 0})
        .Rotation("Lid", end - 0.9f, {-115, 0, 0})
        .Rotation("Lid", end - 0.3f, {0, 0, 0})
        .Rotation("Lid", end, {0, 0, 0});
    // The jack waits 0.05 s for the lid, overshoots by 0.08, dips 0.05 below his resting height
    // and settles. With a pop at 3 s those keys fall at 3.05, 3.2, 3.35 and 3.5 s.
    clip->Position("Jack", 0, down)
        .Position("Jack", pop + 0.05f, down)
        .Position("Jack", pop + 0.2f, up + Vector3{0, 0.08f, 0})
        .Position("Jack", pop + 0.35f, up - Vector3{0, 0.05f, 0})
        .Position("Jack", pop + 0.5f, up)
        .Position("Jack", end - 1.4f, up)
        .Position("Jack", end - 0.9f, down)
        .Position("Jack", end, down);
    // On a steady rise, 0.15 s after the pop is two thirds of the way up, since the climb runs
    // from 0.05 to 0.2 s. Change this time along with the jack's keys.
    clip->Event(pop + 0.15f, "Explode");
    return clip;
}

// The lid, crank and jack are direct children of the object that carries the animator, under the
// names the clip's tracks use. The explosion component is returned and the animator comes back
// through the reference.
BoomBox* BuildJackInTheBox(Engine::World& world, Transform* parent, Engine::Animator*& animatorOut) {
    const float s = V::kJackBoxSize;
    GameObject* go = world.CreateGameObject("JackInTheBox", parent);
    go->transform().localPosition = V::kJackBox;
    go->transform().localRotation = Quaternion::Euler(0, 180, 0); // the jack faces into the room
    Transform* t = &go->transform();
    Shape(world, PrimitiveType::Cube, "Box", t, {0, s / 2, 0}, Vector3::One() * s, Mat(V::kJackBoxColour));
    // Blue stars of a kind on its faces: a diamond on each side a child can spot across the room.
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 2 * static_cast<float>(i);
        // At i = 1 the angle is 90 degrees, so the sine puts the diamond on the +x face and the
        // yaw turns it to lie flat there. The 45 degree roll stands the square on its corner.
        Engine::MeshRenderer* d =
            Shape(world, PrimitiveType::Cube, "Diamond" + std::to_string(i), t,
                  {(s / 2 + 0.005f) * std::sin(a), s / 2, (s / 2 + 0.005f) * std::cos(a)},
                  {0.14f, 0.14f, 0.01f}, Mat(V::kJackCrankColour));
        d->transform().localRotation = Quaternion::Euler(0, a * 180 / kPi, 45);
    }
    GameObject* lid = world.CreateGameObject("Lid", t);
    // The node sits on the top back edge and acts as the hinge. The panel is moved forward by half
    // the box, which centres it over the opening when shut and makes it swing about that edge when
    // the node turns.
    lid->transform().localPosition = {0, s, -s / 2};
    Shape(world, PrimitiveType::Cube, "LidPanel", &lid->transform(), {0, 0.02f, s / 2},
          {s + 0.03f, 0.04f, s + 0.03f}, Mat(V::kJackLidColour));
    GameObject* crank = world.CreateGameObject("Crank", t);
    crank->transform().localPosition = {s / 2 + 0.03f, s / 2, 0};
    Engine::MeshRenderer* axle = Shape(world, PrimitiveType::Cylinder, "Axle", &crank->transform(), {},
                                       {0.03f, 0.03f, 0.03f}, Mat(V::kJackCrankColour));
    // A cylinder stands along y, so a quarter turn about z lays the axle along x, the axis the
    // crank turns on. The handle and knob sit off that axis and so sweep a circle.
    axle->transform().localRotation = Quaternion::Euler(0, 0, 90);
    Shape(world, PrimitiveType::Cube, "Handle", &crank->transform(), {0.03f, 0.06f, 0}, {0.02f, 0.12f, 0.03f},
          Mat(V::kJackCrankColour));
    Shape(world, PrimitiveType::Sphere, "Knob", &crank->transform(), {0.05f, 0.12f, 0},
          Vector3::One() * 0.05f, Mat(V::kJackLidColour));
    // The jack: a spring and a round face with big eyes, a red nose and a hat.
    GameObject* jack = world.CreateGameObject("Jack", t);
    // The same height as the clip's lowered position, so the jack does not jump when the animation
    // starts.
    jack->transform().localPosition = {0, -0.14f, 0};
    Shape(world, PrimitiveType::Cylinder, "Spring", &jack->transform(), {0, 0.15f, 0}, {0.06f, 0.12f, 0.06f},
          Mat(Color::Rgb255(102, 187, 106)));
    // The face, nose, hat and eyes share this node, which rides on the jack. It is also the origin
    // of the confetti below, so the bits start from wherever the head has risen to.
    GameObject* head = world.CreateGameObject("JackHead", &jack->transform());
    head->transform().localPosition = {0, 0.33f, 0};
    Shape(world, PrimitiveType::Sphere, "Face", &head->transform(), {}, Vector3::One() * 0.2f,
          Mat(V::kJackFace));
    Shape(world, PrimitiveType::Sphere, "Nose", &head->transform(), {0, 0, 0.1f}, Vector3::One() * 0.05f,
          Mat(V::kJackLidColour));
    Shape(world, PrimitiveType::Cylinder, "Hat", &head->transform(), {0, 0.13f, 0}, {0.12f, 0.06f, 0.12f},
          Mat(V::kJackHat));
    for (float x : {-0.035f, 0.035f})
        Shape(world, PrimitiveType::Sphere, x < 0 ? "EyeL" : "EyeR", &head->transform(), {x, 0.03f, 0.085f},
              Vector3::One() * 0.035f, Mat(Color::Rgb255(30, 30, 40)));
    // Covers the box alone; it does not follow the lid as it opens or the jack as he rises.
    auto* solid = go->AddComponent<Engine::BoxCollider>();
    solid->center = {0, s / 2, 0};
    solid->size = Vector3::One() * s;

    auto* boom = go->AddComponent<BoomBox>();
    boom->destroyObject = false; // it winds up and pops again
    boom->explosiveForce = {true, V::kPushRadius, V::kPushPower};
    boom->explosionAudio = {true, {Clips().pop, Clips().whee}};
    boom->explosionParticles = {true, SparkleTemplate()};
    boom->lights = {true, GlowTemplate()};
    boom->shrapnel.generateShrapnel = true;
    boom->shrapnel.shrapnelMin = V::kConfettiMin;
    boom->shrapnel.shrapnelMax = V::kConfettiMax;
    boom->shrapnel.randomizeScale = true;
    boom->shrapnel.scaleVariation = V::kConfettiScaleVariation;
    boom->shrapnel.lifeSpan = V::kConfettiLife;
    // One fragment template per colour, each with its own material.
    for (const Color& c : V::kConfettiColours)
        boom->shrapnel.shrapnelFragments.push_back(ConfettiTemplate(c));
    boom->shrapnel.shrapnelOrigin = head;
    boom->forceDirection = {true, go, V::kConfettiLift};
    boom->shrapnelForce = {V::kConfettiForceMin, V::kConfettiForceMax};
    boom->smokeParticles = {true, PuffTemplate()};

    auto* animator = go->AddComponent<Engine::Animator>();
    animator->controller = OneClipController("WindAndPop", WindAndPop());
    // The event name must match the one in the clip. As the clip loops, the explosion goes off
    // once in each period. The component bound here sits on the same object as the animator.
    animator->BindEvent("Explode", Engine::Bind(boom, &BoomBox::Explode));
    animatorOut = animator;
    return boom;
}

// ---- the opening shot

void BuildOpeningWalk(Engine::World& world, StoryLevel& level, StoryEffects& out) {
    // Without a design, a cutscene object or a sting, or when the opening is set in another room,
    // nothing is built, the still camera stays on and the two opening fields of the result are
    // left untouched.
    const StoryValues::Level* design = level.design;
    GameObject* cut = level.setting.cutscene.Get();
    if (!design || !cut || !design->cutSceneSting || std::string(design->cutSceneRoom) != V::kOpeningRoom)
        return;
    // Her walk in the house's own frame, whatever the still camera's stand.
    GameObject* stage = world.CreateGameObject("OpeningWalk", &cut->transform());
    // The stage is a child of the cutscene but is put back at the world's origin with no rotation.
    // The walk's end points can then be used as local positions both here and in the clip. Moving
    // the cutscene object afterwards would carry the whole walk along.
    stage->transform().SetPosition({});
    stage->transform().SetRotation(Quaternion::Identity());
    GameObject* teacher = BuildFigure(world, "OpeningTeacher", &stage->transform(), "Walk", TeacherLook());
    DressAsTeacher(world, teacher);
    const Vector3 way = V::kOpeningWalkTo - V::kOpeningWalkFrom;
    teacher->transform().localPosition = V::kOpeningWalkFrom;
    // A yaw of zero faces +z, so x comes first in the arctangent: a walk straight towards +x gives
    // 90 degrees.
    teacher->transform().localRotation = Quaternion::Euler(0, std::atan2(way.x, way.z) * 180 / kPi, 0);
    // The camera aims at this raised point instead of the teacher's origin at her feet. Being her
    // child, it moves along with her.
    GameObject* look = world.CreateGameObject("LookPoint", &teacher->transform());
    look->transform().localPosition = {0, V::kOpeningLookHeight, 0};

    auto walk = Engine::AnimationClip::Make("OpeningWalk");
    walk->Position("OpeningTeacher", 0, V::kOpeningWalkFrom)
        .Position("OpeningTeacher", V::kOpeningWalkSeconds, V::kOpeningWalkTo)
        .Event(V::kOpeningWalkSeconds, "Arrived");
    // Two animators share the work: this one, on the stage, slides the teacher along, while her
    // own plays the walking gait. When the slide ends, the event switches the gait to idle, so she
    // does not march on the spot.
    auto* walker = stage->AddComponent<Engine::Animator>();
    walker->controller = OneClipController("OpeningWalk", walk);
    // Held as a reference that is looked up again when the event fires, so the handler does
    // nothing if the teacher's animator is gone by then.
    Engine::Ref<Engine::Animator> gait = teacher->GetComponent<Engine::Animator>();
    walker->BindEvent("Arrived", [gait] {
        if (Engine::Animator* a = gait.Get()) a->SetTrigger("idle");
    });

    // The rig's own camera takes over from the still one for this shot.
    GameObject* rigObject = world.CreateGameObject("OpeningRig", &cut->transform());
    rigObject->AddComponent<Engine::Camera>()->SetFirstPersonView();
    auto* rig = rigObject->AddComponent<CameraFollowRotate>();
    rig->target = look;
    rig->offsetPosition = V::kOpeningRigOffset;
    rig->offsetPositionSpace = CameraFollowRotate::Space::Self;
    rig->lookAt = true;
    // Switched off so that two cameras do not both draw the shot. The cutscene object itself stays
    // active, since the stage and the rig are its children.
    if (auto* still = cut->GetComponent<Engine::Camera>()) still->SetEnabled(false);
    out.openingRig = rig;
    out.openingTeacher = teacher;
}

} // namespace

// One batch spans the whole build. The level is read for its design and cutscene; the opening walk
// is attached to that cutscene and not to the returned root, so removing the root does not remove
// the walk.
StoryEffects BuildStoryEffects(Engine::World& world, Transform* parent, StoryLevel& level) {
    Engine::World::Batch build(world);
    StoryEffects out;
    out.root = world.CreateGameObject("StoryEffects", parent);
    Transform* at = &out.root->transform();
    // The list keeps the order of the breakables' table, so an index in one is an index in the
    // other.
    for (const V::Breakable& b : V::kBreakables)
        out.breakables.push_back(BuildBreakable(world, at, b)->GetComponent<Destructible>());
    out.jackInTheBox = BuildJackInTheBox(world, at, out.jackAnimator);
    BuildOpeningWalk(world, level, out);
    return out;
}

} // namespace Content
