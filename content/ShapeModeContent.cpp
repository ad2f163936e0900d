/*
 * Builds the shape runner as one switched-off object tree and hands the game script the recipes it
 * needs to spawn the rest while playing. Tiles, hurdles, the start plane, the ball and its
 * sparkles are templates: named functions that build a fresh object in a world when run, so only
 * the camera, light, sounds, canvas and controller are made up front. The hurdle openings and the
 * ball's three shapes are sized against each other, so a change to one has to be checked against
 * the other. Two switches guard the mode, the root and the game object under it, and both have to
 * be on before the runner shows. The panels' buttons call straight into the game script, which is
 * why the script is created before them.
 */
#include "content/ShapeModeContent.h"

#include <memory>
#include <string>

#include "content/Palette.h"
#include "content/ShapeValues.h"
#include "content/UiKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shape/ButtonFacebook.h"
#include "shape/ButtonRate.h"
#include "shape/ShapeQuizManager.h"
#include "shape/SoundManagerBall.h"
#include "shape/cameraScript.h"
#include "shape/gameScript.h"
#include "shape/jelly.h"
#include "shape/particleScript.h"
#include "shape/playerController.h"
#include "shape/tileScript.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Material;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;
namespace V = ShapeValues;

namespace {

// The six clips of the mode, held together so that one static object can own them between builds.
struct RunnerSounds {
    Engine::ClipRef shatter, gem, falling, game, menu, over;
};

// Made once: the tunes take a moment to render and every level of the mode plays the same ones.
const RunnerSounds& Sounds() {
    using Engine::Synth;
    // The lambda runs on the first call only. Later builds of the mode get the same clip handles
    // back, so nothing may alter a clip for one level alone.
    static const RunnerSounds sounds = [] {
        RunnerSounds s;
        s.shatter = Synth::Noise("shatter", 0.25f, 0.5f, 0.005f, 0.15f, 0.6f);
        s.gem = Synth::Chord("gemCollect", {Synth::NoteHz("E6"), Synth::NoteHz("B6")}, 0.2f, 0.5f);
        // Falls from 880 to 110, an eighth of the pitch, which is three octaves down.
        s.falling = Synth::Sweep("falling", 880, 110, 0.9f, 0.5f);
        // The first note list is the tune and the second the low part under it.
        s.game =
            Synth::Sequence("runnerGameMusic", Synth::ParseNotes("C5 D5 E5 G5 E5 D5 C5:2 G4 A4 C5 D5 C5:2"),
                            Synth::ParseNotes("C3:2 G2:2 A2:2 F2:2"), 132, 0.4f);
        s.menu = Synth::Sequence("runnerMenuMusic", Synth::ParseNotes("G4 C5 E5:2 D5 C5 A4:2"),
                                 Synth::ParseNotes("C3:2 F3:2"), 100, 0.35f);
        // The empty second list leaves this tune without a low part.
        s.over = Synth::Sequence("runnerGameOverMusic", Synth::ParseNotes("G4 F4 E4 D4 C4:3"), {}, 110, 0.4f);
        return s;
    }();
    return sounds;
}

// Black as the second colour means no glow, so this surface darkens with the daylight, unlike one
// from Glowing.
std::shared_ptr<Material> Solid(Color c, const std::string& name) {
    return Material::Make(c, Color::Black(), name);
}

// A material that also glows with a share of its own colour, so it stays readable when night falls.
std::shared_ptr<Material> Glowing(Color c, const std::string& name) {
    // Each channel is scaled by the same share, which keeps the hue of the glow equal to the
    // surface's. The glow's alpha stays 1 whatever the alpha of `c` is.
    return Material::Make(c, {c.r * V::GlowShare, c.g * V::GlowShare, c.b * V::GlowShare, 1}, name);
}

// The lane's edge strips: one material for every tile, lit or not.
const std::shared_ptr<Material>& LaneEdgeMaterial() {
    // Static, so tiles spawned during play reuse it instead of making a new material each time.
    static const std::shared_ptr<Material> edge = Material::Make(V::LaneEdge, V::LaneEdgeGlow, "laneEdge");
    return edge;
}

// A drawn box with a collider of the same size, `size` across, its centre at `at` in the parent's space.
GameObject* Box(Engine::World& world, GameObject* parent, const std::string& name, Vector3 at, Vector3 size,
                std::shared_ptr<Material> material, const std::string& tag = "Untagged",
                bool trigger = false) {
    GameObject* go = world.CreateGameObject(name, &parent->transform());
    go->transform().localPosition = at;
    // The size goes into the transform's scale, and the collider and mesh keep their default size
    // and stretch with it. That is what keeps the drawn box and the solid one equal.
    go->transform().localScale = size;
    go->tag = tag;
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->isTrigger = trigger;
    // A null material leaves the box undrawn but still present for physics, which is how the
    // scoring openings are made.
    if (material) {
        go->AddComponent<Engine::MeshFilter>();
        go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    }
    return go;
}

// Local heights of a tile: its root sits at y = -2, the floor top at 1.5 (world -0.5).
constexpr float kFloorTop = 1.5f;
// Walls stand 3 units above the floor top, from 1.5 to 4.5, so the 2-unit pillar passes under
// nothing in the gate and still has wall beside it for its whole height.
constexpr float kWallTop = 4.5f;
constexpr float kWallDepth = 0.6f;
// The scoring volume sits at the back of the opening, so a wrong shape meets the wall well before it.
constexpr float kScoreDepth = 0.1f;
// 0.6 / 2 - 0.1 / 2 = 0.25, so the volume spans z 0.2 to 0.3 and ends flush with the back face of
// the walls, which span -0.3 to 0.3.
constexpr float kScoreZ = kWallDepth / 2 - kScoreDepth / 2;

// The common part of the plain tile and the three hurdles: floor, edge strips, the volume over the
// floor and the script that drops the tile. The material is shared and not copied, so a change to
// it shows on every tile that uses it.
GameObject* TileBase(Engine::World& world, const std::string& kind, std::shared_ptr<Material> tileMat) {
    GameObject* root = world.CreateGameObject(kind);
    root->tag = "Tile";
    // The floor is 1 thick, so its centre lies half a unit under its top: it fills 0.5 to 1.5 in
    // the tile's space.
    Box(world, root, "Floor", {0, kFloorTop - 0.5f, 0}, {V::TileSize, 1, V::TileSize}, std::move(tileMat));
    // Drawn only, no collider: the ball never touches them.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* edge =
            world.CreateGameObject(side < 0 ? "LaneEdgeLeft" : "LaneEdgeRight", &root->transform());
        // Moving the centre in by half the strip's width puts its outer face flush with the tile's
        // side, and raising it by half its height rests it on the floor.
        edge->transform().localPosition = {side * (V::TileSize - V::LaneEdgeWidth) / 2,
                                           kFloorTop + V::LaneEdgeHeight / 2, 0};
        edge->transform().localScale = {V::LaneEdgeWidth, V::LaneEdgeHeight, V::TileSize};
        edge->AddComponent<Engine::MeshFilter>();
        edge->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(LaneEdgeMaterial());
    }
    // The ball's volume over the tile: leaving it starts the fall.
    auto* volume = root->AddComponent<Engine::BoxCollider>();
    // A trigger reports the ball without stopping it. The root is not scaled, so the size below is
    // in real units, unlike that of the boxes made by Box.
    volume->isTrigger = true;
    volume->size = {V::TileSize, 2, V::TileSize};
    // The volume is 2 high and centred 1 above the floor top, so it reaches from 1.5 to 3.5 and
    // starts exactly where the floor ends.
    volume->center = {0, kFloorTop + 1, 0};
    root->AddComponent<tileScript>()->speed = V::TileFallSpeed;
    return root;
}

