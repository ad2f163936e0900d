#pragma once
// The story house's designer values in one place: the ten levels (what to find, what is locked, how
// the level ends, where the chaser walks), the words of their objectives, the player's reach and
// throw, and the colours of the story HUD and arrow.
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "story/DovransEngine.h"

namespace Content::StoryValues {

using Door = Halvorn::DovransEngine::Doors;

// A floor point: a room's spot of the house ("Kitchen", "KidsRoom"…) and metres from it along x and z.
struct Place {
    const char* room;
    float dx = 0;
    float dz = 0;
};

// Something the level puts in the house, by name (names are what the carry and bin checks compare).
struct Thing {
    const char* name;
    Place at;
};

// A door locked for the level, and where its key lies.
struct Lock {
    Door door;
    Place key;
};

// Either side of the kitchen's back door: the chaser's way between the kitchen and the garden (the way
// it finds by itself from further off may be round through the house).
inline constexpr Place BackDoorIn{"Kitchen", -1.0f, -2.5f};
inline constexpr Place BackDoorOut{"Garden", 7.5f, 2.5f};

// How the level is meant to be won (the switch button wins any level whose switch the player reaches).
enum class Ending {
    Collecting,    // the last "Usable" object found (levels 2 to 5)
    SwitchButton,  // the wall switch's button, pressed in its zone
    CarryToChaser, // a carried house object that reaches the chaser
};

struct Level {
    const char* objective; // typed on the objective panel
    Ending ending;
    // Entry 0 is the level's key object (what the carry and bin checks compare by name); the arrow
    // points at them in this order. Each names one of `usables` or `carryables`.
    std::vector<const char*> guide;
    std::vector<Thing> usables;    // tagged "Usable", taken with the grab button; all of them to grab
    std::vector<Thing> carryables; // picked up with the interact button and thrown
    std::vector<Lock> locks;
    std::vector<Thing> scenery; // the level's own decorations
    std::vector<Thing> hazards; // hot things (tagged "hurt"): touching one loses the level
    // The chaser's round, looped (at least two points): through every room the level uses that is
    // not locked for it (a locked door is one it cannot open either). It sets out from the first, away
    // from the player's start and behind a wall, and its first steps lead away from the player.
    std::vector<Place> patrol;
    const char* cutSceneRoom; // the opening view, from this room towards the first thing to find
    bool cutSceneSting;       // the opening view plays the chaser's sting (CutScenePosition)
    Place start;              // the player's feet
    float playerYaw;          // degrees about up at the start (0 faces +z, 90 faces +x)
    int score;                // points the complete screen counts up
};

// Words a five-year-old can follow read aloud: one goal, the thing's colour or place, what to press.
inline const std::vector<Level> Levels = {
    // 1: how the house works, all in the kitchen: take the star, then the big switch.
    {"Welcome home! Find the gold star in the kitchen. Then press the big switch!",
     Ending::SwitchButton,
     {"GoldStar"},
     {{"GoldStar", {"Kitchen", 0.8f, 0.6f}}},
     {},
     {},
     {{"Balloon", {"Kitchen", -1.2f, 1.0f}}},
     {},
     {{"KidsRoom"}, {"Corridor"}, {"LivingRoom"}, {"Corridor"}, {"Kitchen"}, {"Corridor"}},
     "Kitchen",
     false,
     {"Kitchen"},
     180,
     5},
    // 2: the first collecting level.
    {"Three teddy bears are lost. Find all three!",
     Ending::Collecting,
     {"TeddyBear1", "TeddyBear2", "TeddyBear3"},
     {{"TeddyBear1", {"LivingRoom", 2.0f, 2.5f}},
      {"TeddyBear2", {"Corridor", 0.4f, -0.4f}},
      {"TeddyBear3", {"KidsRoom", 0.8f, 0.8f}}},
     {},
     {},
     {{"ToyBlocks", {"KidsRoom", -0.8f, -0.8f}}},
     {},
     {{"Corridor"}, {"KidsRoom"}, {"Corridor"}, {"LivingRoom"}},
     "LivingRoom",
     false,
     {"PlayerStart"},
     0,
     6},
    // 3: the magic key in three pieces; one lies behind the bathroom door, whose key is in the corridor.
    {"The magic key broke into three shiny pieces. Find them all! The bathroom is locked: find its key "
     "first.",
     Ending::Collecting,
     {"MagicKeyPiece1", "MagicKeyPiece2", "MagicKeyPiece3"},
     {{"MagicKeyPiece1", {"Bedroom2", 0.6f, 0.6f}},
      {"MagicKeyPiece2", {"Kitchen", -0.8f, 0.5f}},
      {"MagicKeyPiece3", {"Bathroom", 0.3f, 0.3f}}},
     {},
     {{Door::Bathroom, {"Corridor", -0.6f, 0.4f}}},
     {},
     {},
     {{"Kitchen"}, BackDoorIn, BackDoorOut, BackDoorIn, {"Corridor"}, {"Bedroom2"}, {"Corridor"}},
     "Corridor",
     false,
     {"Corridor", -2.0f, 0},
     90,
     7},
    // 4: four apples for a pie, two of them out in the garden; the oven is hot.
    {"Let's bake a pie! Find four red apples. Don't touch the hot oven!",
     Ending::Collecting,
     {"Apple1", "Apple2", "Apple3", "Apple4"},
     {{"Apple1", {"Kitchen", 0.6f, -0.6f}},
      {"Apple2", {"LivingRoom", 2.5f, -1.5f}},
      {"Apple3", {"Garden", 1.0f, 0.5f}},
      {"Apple4", {"Garden", -1.0f, -0.5f}}},
     {},
     {},
     {{"PieDish", {"Kitchen", -0.6f, -0.6f}}},
     {{"HotOven", {"Kitchen", 0, -4.75f}}},
     {{"Bedroom2"}, {"Corridor"}, {"LivingRoom"}, {"Garden"}, BackDoorOut, BackDoorIn, {"Corridor"}},
     "Kitchen",
     false,
     {"Kitchen"},
     180,
     8},
    // 5: bedtime books; the blue bedroom is locked and its key is in the purple one.
    {"Time for a story! Find three books. The blue bedroom is locked: find its key first.",
     Ending::Collecting,
     {"Book1", "Book2", "Book3"},
     {{"Book1", {"Bedroom2", -0.6f, 0.6f}},
      {"Book2", {"LivingRoom", 0.6f, 0.9f}},
      {"Book3", {"Bedroom3", 0.5f, -0.5f}}},
     {},
     {{Door::Room3, {"Bedroom2", 0.7f, -0.7f}}},
     {},
     {},
     {{"Kitchen"},
      BackDoorIn,
      BackDoorOut,
      {"Garden"},
      {"LivingRoom"},
      {"Corridor"},
      {"Bedroom2"},
      {"Corridor"}},
     "Bedroom2",
     false,
     {"Corridor", -3.0f, 0},
     0,
     9},
    // 6: the chaser meets the player: throw the cake to it.
    {"The teacher is hungry! Pick up the cake and throw it to the teacher.",
     Ending::CarryToChaser,
     {"Cake"},
     {},
     {{"Cake", {"Kitchen", 0.7f, 0.7f}}},
     {},
     {{"Plates", {"Kitchen", -0.7f, 0.7f}}},
     {},
     {{"Kitchen"}, {"Corridor"}, {"LivingRoom"}, {"Corridor"}},
     "Kitchen",
     true,
     {"PlayerStart"},
     0,
     10},
    // 7: find the socks (finding them all does not end it), then the switch.
    {"Find the four lost socks. Then press the big switch in the kitchen!",
     Ending::SwitchButton,
     {"Sock1", "Sock2", "Sock3", "Sock4"},
     {{"Sock1", {"Bedroom2", 0.5f, 0.8f}},
      {"Sock2", {"Bathroom", -0.4f, 0.4f}},
      {"Sock3", {"KidsRoom", 0.9f, -0.5f}},
      {"Sock4", {"LivingRoom", 1.5f, -1.5f}}},
     {},
     {},
     {{"LaundryBasket", {"Bathroom", 0.5f, -0.5f}}},
     {},
     {{"KidsRoom"},
      {"Corridor", -7.5f, 0},
      {"LivingRoom"},
      {"Corridor"},
      {"Bedroom2"},
      {"Corridor"},
      {"Bathroom"},
      {"Kitchen"},
      {"Corridor"}},
     "Bedroom2",
     false,
     {"Corridor"},
     0,
     11},
    // 8: the torch is in the locked garage; its key is in the living room.
    {"The garage is locked. Find its key, get the torch from the garage, then press the big switch!",
     Ending::SwitchButton,
     {"Torch"},
     {{"Torch", {"Garage", 0.6f, 0.6f}}},
     {},
     {{Door::GarageDoor, {"LivingRoom", 1.5f, 2.5f}}},
     {{"ToolBox", {"Garage", -0.8f, -0.6f}}},
     {},
     {{"Corridor"}, {"LivingRoom"}, {"Garden"}, BackDoorOut, BackDoorIn, {"Corridor"}},
     "LivingRoom",
     false,
     {"PlayerStart"},
     0,
     12},
    // 9: tidy up: the old sock goes in the bin, then the switch.
    {"Tidy up! Carry the old sock to the bin in the kitchen. Then press the big switch!",
     Ending::SwitchButton,
     {"OldSock", "Crayon"},
     {{"Crayon", {"KidsRoom", -0.6f, 0.7f}}},
     {{"OldSock", {"LivingRoom", 0.9f, 0.3f}}},
     {},
     {},
     {},
     {{"KidsRoom"}, {"Corridor"}, {"Kitchen"}, {"Corridor"}, {"LivingRoom"}, {"Corridor"}},
     "LivingRoom",
     false,
     {"PlayerStart"},
     0,
     13},
    // 10: the party: find the presents, then throw the pillow to the teacher.
    {"Party time! Find the three presents. Then throw the soft pillow to the teacher!",
     Ending::CarryToChaser,
     {"Present1", "Present2", "Present3", "Pillow"},
     {{"Present1", {"Kitchen", 0.5f, 0.9f}},
      {"Present2", {"LivingRoom", 1.0f, -0.5f}},
      {"Present3", {"Bedroom3", -0.6f, 0.6f}}},
     {{"Pillow", {"Bedroom2", -0.7f, -0.7f}}},
     {},
     {{"Balloon", {"Kitchen", -1.2f, 1.0f}}, {"PartyBalloon", {"LivingRoom", -1.0f, -1.0f}}},
     {},
     {{"Bedroom3"},
      {"Corridor"},
      {"LivingRoom"},
      {"Corridor"},
      {"Bedroom2"},
      {"Corridor"},
      {"Kitchen"},
      {"Corridor"}},
     "Kitchen",
     true,
     {"Kitchen"},
     180,
     15},
};

// Heights over the floor, metres: a thing to find hovers at knee height where a child looks; a
// carryable stands on the floor (its centre half its size up).
inline constexpr float UsableLift = 0.45f;
inline constexpr float CarryableLift = 0.18f;

// The first-person kit's reach and the player's throw.
inline constexpr float InteractReach = 3.0f; // metres from the eye, as the grab control's
inline constexpr float ThrowForce = 6.0f;    // impulse, newton seconds: a soft throw across a room

// The guidance arrow: bright yellow with a glow of its own, in front of the player's eyes.
inline constexpr Engine::Color ArrowColour = Engine::Color::Rgb255(255, 214, 0);
inline constexpr Engine::Color ArrowGlow = Engine::Color::Rgb255(150, 120, 0);
inline constexpr float ArrowAhead = 1.1f;  // metres in front of the eye
inline constexpr float ArrowBelow = 0.38f; // metres under the eye line, out of the crosshair's way

// The story HUD.
inline constexpr Engine::Color CounterCard = Engine::Color::Rgb255(255, 255, 255, 230);
inline constexpr Engine::Color CounterInk = Engine::Color::Rgb255(40, 40, 60);
inline constexpr Engine::Color ObjectiveCard = Engine::Color::Rgb255(255, 255, 255);
inline constexpr Engine::Color ObjectiveInk = Engine::Color::Rgb255(40, 40, 60);

// Scenery colours: a level's own decorations are cheerful and plainly not things to take.
inline constexpr Engine::Color Scenery = Engine::Color::Rgb255(239, 108, 0);

// The opening view while the goal is read: metres above the room's spot, under the ceiling.
inline constexpr float CutSceneHeight = 2.2f;
inline constexpr float CutSceneMaxPitch = 25; // degrees below level

// A hot thing: orange-red with a glow of its own, so it reads as "hot" even in a dark room.
inline constexpr Engine::Color Hot = Engine::Color::Rgb255(216, 67, 21);
inline constexpr Engine::Color HotGlow = Engine::Color::Rgb255(140, 40, 0);
inline constexpr Engine::Color OvenBody = Engine::Color::Rgb255(236, 236, 232);
inline constexpr Engine::Vector3 HazardSize{0.8f, 0.9f, 0.7f}; // metres: an oven

static_assert(kLevelsPerMode == 10, "one story level record per level");

} // namespace Content::StoryValues
