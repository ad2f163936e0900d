/*
 * Builds a furnished, walkable house out of the tables in HouseValues and hands back pointers to
 * the parts a level drives. HouseBuilder creates one parent group per kind of part, then each step
 * adds its objects to those groups and records the interesting ones in a shared result. The group
 * an object lands in decides whether the walkable surface treats it as floor, obstacle or nothing,
 * so the surface is baked after the last step. Doors, switches and triggers are wired here by
 * pointers between components; what they do in play belongs to those components. The functions at
 * the end place single keys, usable things and carryable things, which a level adds for itself.
 */
#include "content/StoryHouse.h"

#include <algorithm>
#include <vector>

#include "content/HouseProps.h"
#include "content/SceneBlocks.h"
#include "content/StoryHouseValues.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "story/DoorTrigger.h"
#include "story/DovransHouse.h"
#include "story/EdgeClimb.h"
#include "story/EdgeClimbTriggerActivate.h"
#include "story/GarabageBin.h"
#include "story/Keys.h"
#include "story/Lightswitch.h"
#include "story/Pickupable.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::NavMeshArea;
using Engine::PrimitiveType;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
namespace V = HouseValues;

namespace {

// The house's sounds, made once per process (every rebuilt level shares them).
struct HouseClips {
    Engine::ClipRef creak =
        Engine::Synth::Sweep("doorCreak", 220, 150, 0.45f, 0.35f, Engine::Synth::Waveform::Triangle);
    Engine::ClipRef creak2 =
        Engine::Synth::Sweep("doorCreak2", 180, 240, 0.35f, 0.3f, Engine::Synth::Waveform::Triangle);
    Engine::ClipRef garage = Engine::Synth::Noise("garageDoor", 1.1f, 0.3f, 0.08f, 0.4f, 0.2f);
    Engine::ClipRef lightOn =
        Engine::Synth::Tone("lightOn", 1400, 0.04f, 0.4f, Engine::Synth::Waveform::Square);
    Engine::ClipRef lightOff =
        Engine::Synth::Tone("lightOff", 900, 0.04f, 0.4f, Engine::Synth::Waveform::Square);
};

// The set is made on the first call and never deleted, so no destructor pulls the clips away while
// the program is shutting down.
const HouseClips& Clips() {
    static const HouseClips* clips = new HouseClips;
    return *clips;
}

// Multiplies the three colour channels without clamping and sets alpha to 1 whatever it was in
// `c`. Door badges and keys use it to derive a dim glow from their own colour.
Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

// Spins about y and bobs: keys, collectibles and arrows catch the eye this way.
std::shared_ptr<Engine::AnimatorController> BobController(float bob, float period, bool spin) {
    auto clip = Engine::AnimationClip::Make("Bob", true);
    // Five keys, a quarter period apart. With a period of 1.6 s they fall at 0, 0.4, 0.8, 1.2 and
    // 1.6 s, turning 0, 90, 180, 270 and 360 degrees, while the height goes 0, bob, 0, bob, 0: two
    // bobs to a turn. The last pose matches the first, so a repeat shows no jump.
    for (int i = 0; i <= 4; ++i) {
        const float t = period * static_cast<float>(i) / 4;
        if (spin) clip->Rotation("Spin", t, {0, 90.0f * static_cast<float>(i), 0});
        // The keys address a child called "Spin", so whoever uses this controller must create a
        // child of exactly that name under the animated object.
        clip->Position("Spin", t, {0, (i % 2 == 1) ? bob : 0, 0});
    }
    return OneClipController("Bob", clip);
}

// Holds the state of one build. The constructor makes the root and the groups, and Build() fills
// them, so use a builder for one house only: a second Build() would add everything again under the
// same root.
class HouseBuilder {
public:
    HouseBuilder(Engine::World& world, Transform* parent) : world_(world) {
        GameObject* go = world.CreateGameObject("House", parent);
        root_ = &go->transform();
        result_.root = go;
        // The groups must exist before any step runs, because the steps parent their objects to
        // them. A solid thing put under Decor or Fittings would be ignored by the bake, and
        // walkers would plan their way straight through it.
        floors_ = NavGroup(world, "Floors", root_, NavMeshArea::Walkable);
        walls_ = NavGroup(world, "Walls", root_, NavMeshArea::Obstacle);
        furniture_ = NavGroup(world, "Furniture", root_, NavMeshArea::Obstacle);
        decor_ = NavGroup(world, "Decor", root_, NavMeshArea::Ignore);
        fittings_ = NavGroup(world, "Fittings", root_, NavMeshArea::Ignore); // doors, lamps, switches
    }

    // The order matters at both ends. House() makes the lamp materials that Room() gives to shades
    // and switches, and Bake() can only take in what has been built before it.
    StoryHouse Build() {
        House();
        for (const V::Room& room : V::kRooms)
            room.indoor ? Room(room) : Garden(room);
        CeilingAndRoof();
        Windows();
        for (const V::DoorSpec& d : V::kDoors)
            Door(d);
        WallSwitchAndKitchenDoor();
        Bin();
        Furniture();
        Playhouse();
        Daylight();
        // Shares the map with the rooms' own spots, which are keyed by room name, so no room may
        // be called "PlayerStart".
        result_.spots["PlayerStart"] = V::kPlayerStart;
        Bake();
        return result_;
    }

private:
    std::shared_ptr<Engine::Material> Mat(Color c, Color glow = Color::Black()) {
        return materials_.Get(c, glow);
    }