// A hurdle's scoring opening between `bottom` and `top`, `width` across.
void Opening(Engine::World& world, GameObject* root, float width, float bottom, float top) {
    // It carries the same tag as the walls, so the tag alone cannot tell a pass from a crash; the
    // opening is a trigger and the walls are solid.
    Box(world, root, "Opening", {0, (bottom + top) / 2, kScoreZ}, {width, top - bottom, kScoreDepth}, nullptr,
        "gameove", true);
}

// Takes the wall's edges in the tile's space and turns them into a centre and a size. x0 must be
// below x1 and y0 below y1, or the size comes out negative.
void Wall(Engine::World& world, GameObject* root, const std::string& name, float x0, float x1, float y0,
          float y1) {
    Box(world, root, name, {(x0 + x1) / 2, (y0 + y1) / 2, 0}, {x1 - x0, y1 - y0, kWallDepth},
        Glowing(V::Hurdle, "hurdle"), "gameove");
}

// The three hurdles, each passed by one shape only: a narrow tall gate (the pillar), a low wide slot
// (the slab) and a round-sized hoop (the ball). The hurdle's kind is in its root's name.
Engine::Template HurdleGate(std::shared_ptr<Material> tileMat) {
    // The lambda holds its own reference to the material, so the template stays usable after the
    // function that made it has returned.
    return {"HurdleGate", [tileMat](Engine::World& world) {
                GameObject* root = TileBase(world, "HurdleGate", tileMat);
                // The gap is half the opening: 0.8 across in all. The pillar is 0.5 wide and
                // passes with 0.15 on each side, while the slab at 2.6 runs into both walls.
                const float half = V::TileSize / 2, gap = 0.4f;
                Wall(world, root, "WallLeft", -half, -gap, kFloorTop, kWallTop);
                Wall(world, root, "WallRight", gap, half, kFloorTop, kWallTop);
                Opening(world, root, 2 * gap, kFloorTop, kWallTop);
                return root;
            }};
}

