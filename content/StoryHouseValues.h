#pragma once
// The story house's designer values: the plan (rooms, doors, windows), the sizes and the colours. The
// house stands on the ground (y = 0) with its front wall on z = 0, looking south into the front garden;
// x grows to the east. Metres and degrees throughout.
//
//  z=15 +----------+---------+-------+---------+
//       | KidsRoom | Bedroom2| Bath  | Bedroom3|
//  z=9  +---d1-----+---d2----+---d5--+---d3----+
//       |               Corridor               |
//  z=7  +----g1------------+--g2--+------------+
//       |  LivingRoom      |Kitchen k| Garage  |
//  z=0  +-----main---------+--back---+--garage-+
//        x=0            x=9       x=15       x=20     Garden all round, fenced.
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/MeshFilter.h"
#include "story/DovransEngine.h"

namespace Content::HouseValues {

using Engine::Color;
using Engine::Vector3;
using Doors = Halvorn::DovransEngine::Doors;

inline constexpr float kWallHeight = 2.6f;
inline constexpr float kWall = 0.2f;         // a wall's full thickness, centred on its plan line
inline constexpr float kFloor = 0.1f;        // floor slab under y = 0
inline constexpr float kCeiling = 0.1f;      // ceiling slab over kWallHeight
inline constexpr float kRoofOverhang = 0.4f; // roof past the outer walls
inline constexpr float kRoof = 0.25f;
inline constexpr float kHouseWidth = 20; // x
inline constexpr float kHouseDepth = 15; // z

// The garden around the house, to its fence.
inline constexpr float kGardenWest = -6, kGardenEast = 26, kGardenSouth = -10, kGardenNorth = 20;
inline constexpr float kFenceHeight = 0.9f;

inline constexpr float kDoorHeight = 2.1f;
inline constexpr float kDoorLeaf = 0.05f; // thickness
inline constexpr float kWindowSill = 0.9f, kWindowTop = 2.0f;

// One room: its floor rectangle, colours, the spot a level may use, its lamp's switch on a wall.
struct Room {
    const char* name;
    float x0, z0, x1, z1;
    Color floor;
    Color wall;
    Vector3 spot;       // a clear floor point
    Vector3 lightPlate; // the light switch's centre, on the face of a wall
    bool plateOnXWall;  // the plate's wall runs along z (the plan line is x = const)
    bool indoor = true; // the garden has no walls, lamp or switch
};

// Warm colours, each room its own so the player can tell where they are.
inline constexpr Room kRooms[] = {
    {"LivingRoom",
     0,
     0,
     9,
     7,
     Color::Rgb255(196, 146, 98),
     Color::Rgb255(244, 204, 140),
     {3.5f, 0, 3.0f},
     {5.45f, 1.2f, 0.12f},
     false},
    {"Kitchen",
     9,
     0,
     15,
     7,
     Color::Rgb255(226, 214, 190),
     Color::Rgb255(170, 214, 160),
     {13.0f, 0, 5.2f},
     {13.1f, 1.2f, 0.12f},
     false},
    {"Garage",
     15,
     0,
     20,
     7,
     Color::Rgb255(150, 150, 156),
     Color::Rgb255(200, 196, 186),
     {15.9f, 0, 1.2f},
     {19.4f, 1.2f, 0.12f},
     false},
    {"Corridor",
     0,
     7,
     20,
     9,
     Color::Rgb255(176, 124, 84),
     Color::Rgb255(250, 226, 180),
     {9.0f, 0, 8.0f},
     {0.9f, 1.2f, 7.12f},
     false},
    {"KidsRoom",
     0,
     9,
     6,
     15,
     Color::Rgb255(140, 200, 230),
     Color::Rgb255(255, 190, 200),
     {3.0f, 0, 11.6f},
     {1.9f, 1.2f, 9.12f},
     false},
    {"Bedroom2",
     6,
     9,
     11,
     15,
     Color::Rgb255(186, 140, 100),
     Color::Rgb255(200, 184, 230),
     {7.3f, 0, 11.2f},
     {7.5f, 1.2f, 9.12f},
     false},
    {"Bathroom",
     11,
     9,
     14,
     15,
     Color::Rgb255(236, 236, 240),
     Color::Rgb255(150, 210, 224),
     {12.5f, 0, 11.4f},
     {12.3f, 1.2f, 9.12f},
     false},
    {"Bedroom3",
     14,
     9,
     20,
     15,
     Color::Rgb255(190, 150, 110),
     Color::Rgb255(255, 214, 150),
     {16.3f, 0, 11.5f},
     {16.1f, 1.2f, 9.12f},
     false},
    {"Garden",
     kGardenWest,
     kGardenSouth,
     kGardenEast,
     kGardenNorth,
     Color::Rgb255(120, 186, 90),
     Color::Rgb255(120, 186, 90),
     {4.5f, 0, -3.5f},
     {},
     false,
     false},
};

// The player's first stand: in the living room, inside the front door, facing into the house.
inline constexpr Vector3 kPlayerStart{4.5f, 0, 2.0f};

enum class OpeningKind { Door, Window };

// A gap in a wall. `alongX`: the wall runs along x on the plan line z = `line`; otherwise it runs along
// z on x = `line`. `centre` is along the wall.
struct Opening {
    bool alongX;
    float line;
    float centre;
    float width;
    OpeningKind kind = OpeningKind::Door;
    float bottom = 0;
    float top = kDoorHeight;
};

// A door in an opening. `swingPositive`: it opens towards +z (along-x walls) or +x (along-z walls).
struct DoorSpec {
    const char* name;
    Opening at;
    bool swingPositive;
    bool glass = false;
};

inline constexpr float kInnerDoor = 1.0f;
inline constexpr DoorSpec kDoors[] = {
    {Halvorn::DovransEngine::MAINDOOR, {true, 0, 4.5f, 1.1f}, true},
    {Halvorn::DovransEngine::BACKDOOR, {true, 0, 12.0f, kInnerDoor}, true},
    {Halvorn::DovransEngine::GARAGEDOOR, {true, 0, 17.5f, 2.6f, OpeningKind::Door, 0, 2.3f}, false},
    {Halvorn::DovransEngine::GLASSDOOR, {true, 7, 5.0f, 1.2f}, false, true},
    {Halvorn::DovransEngine::GLASSDOOR2, {true, 7, 11.5f, 1.2f}, false, true},
    {Halvorn::DovransEngine::ROOM1, {true, 9, 3.0f, kInnerDoor}, true},
    {Halvorn::DovransEngine::ROOM2, {true, 9, 8.5f, kInnerDoor}, true},
    {Halvorn::DovransEngine::BATHROOM, {true, 9, 13.2f, kInnerDoor}, true},
    {Halvorn::DovransEngine::ROOM3, {true, 9, 17.0f, kInnerDoor}, true},
};

// The kitchen door into the garage, opened by the wall switch (not one of the nine).
inline constexpr DoorSpec kKitchenDoor{"KitchenDoor", {false, 15, 3.5f, kInnerDoor}, true};
inline constexpr Vector3 kWallSwitch{14.86f, 1.25f, 2.3f}; // on the kitchen's east wall
inline constexpr Vector3 kButtonZone{14.1f, 1.0f, 2.3f};   // centre of the "button" zone in front of it
inline constexpr Vector3 kButtonZoneSize{1.4f, 2.0f, 1.4f};
inline constexpr Vector3 kBin{14.3f, 0, 0.7f}; // the bin's foot, in the kitchen's south-east corner

inline constexpr Opening kWindows[] = {
    {true, 0, 1.8f, 1.6f, OpeningKind::Window, kWindowSill, kWindowTop},
    {true, 0, 7.4f, 1.6f, OpeningKind::Window, kWindowSill, kWindowTop},
    {true, 0, 10.3f, 1.2f, OpeningKind::Window, kWindowSill, kWindowTop},
    {false, 0, 3.5f, 1.6f, OpeningKind::Window, kWindowSill, kWindowTop},
    {false, 0, 12.0f, 1.4f, OpeningKind::Window, kWindowSill, kWindowTop},
    {true, 15, 3.0f, 1.6f, OpeningKind::Window, kWindowSill, kWindowTop},
    {true, 15, 8.5f, 1.6f, OpeningKind::Window, kWindowSill, kWindowTop},
    {true, 15, 12.5f, 0.8f, OpeningKind::Window, 1.3f, kWindowTop},
    {true, 15, 17.0f, 1.6f, OpeningKind::Window, kWindowSill, kWindowTop},
    {false, 20, 12.0f, 1.4f, OpeningKind::Window, kWindowSill, kWindowTop},
    {false, 20, 8.0f, 1.0f, OpeningKind::Window, kWindowSill, kWindowTop},
    {false, 20, 3.5f, 1.4f, OpeningKind::Window, kWindowSill, kWindowTop},
    {false, 15, 5.6f, 0.9f, OpeningKind::Window, 1.0f, kWindowTop}, // kitchen to garage, a hatch
};

// Colours.
inline constexpr Color kCeilingColor = Color::Rgb255(252, 248, 238);
inline constexpr Color kCeilingGlow = Color::Rgb255(60, 58, 52); // no lamp lights it from below
inline constexpr Color kRoofColor = Color::Rgb255(196, 84, 60);  // terracotta
inline constexpr Color kGlass = Color::Rgb255(186, 224, 255, 90);
inline constexpr Color kDoorWood = Color::Rgb255(181, 122, 74);
inline constexpr Color kGlassDoor = Color::Rgb255(170, 215, 250, 120);
inline constexpr Color kFence = Color::Rgb255(250, 246, 236);
inline constexpr Color kPath = Color::Rgb255(214, 196, 160);
inline constexpr Color kDriveway = Color::Rgb255(160, 160, 164);
inline constexpr Color kTrunk = Color::Rgb255(128, 84, 52);
inline constexpr Color kLeaves = Color::Rgb255(76, 160, 70);
inline constexpr Color kPlate = Color::Rgb255(255, 250, 235);
inline constexpr Color kPlateGlow = Color::Rgb255(70, 60, 20); // a switch stays findable in the dark
inline constexpr Color kLampShade = Color::Rgb255(255, 240, 200);
inline constexpr Color kLampGlow = Color::Rgb255(255, 220, 140);
inline constexpr Color kLampLight = Color::Rgb255(255, 232, 196);
inline constexpr float kLampIntensity = 0.9f;
inline constexpr float kLampRange = 6;
inline constexpr float kLampDrop = 0.35f; // below the ceiling
inline constexpr Color kSunColor = Color::Rgb255(255, 244, 220);
inline constexpr float kSunIntensity = 0.6f;
inline constexpr Vector3 kSunAngles{50, -30, 0};
inline constexpr Color kSky = Color::Rgb255(150, 200, 245);
// Probes: a room with its lamp off keeps this much light; the garden is bright daylight.
inline constexpr Color kRoomBaseAmbient{0.6f, 0.58f, 0.55f};
inline constexpr Color kGardenAmbient{0.72f, 0.72f, 0.7f};

// Each door type's colour: its key shows the same colour, and the door a badge of it.
inline constexpr Color DoorColour(Doors door) {
    switch (door) {
    case Doors::Main:
        return Color::Rgb255(230, 57, 53); // red
    case Doors::Back:
        return Color::Rgb255(251, 140, 0); // orange
    case Doors::Room1:
        return Color::Rgb255(236, 64, 122); // pink
    case Doors::Room2:
        return Color::Rgb255(142, 36, 170); // purple
    case Doors::Room3:
        return Color::Rgb255(30, 136, 229); // blue
    case Doors::Bathroom:
        return Color::Rgb255(0, 172, 193); // cyan
    case Doors::GlassDoor1:
        return Color::Rgb255(67, 160, 71); // green
    case Doors::GlassDoor2:
        return Color::Rgb255(156, 204, 40); // lime
    case Doors::GarageDoor:
        return Color::Rgb255(253, 216, 53); // yellow
    }
    return Color::White();
}

// Things a level places.
inline constexpr float kKeyTriggerRadius = 0.55f;
inline constexpr float kKeyHover = 0.9f; // the key floats this high over the point it is placed at
inline constexpr float kUsableSize = 0.28f;
inline constexpr Color kUsableColor = Color::Rgb255(255, 193, 7);
inline constexpr Color kUsableGlow = Color::Rgb255(110, 80, 0);
inline constexpr float kCarryableSize = 0.35f;
inline constexpr float kCarryableMass = 1; // kg
inline constexpr Color kCarryableColor = Color::Rgb255(255, 112, 67);
inline constexpr Color kArrowColor = Color::Rgb255(255, 235, 59);
inline constexpr Color kArrowGlow = Color::Rgb255(150, 120, 0);

// Furniture and garden pieces: a few big ones per room. `solid` ones block the player and the walkable
// surface (a box collider of their size); the others are drawn only (rugs, pillows, tree crowns).
struct Piece {
    const char* name;
    Engine::PrimitiveType shape;
    Vector3 at; // centre
    Vector3 size;
    Color color;
    bool solid;
    Vector3 euler{};
};

inline constexpr Color kWood = Color::Rgb255(156, 102, 60);
inline constexpr Color kWhite = Color::Rgb255(246, 244, 238);
inline constexpr Color kLinen = Color::Rgb255(250, 244, 228);
using P = Engine::PrimitiveType;
inline constexpr Piece kFurniture[] = {
    // Living room: sofa, rug, coffee table, dining table and chairs, shelf, plant.
    {"SofaSeat", P::Cube, {0.75f, 0.22f, 3.2f}, {1.0f, 0.44f, 2.2f}, Color::Rgb255(222, 108, 78), true},
    {"SofaBack", P::Cube, {0.28f, 0.5f, 3.2f}, {0.26f, 1.0f, 2.2f}, Color::Rgb255(206, 92, 66), true},
    {"Rug", P::Cube, {3.0f, 0.01f, 3.2f}, {2.6f, 0.02f, 2.2f}, Color::Rgb255(250, 204, 92), false},
    {"CoffeeTable", P::Cube, {2.4f, 0.2f, 3.2f}, {0.7f, 0.4f, 1.2f}, kWood, true},
    {"DiningTable", P::Cube, {6.8f, 0.375f, 4.6f}, {1.6f, 0.75f, 1.0f}, kWood, true},
    {"ChairA", P::Cube, {6.8f, 0.25f, 3.7f}, {0.45f, 0.5f, 0.45f}, Color::Rgb255(120, 170, 90), true},
    {"ChairB", P::Cube, {6.8f, 0.25f, 5.5f}, {0.45f, 0.5f, 0.45f}, Color::Rgb255(120, 170, 90), true},
    {"Shelf", P::Cube, {8.7f, 0.8f, 1.8f}, {0.35f, 1.6f, 1.4f}, Color::Rgb255(92, 132, 196), true},
    {"PlantPot", P::Cylinder, {8.4f, 0.25f, 6.4f}, {0.45f, 0.25f, 0.45f}, Color::Rgb255(200, 110, 70), true},
    {"Plant", P::Sphere, {8.4f, 0.8f, 6.4f}, {0.8f, 0.8f, 0.8f}, kLeaves, false},
    // Kitchen: counter with its top, fridge, table.
    {"Counter", P::Cube, {9.43f, 0.45f, 2.8f}, {0.65f, 0.9f, 4.4f}, kWhite, true},
    {"CounterTop", P::Cube, {9.45f, 0.925f, 2.8f}, {0.72f, 0.05f, 4.45f}, kWood, false},
    {"Fridge", P::Cube, {9.45f, 0.9f, 6.25f}, {0.65f, 1.8f, 0.7f}, Color::Rgb255(196, 226, 244), true},
    {"KitchenTable", P::Cube, {11.0f, 0.375f, 4.0f}, {1.1f, 0.75f, 0.9f}, kWood, true},
    // Garage: the car and a workbench.
    {"CarBody", P::Cube, {17.5f, 0.5f, 4.6f}, {1.8f, 0.6f, 3.6f}, Color::Rgb255(220, 60, 50), true},
    {"CarCabin", P::Cube, {17.5f, 1.05f, 4.4f}, {1.6f, 0.55f, 2.0f}, Color::Rgb255(190, 226, 250), false},
    {"WheelFL",
     P::Cylinder,
     {16.55f, 0.3f, 3.4f},
     {0.6f, 0.1f, 0.6f},
     Color::Rgb255(50, 50, 56),
     false,
     {0, 0, 90}},
    {"WheelFR",
     P::Cylinder,
     {18.45f, 0.3f, 3.4f},
     {0.6f, 0.1f, 0.6f},
     Color::Rgb255(50, 50, 56),
     false,
     {0, 0, 90}},
    {"WheelBL",
     P::Cylinder,
     {16.55f, 0.3f, 5.8f},
     {0.6f, 0.1f, 0.6f},
     Color::Rgb255(50, 50, 56),
     false,
     {0, 0, 90}},
    {"WheelBR",
     P::Cylinder,
     {18.45f, 0.3f, 5.8f},
     {0.6f, 0.1f, 0.6f},
     Color::Rgb255(50, 50, 56),
     false,
     {0, 0, 90}},
    {"Workbench", P::Cube, {19.55f, 0.45f, 2.2f}, {0.7f, 0.9f, 1.6f}, kWood, true},
    // Kids' room: bed, toy box, ball, round rug.
    {"KidsBed", P::Cube, {0.6f, 0.25f, 13.9f}, {1.0f, 0.5f, 2.0f}, Color::Rgb255(100, 150, 230), true},
    {"KidsBlanket", P::Cube, {0.6f, 0.52f, 13.6f}, {1.02f, 0.06f, 1.3f}, Color::Rgb255(255, 214, 64), false},
    {"KidsPillow", P::Cube, {0.6f, 0.56f, 14.55f}, {0.7f, 0.12f, 0.4f}, kLinen, false},
    {"ToyBox", P::Cube, {5.2f, 0.3f, 14.4f}, {1.0f, 0.6f, 0.7f}, Color::Rgb255(229, 57, 53), true},
    {"Ball", P::Sphere, {4.3f, 0.2f, 12.8f}, {0.4f, 0.4f, 0.4f}, Color::Rgb255(67, 160, 71), false},
    {"KidsRug", P::Cylinder, {3.0f, 0.01f, 12.0f}, {2.2f, 0.01f, 2.2f}, Color::Rgb255(171, 130, 220), false},
    // Bedroom 2: double bed, nightstand, wardrobe.
    {"Bed2", P::Cube, {8.5f, 0.25f, 13.9f}, {1.6f, 0.5f, 2.0f}, Color::Rgb255(150, 110, 190), true},
    {"Bed2Blanket", P::Cube, {8.5f, 0.52f, 13.5f}, {1.62f, 0.06f, 1.2f}, kLinen, false},
    {"Bed2Pillow", P::Cube, {8.5f, 0.56f, 14.55f}, {1.3f, 0.12f, 0.4f}, kWhite, false},
    {"Nightstand", P::Cube, {7.3f, 0.25f, 14.6f}, {0.5f, 0.5f, 0.5f}, kWood, true},
    {"Wardrobe", P::Cube, {10.6f, 1.0f, 11.0f}, {0.7f, 2.0f, 1.4f}, kWood, true},
    // Bathroom: bath with water, toilet, sink and mirror.
    {"Bath", P::Cube, {12.0f, 0.3f, 14.4f}, {1.8f, 0.6f, 0.9f}, kWhite, true},
    {"BathWater", P::Cube, {12.0f, 0.585f, 14.4f}, {1.6f, 0.04f, 0.7f}, Color::Rgb255(100, 190, 240), false},
    {"Toilet", P::Cube, {13.6f, 0.22f, 12.4f}, {0.5f, 0.44f, 0.6f}, kWhite, true},
    {"ToiletTank", P::Cube, {13.82f, 0.62f, 12.4f}, {0.2f, 0.4f, 0.5f}, kWhite, false},
    {"Sink", P::Cube, {11.35f, 0.45f, 11.2f}, {0.45f, 0.9f, 0.6f}, kWhite, true},
    {"Mirror", P::Cube, {11.12f, 1.5f, 11.2f}, {0.02f, 0.6f, 0.5f}, Color::Rgb255(200, 230, 250), false},
    // Bedroom 3: bed, desk and chair.
    {"Bed3", P::Cube, {19.1f, 0.25f, 13.7f}, {1.4f, 0.5f, 2.0f}, Color::Rgb255(240, 150, 80), true},
    {"Bed3Blanket", P::Cube, {19.1f, 0.52f, 13.4f}, {1.42f, 0.06f, 1.2f}, Color::Rgb255(92, 180, 170), false},
    {"Bed3Pillow", P::Cube, {19.1f, 0.56f, 14.35f}, {1.1f, 0.12f, 0.4f}, kWhite, false},
    {"Desk", P::Cube, {15.0f, 0.375f, 14.5f}, {1.4f, 0.75f, 0.7f}, kWood, true},
    {"DeskChair", P::Cube, {15.0f, 0.25f, 13.75f}, {0.45f, 0.5f, 0.45f}, Color::Rgb255(92, 132, 196), true},
    // Garden: a path to the front door, the driveway, trees, flower beds.
    {"Path", P::Cube, {4.5f, 0.005f, -5.0f}, {1.4f, 0.01f, 10.0f}, kPath, false},
    {"Driveway", P::Cube, {17.5f, 0.005f, -5.0f}, {3.0f, 0.01f, 10.0f}, kDriveway, false},
    {"FlowersA", P::Sphere, {1.8f, 0.2f, -1.0f}, {1.6f, 0.4f, 0.6f}, Color::Rgb255(236, 64, 122), false},
    {"FlowersB", P::Sphere, {7.4f, 0.2f, -1.0f}, {1.6f, 0.4f, 0.6f}, Color::Rgb255(255, 202, 40), false},
    {"FlowersC", P::Sphere, {10.3f, 0.2f, -1.0f}, {1.2f, 0.4f, 0.6f}, Color::Rgb255(171, 130, 220), false},
};

// Garden trees: trunk foot and crown size.
struct Tree {
    Vector3 at;
    float crown;
};
inline constexpr Tree kTrees[] = {
    {{-3, 0, -6}, 2.4f}, {{23, 0, -5}, 2.8f}, {{-3, 0, 17}, 2.2f}, {{22, 0, 17.5f}, 2.6f}};

// The playhouse in the back garden, behind the middle bedrooms and away from every level's way: a
// little wooden house a child can climb, with a deck on top, rails round three sides and a ladder on
// its south face. Walking up to the ladder (the ledge volume) switches the climb trigger on; walking on
// into it, facing the ladder, lifts the player onto the deck.
inline constexpr Vector3 kPlayhouse{10.0f, 0, 18.2f};      // the centre of its foot
inline constexpr Vector3 kPlayhouseSize{2.0f, 1.1f, 1.6f}; // its height is the deck's
inline constexpr float kDeckRim = 0.06f;                   // the deck's board past the walls
inline constexpr float kRailHeight = 0.45f;                // over the deck: more than a step
inline constexpr float kRail = 0.08f;
inline constexpr Vector3 kLedgeVolume{2.8f, 2.0f, 1.0f}; // out from the ladder face, wider than it
inline constexpr Vector3 kClimbVolume{1.2f, 1.0f, 0.5f}; // against the ladder face, under the deck
inline constexpr float kClimbStand = 0.55f;              // the feet end this far in over the edge
inline constexpr float kClimbSeconds = 0.5f;             // game time
inline constexpr Color kPlayhouseWall = Color::Rgb255(255, 202, 40); // sunny yellow
inline constexpr Color kPlayhouseRail = Color::Rgb255(236, 110, 76); // coral
inline constexpr Color kLadder = Color::Rgb255(250, 160, 70);
inline constexpr Color kLadderGlow = Color::Rgb255(90, 50, 16); // the way up shows in any light
inline constexpr Color kPlayhouseWindow = Color::Rgb255(140, 200, 240);

// The walkable surface.
inline constexpr float kAgentRadius = 0.3f;
inline constexpr float kAgentHeight = 1.8f;
inline constexpr float kAgentClimb = 0.3f; // under the coffee table's top: furniture is never a step
inline constexpr float kCellSize = 0.1f;

} // namespace Content::HouseValues