    void House() {
        GameObject* go = result_.root;
        auto* house = go->AddComponent<Halvorn::DovransHouse>();
        house->doorOpen = {Clips().creak, Clips().creak2};
        house->garageDoorSound = Clips().garage;
        result_.house = house;
        // Made directly and kept in members because all lamps share this pair: the same shape and
        // colour, one with a black glow and one lit. Each switch receives both.
        lampsMat_ = Engine::Material::Make(V::kLampShade, Color::Black(), "lampsMat");
        lampsEmissionMat_ = Engine::Material::Make(V::kLampShade, V::kLampGlow, "lampsEmissionMat");
    }

    // ---- walls

    // The openings in the wall on one plan line, by their place along it.
    static std::vector<V::Opening> OpeningsOn(bool alongX, float line) {
        std::vector<V::Opening> out;
        auto take = [&](const V::Opening& o) {
            // The match is an exact float comparison. An opening's `line` must be the very number
            // used for the room's edge in the table, or the opening is passed over and the wall
            // comes out whole.
            if (o.alongX == alongX && o.line == line) out.push_back(o);
        };
        for (const V::DoorSpec& d : V::kDoors)
            take(d.at);
        // The kitchen door stands apart from kDoors, so its gap has to be added by hand.
        take(V::kKitchenDoor.at);
        for (const V::Opening& w : V::kWindows)
            take(w);
        // WallRun moves along the wall in one direction and needs the gaps in ascending order.
        std::sort(out.begin(), out.end(),
                  [](const V::Opening& a, const V::Opening& b) { return a.centre < b.centre; });
        return out;
    }

    // A slab of wall along one plan line from `from` to `to` (along the wall), its middle `across`
    // the line's axis, `thick` through: whole where nothing opens, a sill and a lintel round each gap.
    void WallRun(const std::string& name, bool alongX, float line, float from, float to, float across,
                 float thick, Color color) {
        auto material = Mat(color);
        int n = 0;
        // Places one box: `a` to `b` along the wall, `y0` to `y1` in height. The two axes swap for
        // a wall along z.
        auto piece = [&](float a, float b, float y0, float y1) {
            // Slivers under a centimetre are dropped. This is what removes the sill of a door
            // whose opening starts at the floor, and the empty stretch between a gap and the
            // wall's end. The counter only advances for boxes that are made, so their numbers stay
            // consecutive.
            if (b - a < 0.01f || y1 - y0 < 0.01f) return;
            const float c = (a + b) / 2, len = b - a, ym = (y0 + y1) / 2, h = y1 - y0;
            Vector3 at = alongX ? Vector3{c, ym, across} : Vector3{across, ym, c};
            Vector3 size = alongX ? Vector3{len, h, thick} : Vector3{thick, h, len};
            SolidBox(world_, name + std::to_string(n++), walls_, at, size, material);
        };
        // `cursor` is the end of the wall finished so far. For a run from 0 to 4 with a 1 m gap
        // centred at 2, the boxes are 0 to 1.5 at full height, a sill and a lintel from 1.5 to
        // 2.5, then 2.5 to 4 at full height.
        float cursor = from;
        for (const V::Opening& o : OpeningsOn(alongX, line)) {
            // The list covers the whole plan line, including gaps in other rooms' walls, so each
            // is cut to this run.
            const float lo = std::max(from, o.centre - o.width / 2),
                        hi = std::min(to, o.centre + o.width / 2);
            // A gap beyond the run turns inside out when cut: for a run from 0 to 4 and a gap from
            // 5.5 to 6.5, `lo` is 5.5 and `hi` is 4, so it is skipped.
            if (hi <= lo) continue;
            piece(cursor, lo, 0, V::kWallHeight);
            piece(lo, hi, 0, o.bottom);
            piece(lo, hi, o.top, V::kWallHeight);
            cursor = hi;
        }
        // Closes the wall after the last gap; with no gaps at all this is the entire wall.
        piece(cursor, to, 0, V::kWallHeight);
    }