Engine::Template HurdleSlot(std::shared_ptr<Material> tileMat) {
    return {"HurdleSlot", [tileMat](Engine::World& world) {
                GameObject* root = TileBase(world, "HurdleSlot", tileMat);
                // The slot is 0.5 high, from 1.5 to 2.0. The slab is 0.4 high and clears the bar
                // by 0.1; the pillar, 2 high, hits it.
                const float half = V::TileSize / 2, slotTop = kFloorTop + 0.5f;
                Wall(world, root, "Bar", -half, half, slotTop, kWallTop);
                Opening(world, root, V::TileSize, kFloorTop, slotTop);
                return root;
            }};
}

Engine::Template HurdleHoop(std::shared_ptr<Material> tileMat) {
    return {"HurdleHoop", [tileMat](Engine::World& world) {
                GameObject* root = TileBase(world, "HurdleHoop", tileMat);
                // The opening is 1.3 wide and 1.3 high. The slab is too wide for it at 2.6 and the
                // pillar too tall at 2, so the walls stop one and the top piece the other.
                const float half = V::TileSize / 2, gap = 0.65f, hoopTop = kFloorTop + 1.3f;
                Wall(world, root, "WallLeft", -half, -gap, kFloorTop, kWallTop);
                Wall(world, root, "WallRight", gap, half, kFloorTop, kWallTop);
                // Fills only the space between the two side walls, so the three pieces meet at
                // their edges without overlapping.
                Wall(world, root, "Top", -gap, gap, hoopTop, kWallTop);
                Opening(world, root, 2 * gap, kFloorTop, hoopTop);
                return root;
            }};
}

// The base tile with nothing added, so it has no opening to score and no wall to hit.
Engine::Template PlainTile(std::shared_ptr<Material> tileMat) {
    return {"PlainTile", [tileMat](Engine::World& world) { return TileBase(world, "PlainTile", tileMat); }};
}

// The start plane: a wide landing behind the first tile; it drops away like a tile once the ball leaves.
Engine::Template StartPlane() {
    return {
        "StartPlane", [](Engine::World& world) {
            // The root is named "Plane" and has no "Tile" tag, so a search for tiles by tag does
            // not find it.
            GameObject* root = world.CreateGameObject("Plane");
            // The box is 1 high with its centre at 0.9, so its top is at 1.4, 0.1 lower than a
            // tile's. It is 9 long and centred at -4.5, so it lies wholly behind the root, from z
            // -9 to 0.
            Box(world, root, "Floor", {0, kFloorTop - 0.6f, -4.5f}, {6, 1, 9}, Solid(V::StartPlane, "plane"));
            auto* volume = root->AddComponent<Engine::BoxCollider>();
            volume->isTrigger = true;
            volume->size = {6, 2, 9};
            volume->center = {0, kFloorTop + 1, -4.5f};
            // The same script and speed as a tile's, working with the trigger volume above.
            root->AddComponent<tileScript>()->speed = V::TileFallSpeed;
            return root;
        }};
}

Engine::Template SparkleTemplate() {
    return {"Sparkle", [](Engine::World& world) {
                GameObject* go = world.CreateGameObject("Sparkle");
                auto* sparks = go->AddComponent<Engine::ParticleSystem>();
                sparks->startLifetime = 0.6f;
                sparks->startSpeed = 4;
                sparks->startSize = 0.25f;
                sparks->endSize = 0.05f;
                sparks->startColor = V::Sparkle;
                // The end colour keeps the same red, green and blue and only drops alpha to 0, so
                // the sparks fade out without changing hue.
                sparks->endColor = {V::Sparkle.r, V::Sparkle.g, V::Sparkle.b, 0};
                // The burst is emitted while the object is being built, after the settings it
                // depends on. Each copy of the template therefore gives one burst of 24.
                sparks->Emit(24);
                go->AddComponent<particleScript>();
                return go;
            }};
}

// One shape of the ball: a body that never turns (its forward stays along the lane), the collider
// resting on the tile top, and a drawn body of the same size.
GameObject* Shape(Engine::World& world, GameObject* ball, const std::string& name, Engine::PrimitiveType look,
                  Vector3 size, Vector3 centre, Color colour, const Engine::Template& sparkle) {
    GameObject* go = world.CreateGameObject(name, &ball->transform());
    // The same spot as the marker in BallTemplate, so all three shapes share one origin and differ
    // only in `centre` and `size`.
    go->transform().localPosition = {0, 2, 0};
    go->tag = "Player";
    auto* body = go->AddComponent<Engine::Rigidbody>();
    body->constraints = Engine::RigidbodyConstraints::FreezeRotation;
    // Continuous detection checks the path between physics steps, so a fast body does not jump
    // through a wall that is only 0.6 deep.
    body->collisionDetectionMode = Engine::CollisionDetectionMode::Continuous;
    if (look == Engine::PrimitiveType::Sphere) {
        auto* c = go->AddComponent<Engine::SphereCollider>();
        // Only the x size is read here, so a sphere needs equal sizes on all axes or its drawing
        // and its collider part ways.
        c->radius = size.x / 2;
        c->center = centre;
    } else {
        auto* c = go->AddComponent<Engine::BoxCollider>();
        c->size = size;
        c->center = centre;
    }
    // The drawing is a child of its own because it is sized by scale. Scaling the body object
    // instead would also stretch the collider, whose size is already given in real units.
    GameObject* drawn = world.CreateGameObject("Body", &go->transform());
    drawn->transform().localPosition = centre;
    drawn->transform().localScale = size;
    drawn->AddComponent<Engine::MeshFilter>()->mesh = look;
    auto* r = drawn->AddComponent<Engine::MeshRenderer>();
    r->SetSharedMaterial(Glowing(colour, name));
    // The script sits on the object that has the body and the collider, not on the drawn child.
    go->AddComponent<playerController>()->sparkle = sparkle;
    return go;
}