    // Each room paints its own side of a wall: inner walls are two slabs back to back, each in its
    // room's colour; outer walls are the room's slab the whole thickness.
    void RoomWalls(const V::Room& r) {
        const float half = V::kWall / 2;
        const float w = V::kHouseWidth, d = V::kHouseDepth;
        // Exact again: a room on the house's outline must use 0, kHouseWidth or kHouseDepth itself
        // as its edge, or its outer wall is built as a thin inner one.
        auto outer = [](float v, float edge) { return v == edge; };
        // Along x: south (z0) and north (z1).
        for (bool north : {false, true}) {
            const float line = north ? r.z1 : r.z0;
            const bool ext = outer(line, north ? d : 0);
            // An outer wall that reaches a corner of the house runs on by half a thickness,
            // filling the corner that would otherwise be left notched.
            const float from = r.x0 - (ext && r.x0 == 0 ? half : 0);
            const float to = r.x1 + (ext && r.x1 == w ? half : 0);
            const float thick = ext ? V::kWall : half;
            // With a wall 0.2 thick, an inner slab is 0.1 thick and centred 0.05 inside the room's
            // edge. The neighbour does the same from its side, so the two meet on the line without
            // overlapping. An outer slab is centred on the line itself.
            const float across = ext ? line : (north ? line - half / 2 : line + half / 2);
            WallRun(std::string(r.name) + (north ? "WallN" : "WallS"), true, line, from, to, across, thick,
                    r.wall);
        }
        // Along z: west (x0) and east (x1), between the along-x slabs.
        for (bool east : {false, true}) {
            const float line = east ? r.x1 : r.x0;
            const bool ext = outer(line, east ? w : 0);
            // The along-x slabs already occupy the first half thickness inside the room at each
            // end, so an inner slab starts and stops that much short of them. Outer slabs run the
            // full length and past the house's corners.
            const float from = ext ? r.z0 - (r.z0 == 0 ? half : 0) : r.z0 + half;
            const float to = ext ? r.z1 + (r.z1 == d ? half : 0) : r.z1 - half;
            const float thick = ext ? V::kWall : half;
            const float across = ext ? line : (east ? line - half / 2 : line + half / 2);
            WallRun(std::string(r.name) + (east ? "WallE" : "WallW"), false, line, from, to, across, thick,
                    r.wall);
        }
    }

    // ---- rooms

    void Room(const V::Room& r) {
        const float cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2;
        const float sx = r.x1 - r.x0, sz = r.z1 - r.z0;
        // Lowered by half its thickness so that the floor's top is at y = 0, the height from which
        // walls, doors and furniture are measured.
        SolidBox(world_, std::string(r.name) + "Floor", floors_, {cx, -V::kFloor / 2, cz},
                 {sx, V::kFloor, sz}, Mat(r.floor));
        RoomWalls(r);
        result_.spots[r.name] = r.spot;

        // The room's probe: its ambient light, darker with the lamp off.
        GameObject* probeObject = world_.CreateGameObject(std::string(r.name) + "Probe", fittings_);
        probeObject->transform().localPosition = {cx, V::kWallHeight / 2, cz};
        auto* probe = probeObject->AddComponent<Engine::ReflectionProbe>();
        // The box fills the room from floor to ceiling and from edge to edge, so neighbouring
        // rooms' probes touch but do not overlap.
        probe->size = {sx, V::kWallHeight, sz};
        probe->baseAmbient = V::kRoomBaseAmbient;

        // One lamp under the ceiling: the light on the lamp's object, the shade its first renderer. It
        // starts off, as the switch does.
        GameObject* lamp = world_.CreateGameObject(std::string(r.name) + "Lamp", fittings_);
        lamp->transform().localPosition = {cx, V::kWallHeight - V::kLampDrop, cz};
        auto* light = lamp->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Point;
        light->color = V::kLampLight;
        light->intensity = V::kLampIntensity;
        light->range = V::kLampRange;
        light->SetEnabled(false);
        Engine::MeshRenderer* shade = Shape(world_, PrimitiveType::Sphere, "Shade", &lamp->transform(), {},
                                            {0.45f, 0.3f, 0.45f}, lampsMat_);
        // Both slots start with the material that has no glow, to agree with the disabled light.
        // Change one starting state and the other has to follow.
        shade->sharedMaterials = {lampsMat_, lampsMat_};

        // The switch: a plate on the wall, solid so the look ray finds it.
        const Vector3 plate = r.plateOnXWall ? Vector3{0.04f, 0.2f, 0.14f} : Vector3{0.14f, 0.2f, 0.04f};
        GameObject* sw = SolidBox(world_, std::string(r.name) + "LightSwitch", fittings_, r.lightPlate, plate,
                                  Mat(V::kPlate, V::kPlateGlow));
        // The switch is built last in the room because it takes pointers to the probe and the lamp
        // made above.
        auto* ls = sw->AddComponent<Halvorn::Lightswitch>();
        ls->lightOn = Clips().lightOn;
        ls->lightOff = Clips().lightOff;
        ls->probe = probe;
        ls->lamp = lamp;
        ls->lampsMat = lampsMat_;
        ls->lampsEmissionMat = lampsEmissionMat_;

        // Compared by its text, capital letter included; if the room is renamed in the table, the
        // corridor quietly loses its filter.
        if (std::string_view(r.name) == "Corridor") {
            // Sounds in the corridor come through the walls, muffled.
            auto* filter = probeObject->AddComponent<Engine::AudioLowPassFilter>();
            filter->zoneSize = {sx, V::kWallHeight, sz};
        }
    }