Engine::Template BallTemplate() {
    return {"Jelly", [](Engine::World& world) {
                GameObject* ball = world.CreateGameObject("Jelly");
                GameObject* marker = world.CreateGameObject("cube", &ball->transform());
                marker->transform().localPosition = {0, 2, 0};
                auto* switcher = ball->AddComponent<jelly>();
                const Engine::Template sparkle = SparkleTemplate();
                // Shape takes full sizes, so the ball is given its diameter and halves it again
                // for the collider.
                const float d = 2 * V::BallRadius;
                // Every shape's bottom is at the marker's height minus the radius: the tile top.
                switcher->shapes.emplace_back(Shape(world, ball, "Ball", Engine::PrimitiveType::Sphere,
                                                    {d, d, d}, {0, 0, 0}, V::BallColour, sparkle));
                // The pillar's centre at 0.5 less half its height of 1 gives -0.5, and the slab's
                // -0.3 less 0.2 gives the same. These offsets are plain numbers and do not follow
                // BallRadius, so a new radius or height needs new centres too.
                switcher->shapes.emplace_back(Shape(world, ball, "Pillar", Engine::PrimitiveType::Cube,
                                                    {0.5f, 2, 0.5f}, {0, 0.5f, 0}, V::PillarColour, sparkle));
                switcher->shapes.emplace_back(Shape(world, ball, "Slab", Engine::PrimitiveType::Cube,
                                                    {2.6f, 0.4f, 1}, {0, -0.3f, 0}, V::SlabColour, sparkle));
                return ball;
            }};
}

// Playing on awake is turned off so that showing the mode makes no sound by itself; a clip has to
// be started by a script.
Engine::AudioSource* Source(Engine::World& world, GameObject* parent, const std::string& name) {
    GameObject* go = world.CreateGameObject(name, &parent->transform());
    auto* s = go->AddComponent<Engine::AudioSource>();
    s->playOnAwake = false;
    return s;
}

// The title's centre is 60 below the panel's top edge. On a panel 560 high that is y = 220, and
// the 80-high title then ends 20 short of the edge at 280.
GameObject* Panel(GameObject* canvas, const std::string& name, Vector2 size, const std::string& title) {
    GameObject* p = MakePanel(canvas, name, {0, 0}, size, Palette::Panel);
    MakeText(p, "Title", title, {0, size.y / 2 - 60}, {size.x - 40, 80}, 56, Palette::Ink, true);
    return p;
}

using Op = void (gameScript::*)();
// `op` serves as both the button's object name and the name of its action, while `fn` is the
// method really called. The two are passed separately, so a renamed method needs both changed.
Engine::Button* RunnerButton(GameObject* parent, const std::string& op, const std::string& label, Vector2 at,
                             Vector2 size, Color colour, Ref<gameScript> game, Op fn) {
    return MakeButton(
        parent, op, label, at, size, colour, op, [game, fn] { ((*game).*fn)(); }, 44);
}