    void Garden(const V::Room& g) {
        // Grass round the house (not under it), in four strips.
        const float w = V::kHouseWidth, d = V::kHouseDepth, t = V::kFloor;
        auto grass = Mat(g.floor);
        auto strip = [&](const char* name, float x0, float z0, float x1, float z1) {
            SolidBox(world_, name, floors_, {(x0 + x1) / 2, -t / 2, (z0 + z1) / 2}, {x1 - x0, t, z1 - z0},
                     grass);
        };
        // South and north take the garden's full width, corners included; west and east only fill
        // the depth beside the house, so no two strips overlap. This relies on the garden's edges
        // lying outside the house on all four sides.
        strip("GardenSouth", g.x0, g.z0, g.x1, 0);
        strip("GardenNorth", g.x0, d, g.x1, g.z1);
        strip("GardenWest", g.x0, 0, 0, d);
        strip("GardenEast", w, 0, g.x1, d);
        result_.spots[g.name] = g.spot;

        // A white fence all round.
        auto fence = Mat(V::kFence);
        const float h = V::kFenceHeight, ft = 0.08f;
        const float mx = (g.x0 + g.x1) / 2, mz = (g.z0 + g.z1) / 2;
        const float lx = g.x1 - g.x0, lz = g.z1 - g.z0;
        // The fence goes with the walls, so it is an obstacle to the bake and bounds the walkable
        // garden.
        SolidBox(world_, "FenceS", walls_, {mx, h / 2, g.z0}, {lx, h, ft}, fence);
        SolidBox(world_, "FenceN", walls_, {mx, h / 2, g.z1}, {lx, h, ft}, fence);
        SolidBox(world_, "FenceW", walls_, {g.x0, h / 2, mz}, {ft, h, lz}, fence);
        SolidBox(world_, "FenceE", walls_, {g.x1, h / 2, mz}, {ft, h, lz}, fence);

        int n = 0;
        for (const V::Tree& tree : V::kTrees) {
            const std::string id = std::to_string(++n);
            // Trunks count as furniture and therefore as obstacles, while the crowns below go to
            // Decor so that the leaves overhead do not block the ground under them.
            GameObject* trunk = Shape(world_, PrimitiveType::Cylinder, "Trunk" + id, furniture_,
                                      tree.at + Vector3{0, 1.0f, 0}, {0.35f, 1.0f, 0.35f}, Mat(V::kTrunk))
                                    ->gameObject();
            trunk->AddComponent<Engine::CapsuleCollider>()->radius = 0.5f;
            // A wider crown sits higher: one 1.5 m across has its centre 2.5 m up, one 3 m across
            // has it at 3 m.
            Shape(world_, PrimitiveType::Sphere, "Crown" + id, decor_,
                  tree.at + Vector3{0, 2.0f + tree.crown / 3, 0},
                  {tree.crown, tree.crown * 0.85f, tree.crown}, Mat(V::kLeaves));
        }

        GameObject* probeObject = world_.CreateGameObject("GardenProbe", fittings_);
        // Reaches from the ground to 10 m over the whole plot, house included, so this volume
        // overlaps the probes of the indoor rooms.
        probeObject->transform().localPosition = {mx, 5, mz};
        auto* probe = probeObject->AddComponent<Engine::ReflectionProbe>();
        probe->size = {lx, 10, lz};
        probe->baseAmbient = V::kGardenAmbient;
    }

    void CeilingAndRoof() {
        const float w = V::kHouseWidth, d = V::kHouseDepth;
        // One slab covers all rooms. It and the roof are in Decor, so the bake takes neither as a
        // floor to walk on nor as an obstacle.
        Shape(world_, PrimitiveType::Cube, "Ceiling", decor_,
              {w / 2, V::kWallHeight + V::kCeiling / 2, d / 2}, {w, V::kCeiling, d},
              Mat(V::kCeilingColor, V::kCeilingGlow));
        const float o = V::kRoofOverhang;
        // The overhang is added on both sides: 0.5 m of it makes the roof 1 m wider and 1 m deeper
        // than the house, still centred over it.
        Shape(world_, PrimitiveType::Cube, "Roof", decor_,
              {w / 2, V::kWallHeight + V::kCeiling + V::kRoof / 2, d / 2}, {w + 2 * o, V::kRoof, d + 2 * o},
              Mat(V::kRoofColor));
    }

    void Windows() {
        auto glass = Mat(V::kGlass);
        int n = 0;
        for (const V::Opening& o : V::kWindows) {
            const float h = o.top - o.bottom, ym = (o.bottom + o.top) / 2;
            const Vector3 at = o.alongX ? Vector3{o.centre, ym, o.line} : Vector3{o.line, ym, o.centre};
            // Panes are placed among the walls, so a window low enough to step through still
            // counts as closed to walkers.
            Engine::MeshRenderer* pane = Shape(world_, PrimitiveType::Quad, "Window" + std::to_string(++n),
                                               walls_, at, {o.width, h, 1}, glass);
            // The pane is built facing along z, its width along its own x. For a wall running
            // along z a quarter turn brings the width onto the wall, and the collider turns with
            // it.
            if (!o.alongX) pane->transform().localRotation = Quaternion::Euler(0, 90, 0);
            // A quad has no depth, so the collider supplies some: 1 by 1 in the pane's own units
            // is its full face, and 0.05 is the thickness.
            pane->gameObject()->AddComponent<Engine::BoxCollider>()->size = {1, 1, 0.05f};
        }
    }

    // ---- doors

    // The hinge and turn of a door in its opening: the leaf reaches along +x of the door's own frame and
    // swings towards its -z, so the turn picks the side it opens to.
    static void Hang(const V::DoorSpec& d, Vector3& hinge, Quaternion& turn) {
        const V::Opening& o = d.at;
        const float lo = o.centre - o.width / 2, hi = o.centre + o.width / 2;
        // Take a gap from 3.5 to 4.5 on an x line. Opening towards -z, the hinge is at 3.5 with no
        // turn, and the leaf reaches to 4.5. Opening towards +z, the hinge moves to 4.5 and the
        // half turn points the leaf back to 3.5. Hinge end and turn must change together, or the
        // leaf would cover the wall beside the gap.
        if (o.alongX) {
            hinge = d.swingPositive ? Vector3{hi, 0, o.line} : Vector3{lo, 0, o.line};
            turn = Quaternion::Euler(0, d.swingPositive ? 180.0f : 0.0f, 0);
        } else {
            // The same pairing for a wall along z: a turn of -90 sends the leaf from `lo` towards
            // +z and opens it to +x; a turn of 90 sends it from `hi` towards -z and opens it to
            // -x.
            hinge = d.swingPositive ? Vector3{o.line, 0, lo} : Vector3{o.line, 0, hi};
            turn = Quaternion::Euler(0, d.swingPositive ? -90.0f : 90.0f, 0);
        }
    }

    GameObject* HangDoor(const V::DoorSpec& d, Color color) {
        Vector3 hinge;
        Quaternion turn;
        Hang(d, hinge, turn);
        DoorLook look;
        // The leaf is 4 cm narrower and 2 cm lower than its gap, leaving clearance. The height is
        // taken from `top` alone, so a door's opening is expected to start at the floor.
        look.width = d.at.width - 0.04f;
        look.height = d.at.top - 0.02f;
        look.thickness = V::kDoorLeaf;
        look.color = color;
        GameObject* door = BuildDoor(world_, d.name, fittings_, hinge, look);
        // The turn goes on the door's root, leaving its "Hinge" child at zero. Opening clips can
        // then key the hinge from 0 in the same way for every door, whichever way it faces.
        door->transform().localRotation = turn;
        return door;
    }

    void Door(const V::DoorSpec& d) {
        // The table's name does two jobs: it selects the door type, and with it the badge's
        // colour, and it is the key under which a level finds the door.
        const Halvorn::DovransEngine::Doors type = Halvorn::DovransEngine::FindDoorType(d.name);
        GameObject* door = HangDoor(d, d.glass ? V::kGlassDoor : V::kDoorWood);
        result_.doors[d.name] = door;
        // The door type's badge on both faces, the colour its key shows.
        if (Transform* hinge = door->transform().Find("Hinge")) {
            // Hung from the hinge so it swings with the leaf. A single flattened sphere serves
            // both faces: it is 4 cm deeper than the leaf, so 2 cm shows on each side of the
            // centre.
            const float w = d.at.width - 0.04f;
            Shape(world_, PrimitiveType::Sphere, "Badge", hinge, {w / 2, 1.55f, 0},
                  {0.24f, 0.24f, V::kDoorLeaf + 0.04f},
                  Mat(V::DoorColour(type), Scaled(V::DoorColour(type), 0.35f)));
        }

        // Its zone: the player is met a step and a half before the leaf on either side.
        const V::Opening& o = d.at;
        // The zone is a sibling of the door and takes no part in its swing. It extends 1.6 m to
        // either side of the wall, 30 cm past each edge of the gap, and from the floor to 2.2 m.
        GameObject* zone = world_.CreateGameObject(std::string(d.name) + "Zone", fittings_);
        zone->transform().localPosition =
            o.alongX ? Vector3{o.centre, 1.1f, o.line} : Vector3{o.line, 1.1f, o.centre};
        auto* box = zone->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = o.alongX ? Vector3{o.width + 0.6f, 2.2f, 3.2f} : Vector3{3.2f, 2.2f, o.width + 0.6f};
        // The trigger works the animator on the door's root, so the door must be hung before its
        // zone is made.
        zone->AddComponent<Halvorn::DoorTrigger>()->animator = door->GetComponent<Engine::Animator>();
    }

    void WallSwitchAndKitchenDoor() {
        // The kitchen door into the garage: swings open once when the switch's ending enables it.
        GameObject* kitchen = HangDoor(V::kKitchenDoor, V::kDoorWood);
        auto swing = Engine::AnimationClip::Make("KitchenDoorOpening");
        // The first 60 degrees take 0.5 s and the remaining 40 take 0.7 s, so the door starts
        // briskly and slows towards the end.
        swing->Rotation("Hinge", 0, {0, 0, 0})
            .Rotation("Hinge", 0.5f, {0, 60, 0})
            .Rotation("Hinge", 1.2f, {0, 100, 0});
        auto* kitchenAnimator = kitchen->GetComponent<Engine::Animator>();
        kitchenAnimator->controller = OneClipController("Open", swing);
        // Disabled so the door stays shut when the level starts; enabling the animator is the
        // signal to open. The wall switch below works the same way.
        kitchenAnimator->SetEnabled(false);
        result_.kitchenDoor = kitchenAnimator;

        // The wall switch: a big plate with a lever that flips down when pressed.
        GameObject* sw = world_.CreateGameObject("WallSwitch", fittings_);
        sw->transform().localPosition = V::kWallSwitch;
        Shape(world_, PrimitiveType::Cube, "SwitchPlate", &sw->transform(), {}, {0.06f, 0.5f, 0.36f},
              Mat(Color::Rgb255(255, 243, 224), Color::Rgb255(60, 40, 10)));
        // An empty pivot with the knob 0.1 above it. Turning the pivot half round about z carries
        // the knob from 0.1 above to 0.1 below; turning the knob about its own middle would leave
        // it where it was.
        GameObject* lever = world_.CreateGameObject("Lever", &sw->transform());
        lever->transform().localPosition = {-0.06f, 0, 0};
        Shape(world_, PrimitiveType::Cube, "LeverKnob", &lever->transform(), {0, 0.1f, 0},
              {0.08f, 0.22f, 0.12f}, Mat(Color::Rgb255(244, 81, 30), Color::Rgb255(120, 36, 10)));
        auto press = Engine::AnimationClip::Make("SwitchPress");
        press->Rotation("Lever", 0, {0, 0, 0}).Rotation("Lever", 0.25f, {0, 0, 180});
        auto* switchAnimator = sw->AddComponent<Engine::Animator>();
        switchAnimator->controller = OneClipController("Press", press);
        switchAnimator->SetEnabled(false);
        result_.wallSwitch = switchAnimator;

        // Nothing here ties this zone to the switch's animator; both are returned, and the level
        // brings them together.
        GameObject* zone = world_.CreateGameObject("SwitchButtonZone", fittings_);
        zone->tag = "button";
        zone->transform().localPosition = V::kButtonZone;
        auto* box = zone->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = V::kButtonZoneSize;
        result_.buttonZone = zone;
    }