// Builds the score box, the four panels and the fade, and stores in the game script the labels and
// panels it updates later. It hides none of the panels itself; which one is seen is left to the
// script.
void BuildPanels(GameObject* canvas, gameScript& game) {
    Ref<gameScript> g(&game);
    GameObject* top = MakePanel(canvas, "ScoreBox", {0, 300}, {300, 90}, Palette::Panel);
    game.scoreText = MakeText(top, "scoreText", "00000", {0, 0}, {280, 80}, 56, V::ScoreInk, true);

    GameObject* menu = Panel(canvas, "MenuPanel", {900, 560}, "Shape Runner");
    game.menuPanel = menu;
    game.menuBestScore =
        MakeText(menu, "menuBestScore", "BEST SCORE: 0", {0, 130}, {820, 60}, 40, Palette::Ink, true);
    game.menuGamesPlayed =
        MakeText(menu, "menuGamesPlayed", "GAMES PLAYED: 0", {0, 70}, {820, 60}, 40, Palette::Ink, true);
    RunnerButton(menu, "playGame", "Play", {-160, -60}, {280, 130}, Palette::Go, g, &gameScript::playGame);
    RunnerButton(menu, "showRules", "How to play", {160, -60}, {280, 130}, Palette::Accent, g,
                 &gameScript::showRules);
    auto* facebook = menu->AddComponent<Orevault::GUI::ButtonFacebook>();
    // The address is read once, while the menu is built. A setting changed afterwards is not
    // picked up until the mode is built again.
    facebook->pageAddress = Engine::Settings::Get(Orevault::GUI::ButtonFacebook::kPageSetting,
                                                  Orevault::GUI::ButtonFacebook::kPageDefault);
    facebook->facebookprofile = Engine::Settings::Get(Orevault::GUI::ButtonFacebook::kProfileSetting,
                                                      Orevault::GUI::ButtonFacebook::kProfileDefault);
    // The press handler outlives this function, so it captures a Ref to the component by value and
    // not the local pointer.
    Ref<Orevault::GUI::ButtonFacebook> fb(facebook);
    MakeButton(
        menu, "OnFacebookClicked", "Our page", {-160, -210}, {280, 96}, Palette::Accent, "OnFacebookClicked",
        [fb] { fb->OnFacebookClicked(); }, 36);
    auto* rate = menu->AddComponent<Orevault::GUI::ButtonRate>();
    rate->storeAddress = Engine::Settings::Get(Orevault::GUI::ButtonRate::kStoreSetting,
                                               Orevault::GUI::ButtonRate::kStoreDefault);
    rate->googlePlayID =
        Engine::Settings::Get(Orevault::GUI::ButtonRate::kIdSetting, Orevault::GUI::ButtonRate::kIdDefault);
    Ref<Orevault::GUI::ButtonRate> rt(rate);
    MakeButton(
        menu, "OnRatingClicked", "Rate us", {160, -210}, {280, 96}, Palette::Accent, "OnRatingClicked",
        [rt] { rt->OnRatingClicked(); }, 36);

    GameObject* rules = Panel(canvas, "RulePanel", {1000, 560}, "How to play");
    MakeText(
        rules, "RulesText",
        "Tap to change the jelly's shape.\nRound fits the hoop, tall fits the gate,\nflat fits the low slot.",
        {0, 40}, {940, 240}, 38, Palette::Ink, true);
    RunnerButton(rules, "exitRules", "Back", {0, -190}, {280, 120}, Palette::Back, g, &gameScript::exitRules);

    GameObject* exitPanel = Panel(canvas, "ExitPanel", {800, 420}, "Stop playing?");
    RunnerButton(exitPanel, "resumeGame", "Play on", {-170, -60}, {300, 130}, Palette::Go, g,
                 &gameScript::resumeGame);
    RunnerButton(exitPanel, "quitGame", "Quit", {170, -60}, {300, 130}, Palette::Back, g,
                 &gameScript::quitGame);
    game.exitPanel = exitPanel;

    GameObject* over = Panel(canvas, "GameOverPanel", {800, 480}, "GAME OVER");
    MakeText(over, "ScoreLabel", "SCORE", {-160, 90}, {280, 60}, 36, Palette::Ink, true);
    // The game over panel has its own score label, apart from the running score at the top, so
    // both have to be filled in.
    game.scoreText1 = MakeText(over, "scoreText1", "00000", {160, 90}, {280, 60}, 44, Palette::Ink, true);
    MakeText(over, "BestLabel", "BEST", {-160, 20}, {280, 60}, 36, Palette::Ink, true);
    game.hiScoreText1 = MakeText(over, "hiScoreText1", "00000", {160, 20}, {280, 60}, 44, Palette::Ink, true);
    RunnerButton(over, "retryGame", "Again", {0, -130}, {300, 130}, Palette::Go, g, &gameScript::retryGame);
    game.gameOverPanel = over;
    game.rulePanel = rules;

    // Made after the panels so that it lies over them on the canvas and can cover them all.
    GameObject* fade = MakeBackdrop(canvas, "Fader", V::Fader);
    auto* image = fade->GetComponent<Engine::Image>();
    image->raycastTarget = false; // the fade never swallows a press
    game.fader = image;
}

} // namespace