    void Bin() {
        GameObject* bin = world_.CreateGameObject("Bin", fittings_);
        bin->transform().localPosition = V::kBin;
        Shape(world_, PrimitiveType::Cylinder, "BinBody", &bin->transform(), {0, 0.35f, 0},
              {0.55f, 0.35f, 0.55f}, Mat(Color::Rgb255(67, 160, 71)));
        Shape(world_, PrimitiveType::Cylinder, "BinRim", &bin->transform(), {0, 0.71f, 0},
              {0.6f, 0.02f, 0.6f}, Mat(Color::Rgb255(46, 125, 50)));
        auto* box = bin->AddComponent<Engine::BoxCollider>();
        // A trigger, so a thrown thing passes into the bin instead of bouncing off. The box runs
        // from the ground to 1.1 m, well above the rim at 0.71, and so catches a throw before it
        // has dropped inside.
        box->isTrigger = true;
        box->center = {0, 0.55f, 0};
        box->size = {0.7f, 1.1f, 0.7f};
        result_.bin = bin;

        // The arrow over it, pointing down and bobbing.
        GameObject* arrow = world_.CreateGameObject("binArrow", fittings_);
        arrow->transform().localPosition = V::kBin + Vector3{0, 1.5f, 0};
        // The bob's keys are absolute local positions starting at 0. Played on this child they
        // leave the arrow's own place over the bin alone.
        GameObject* spin = world_.CreateGameObject("Spin", &arrow->transform());
        auto glow = Mat(V::kArrowColor, V::kArrowGlow);
        Shape(world_, PrimitiveType::Cube, "Shaft", &spin->transform(), {0, 0.3f, 0}, {0.1f, 0.4f, 0.1f},
              glow);
        Engine::MeshRenderer* tip = Shape(world_, PrimitiveType::Cube, "Tip", &spin->transform(),
                                          {0, 0.02f, 0}, {0.24f, 0.24f, 0.1f}, glow);
        // Turned by 45 degrees, the square shows a corner at the bottom: about 0.17 below its
        // middle, which makes the arrow's point.
        tip->transform().localRotation = Quaternion::Euler(0, 0, 45);
        arrow->AddComponent<Engine::Animator>()->controller = BobController(0.15f, 1.6f, true);
        result_.binArrow = arrow;
        bin->AddComponent<GarabageBin>()->Arrow = arrow;
    }

    void Furniture() {
        for (const V::Piece& p : V::kFurniture) {
            // `solid` decides both the group and, below, the collider. Keep the two together: a
            // piece with only the collider would stop walkers on a path the bake had called free.
            Transform* group = p.solid ? furniture_ : decor_;
            Engine::MeshRenderer* r = Shape(world_, p.shape, p.name, group, p.at, p.size, Mat(p.color));
            if (!(p.euler == Vector3{}))
                r->transform().localRotation = Quaternion::Euler(p.euler.x, p.euler.y, p.euler.z);
            // The collider is a box whatever the piece's shape, so a round piece also blocks at
            // its corners.
            if (p.solid) r->gameObject()->AddComponent<Engine::BoxCollider>();
        }
    }

    // The playhouse: its body and deck are solid (an obstacle to the walkable surface, so the chaser
    // walks round it), the rails keep a child on the deck but at the ladder, the ladder is drawn only.
    void Playhouse() {
        const Vector3 at = V::kPlayhouse, size = V::kPlayhouseSize;
        const float top = size.y, face = at.z - size.z / 2; // the ladder's face, towards the house
        // kPlayhouse is the middle of the footprint on the ground, hence the lift by half the
        // height.
        SolidBox(world_, "Playhouse", furniture_, at + Vector3{0, top / 2, 0}, size, Mat(V::kPlayhouseWall));
        // The board's top a hair over the body's, so the two never fight for the same pixels.
        Shape(world_, PrimitiveType::Cube, "PlayhouseDeck", decor_,
              at + Vector3{0, top - V::kDeckRim / 2 + 0.005f, 0},
              {size.x + 2 * V::kDeckRim, V::kDeckRim, size.z + 2 * V::kDeckRim}, Mat(V::kWood));
        Shape(world_, PrimitiveType::Cube, "PlayhouseDoor", decor_,
              at + Vector3{size.x / 2 + 0.01f, 0.4f, 0.1f}, {0.02f, 0.75f, 0.55f}, Mat(V::kDoorWood));
        Engine::MeshRenderer* window = Shape(world_, PrimitiveType::Cylinder, "PlayhouseWindow", decor_,
                                             at + Vector3{-size.x / 2 - 0.01f, 0.6f, 0},
                                             {0.45f, 0.01f, 0.45f}, Mat(V::kPlayhouseWindow));
        // Lays the thin cylinder on its side, so its round face looks out of the side wall instead
        // of up.
        window->transform().localRotation = Quaternion::Euler(0, 0, 90);

        // Rails round the back and the sides of the deck.
        auto rail = Mat(V::kPlayhouseRail);
        const float rh = V::kRailHeight, r = V::kRail, ry = top + rh / 2;
        // Moved in by half a rail's thickness so its outer face is flush with the body. The side
        // towards the ladder gets no rail.
        SolidBox(world_, "RailN", furniture_, {at.x, ry, at.z + size.z / 2 - r / 2}, {size.x, rh, r}, rail);
        for (float side : {-1.0f, 1.0f})
            SolidBox(world_, side < 0 ? "RailW" : "RailE", furniture_,
                     {at.x + side * (size.x / 2 - r / 2), ry, at.z}, {r, rh, size.z}, rail);

        // The ladder up the face: two stiles standing past the deck as handles, three rungs.
        auto ladder = Mat(V::kLadder, V::kLadderGlow);
        // The stiles are 7 cm deep and centred 4 cm before the face, so their backs clear the wall
        // by 5 mm.
        const float lz = face - 0.04f, stileHeight = top + 0.4f;
        for (float side : {-1.0f, 1.0f})
            Shape(world_, PrimitiveType::Cube, side < 0 ? "LadderW" : "LadderE", decor_,
                  {at.x + side * 0.4f, stileHeight / 2, lz}, {0.07f, stileHeight, 0.07f}, ladder);
        // Rungs at a quarter, a half and three quarters of the deck's height: 0.4, 0.8 and 1.2 m
        // for a deck at 1.6 m.
        for (int i = 1; i <= 3; ++i)
            Shape(world_, PrimitiveType::Cube, "Rung" + std::to_string(i), decor_,
                  {at.x, top * static_cast<float>(i) / 4, lz}, {0.8f, 0.05f, 0.05f}, ladder);

        // The climb trigger against the face, below the deck; off until the ledge volume switches it on.
        GameObject* stand = world_.CreateGameObject("ClimbTop", fittings_);
        // The landing point: 2 cm above the body's top, and in from the edge by kClimbStand so
        // that a climber arrives over the deck and not over the ladder.
        stand->transform().localPosition = {at.x, top + 0.02f, face + V::kClimbStand};
        GameObject* climb = world_.CreateGameObject("ClimbTrigger", fittings_);
        // Half the volume's height up and half its depth out, so it rests on the ground with its
        // back against the face. The ledge volume below is placed by the same rule.
        climb->transform().localPosition = {at.x, V::kClimbVolume.y / 2, face - V::kClimbVolume.z / 2};
        auto* climbBox = climb->AddComponent<Engine::BoxCollider>();
        climbBox->isTrigger = true;
        climbBox->size = V::kClimbVolume;
        // Only the collider is switched off; the object and its climb component stay active, and
        // the ledge component gets this collider to turn on.
        climbBox->SetEnabled(false);
        auto* lift = climb->AddComponent<EdgeClimb>();
        lift->climbTop = stand;
        lift->climbSeconds = V::kClimbSeconds;

        // The ledge volume at the foot, reaching out past the climb trigger.
        GameObject* ledge = world_.CreateGameObject("Ledge", fittings_);
        ledge->transform().localPosition = {at.x, V::kLedgeVolume.y / 2, face - V::kLedgeVolume.z / 2};
        auto* ledgeBox = ledge->AddComponent<Engine::BoxCollider>();
        ledgeBox->isTrigger = true;
        ledgeBox->size = V::kLedgeVolume;
        ledge->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climbBox;
        result_.ledge = ledge;
        result_.climb = climb;
        result_.climbTop = stand;
    }

    void Daylight() {
        // Placed directly under the root, outside the groups, as it has no shape to bake. Only its
        // angles are set, and the light keeps its default type.
        GameObject* sun = world_.CreateGameObject("Sun", root_);
        sun->transform().localRotation = Quaternion::Euler(V::kSunAngles.x, V::kSunAngles.y, V::kSunAngles.z);
        auto* light = sun->AddComponent<Engine::Light>();
        light->color = V::kSunColor;
        light->intensity = V::kSunIntensity;
    }

    void Bake() {
        // The surface sits on the root above all the groups. Its settings are filled in before
        // BuildNavMesh(), since that call is what uses them; changing one afterwards needs another
        // bake.
        auto* surface = result_.root->AddComponent<Engine::NavMeshSurface>();
        surface->settings.agentRadius = V::kAgentRadius;
        surface->settings.agentHeight = V::kAgentHeight;
        surface->settings.agentClimb = V::kAgentClimb;
        surface->settings.cellSize = V::kCellSize;
        surface->childrenOnly = true;
        result_.surface = surface;
        surface->BuildNavMesh();
    }