Engine::GameObject* BuildShapeModeRoot(Engine::World& world) {
    // The batch lives until the function returns, so the whole tree is created inside it.
    Engine::World::Batch batch(world);
    GameObject* root = world.CreateGameObject("ShapeRunner");
    auto* quiz = root->AddComponent<ShapeQuizManager>();
    // The targets are copied into the component's own list, so changing that list at run time
    // leaves the designer values alone.
    quiz->TargetQuizScore.assign(V::TargetQuizScore.begin(), V::TargetQuizScore.end());

    GameObject* game = world.CreateGameObject("ShapeGame", &root->transform());
    // Switched off before anything is put under it, and never switched on here: even when the root
    // is shown, the runner waits until this object is activated as well.
    game->SetActive(false);

    GameObject* camera = world.CreateGameObject("Main Camera", &game->transform());
    camera->tag = "MainCamera";
    // With the turn below, the centre of the view meets the middle of the lane about 7 units ahead
    // of the camera, near z = 2 and a little above height 0. Position and angles have to be
    // changed together to keep the ball in view.
    camera->transform().localPosition = {5, 5, -5};
    // Looking down the lane from behind and to the right of the ball.
    camera->transform().localRotation = Engine::Quaternion::Euler(28, -35, 0);
    camera->AddComponent<Engine::Camera>()->backgroundColor = {0.75f, 0.75f, 0.75f, 1};
    camera->AddComponent<cameraScript>();

    GameObject* lightObject = world.CreateGameObject("DayLight", &game->transform());
    lightObject->transform().localRotation = Engine::Quaternion::Euler(50, -30, 0);
    auto* light = lightObject->AddComponent<Engine::Light>();

    GameObject* soundObject = world.CreateGameObject("SoundManagerBall", &game->transform());
    auto* sound = soundObject->AddComponent<SoundManagerBall>();
    // A reference to the shared clips; the first build of the mode makes them at this call.
    const RunnerSounds& clips = Sounds();
    sound->shatterSound = clips.shatter;
    sound->gemCollectSound = clips.gem;
    sound->fallingSound = clips.falling;
    sound->gameMusic = clips.game;
    sound->menuMusic = clips.menu;
    sound->gameOverMusic = clips.over;
    // Three separate sources let an effect, a ball sound and the music play at once without one
    // replacing another's clip.
    sound->audioSource = Source(world, soundObject, "Effects");
    sound->playerAudioSource = Source(world, soundObject, "BallSounds");
    sound->musicSource = Source(world, soundObject, "Music");

    GameObject* canvas = MakeCanvas(world, "ShapeCanvas");
    // Hung under the game object so that the panels show and hide with the runner. The false keeps
    // the canvas's local placement as MakeCanvas set it.
    canvas->transform().SetParent(&game->transform(), false);

    GameObject* controller = world.CreateGameObject("GameController", &game->transform());
    auto* gs = controller->AddComponent<gameScript>();
    // One material goes to the script and to all four tile templates, so recolouring it through
    // the script changes the tiles already on the lane as well as those still to come.
    auto tileMat = Material::Make(Color::White(), Color::Black(), "tileMat");
    gs->tileMat = tileMat;
    // The plain tile is entry 0 and the hurdles are entries 1 to 3: gate, slot, hoop.
    gs->tile = {PlainTile(tileMat), HurdleGate(tileMat), HurdleSlot(tileMat), HurdleHoop(tileMat)};
    gs->plane = StartPlane();
    gs->sphere = BallTemplate();
    gs->dayLight = light;
    gs->showHurdlesAfterNumOfTiles = V::HurdlePeriod;
    // Called once the script exists, because the buttons take a reference to it and the labels are
    // stored in its fields.
    BuildPanels(canvas, *gs);

    // The root goes off last, when the tree is complete, and the caller decides when to show it.
    root->SetActive(false);
    return root;
}

// Finds the child by the name BuildShapeModeRoot gives it, so the two strings have to stay the
// same. A null root and a root without that child take the same way out: one error in the log and
// a null result, which the caller has to check.
Engine::GameObject* ShapeGameOf(Engine::GameObject* root) {
    Engine::Transform* game = root ? root->transform().Find("ShapeGame") : nullptr;
    if (!game) {
        Engine::Debug::LogError(std::string("Shape mode content: '") +
                                (root ? root->name : std::string("(none)")) +
                                "' holds no 'ShapeGame'; the opening dialogue cannot show the runner");
        return nullptr;
    }
    return game->gameObject();
}

} // namespace Content