    Engine::World& world_;
    Transform* root_ = nullptr;
    Transform* floors_ = nullptr;
    Transform* walls_ = nullptr;
    Transform* furniture_ = nullptr;
    Transform* decor_ = nullptr;
    Transform* fittings_ = nullptr;
    MaterialSet materials_;
    std::shared_ptr<Engine::Material> lampsMat_, lampsEmissionMat_;
    // Filled step by step and copied out by Build(). Its object pointers refer to things living in
    // the world and are good only as long as those objects are.
    StoryHouse result_;
};

// A bobbing, spinning group under `parent` at `at`: what a level places to be found.
GameObject* Floating(Engine::World& world, const std::string& name, Transform* parent, Vector3 at,
                     float bob) {
    GameObject* go = world.CreateGameObject(name, parent);
    // `at` is relative to `parent`. The object itself stays at this point, and only its "Spin"
    // child moves, so visible parts belong under "Spin" and anything that should hold still goes
    // on the object.
    go->transform().localPosition = at;
    world.CreateGameObject("Spin", &go->transform());
    go->AddComponent<Engine::Animator>()->controller = BobController(bob, 2.0f, true);
    return go;
}

} // namespace

StoryHouse BuildStoryHouse(Engine::World& world, Transform* parent) {
    // A named local, so the batch spans the whole build and ends on return; an unnamed temporary
    // would end before the house was begun.
    Engine::World::Batch build(world);
    return HouseBuilder(world, parent).Build();
}

GameObject* BuildKey(Engine::World& world, Transform* parent, Halvorn::DovransEngine::Doors door,
                     Vector3 at) {
    Engine::World::Batch build(world);
    const Color colour = V::DoorColour(door);
    // The key hovers from kKeyHover above `at` to 0.12 m higher, so `at` should be the floor or
    // table top beneath it.
    GameObject* key = Floating(world, "Key" + Halvorn::DovransEngine::DoorTypeName(door), parent,
                               at + Vector3{0, V::kKeyHover, 0}, 0.12f);
    // On the key's root, so the reach for picking it up does not bob with the drawing.
    auto* trigger = key->AddComponent<Engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = V::kKeyTriggerRadius;
    // The type stored here also chose the name and colour above, and DoorColour() paints the
    // door's badge from the same type, so key and door match.
    key->AddComponent<Halvorn::Keys>()->doorKeyType = door;
    // A big key in its door's colour, glowing so it shows in a dark room: a ring, a shaft, two teeth.
    auto material = Engine::Material::Make(colour, Scaled(colour, 0.45f), "Key");
    Transform* spin = key->transform().Find("Spin");
    Engine::MeshRenderer* ring =
        Shape(world, PrimitiveType::Cylinder, "Ring", spin, {0, 0.18f, 0}, {0.26f, 0.03f, 0.26f}, material);
    // Stands the flat cylinder on edge, so its round face is seen from the front like the bow of a
    // key.
    ring->transform().localRotation = Quaternion::Euler(90, 0, 0);
    Shape(world, PrimitiveType::Cube, "Shaft", spin, {0, -0.08f, 0}, {0.06f, 0.36f, 0.05f}, material);
    // The teeth stick out on one side and begin inside the shaft, whose edge is at 0.03: this one
    // spans 0.01 to 0.11, so no gap shows.
    Shape(world, PrimitiveType::Cube, "Tooth1", spin, {0.06f, -0.2f, 0}, {0.1f, 0.05f, 0.05f}, material);
    Shape(world, PrimitiveType::Cube, "Tooth2", spin, {0.06f, -0.12f, 0}, {0.08f, 0.04f, 0.05f}, material);
    return key;
}

GameObject* BuildUsable(Engine::World& world, Transform* parent, const std::string& name, Vector3 at) {
    Engine::World::Batch build(world);
    // Still, so the crosshair stays on it; a soft glow marks it as the thing to take.
    Engine::MeshRenderer* r =
        Shape(world, PrimitiveType::Sphere, name, parent, at, Vector3::One() * V::kUsableSize,
              Engine::Material::Make(V::kUsableColor, V::kUsableGlow, name));
    GameObject* go = r->gameObject();
    // The tag marks the object as one to use, while carryable things have a tag of their own; the
    // collider on the same object gives a look ray something to hit.
    go->tag = "Usable";
    go->AddComponent<Engine::SphereCollider>();
    return go;
}

GameObject* BuildCarryable(Engine::World& world, Transform* parent, const std::string& name, Vector3 at) {
    Engine::World::Batch build(world);
    Engine::MeshRenderer* r =
        Shape(world, PrimitiveType::Cube, name, parent, at, Vector3::One() * V::kCarryableSize,
              Engine::Material::Make(V::kCarryableColor, Color::Black(), name));
    GameObject* go = r->gameObject();
    go->tag = "Interactable";
    go->AddComponent<Engine::BoxCollider>();
    // The body makes this a thing that falls and can be thrown, unlike a usable, which stays where
    // it is put. Place it at or just above a surface, with `at` as the cube's middle.
    go->AddComponent<Engine::Rigidbody>()->mass = V::kCarryableMass;
    go->AddComponent<Halvorn::Pickupable>();
    return go;
}

} // namespace Content
