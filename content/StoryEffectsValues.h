#pragma once
// The story house's effects, designer values: the breakable things on the furniture, the
// jack-in-the-box in the kids' room that pops confetti, and the opening shot that follows the teacher
// into the kitchen. Positions are in the house's plan (see StoryHouseValues.h); metres, seconds,
// kilograms and degrees throughout.
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace Content::EffectsValues {

using Engine::Color;
using Engine::Vector3;

// ---- breakables

enum class BreakableKind { Vase, Plate, Lamp };

// One breakable house object: `at` is its foot on a piece of furniture's top (or, for a plate hung on
// a wall, its middle), `colour` its main colour and `trim` the second one (flowers, rim, shade). Each
// stands at the front edge of its top, so a throw from the room meets it before the furniture.
struct Breakable {
    const char* name;
    BreakableKind kind;
    Vector3 at;
    Color colour;
    Color trim;
    bool onWall = false; // hung facing into the room (-z); held there, it breaks only when hit
};

// Each where no level puts its own things, clear of the rooms' walking lines.
inline constexpr Breakable kBreakables[] = {
    // Living room: flowers on the dining table, at the end towards the sofa.
    {"FlowerVase",
     BreakableKind::Vase,
     {6.15f, 0.75f, 4.35f},
     Color::Rgb255(66, 165, 245),
     Color::Rgb255(255, 213, 79)},
    // Kitchen: two plates on the wall over the table.
    {"PlateA",
     BreakableKind::Plate,
     {13.3f, 1.55f, 6.88f},
     Color::Rgb255(255, 250, 240),
     Color::Rgb255(239, 83, 80),
     true},
    {"PlateB",
     BreakableKind::Plate,
     {14.0f, 1.55f, 6.88f},
     Color::Rgb255(255, 250, 240),
     Color::Rgb255(66, 165, 245),
     true},
    // Purple bedroom: the bedside lamp on the nightstand.
    {"BedsideLamp",
     BreakableKind::Lamp,
     {7.3f, 0.5f, 14.45f},
     Color::Rgb255(129, 199, 132),
     Color::Rgb255(255, 236, 179)},
    // Blue bedroom: a pink vase on the desk.
    {"DeskVase",
     BreakableKind::Vase,
     {15.45f, 0.75f, 14.3f},
     Color::Rgb255(240, 98, 146),
     Color::Rgb255(255, 255, 255)},
};

// Sizes: a vase is a round belly on a foot with a few flowers; a plate a flat disc with a coloured rim;
// a lamp a foot, a stem and a shade with a soft light under it.
inline constexpr float kVaseDiameter = 0.2f, kVaseHeight = 0.3f;
inline constexpr float kPlateDiameter = 0.3f, kPlateThickness = 0.03f;
inline constexpr float kLampFoot = 0.18f, kLampHeight = 0.45f, kLampShade = 0.32f;
inline constexpr Color kLampGlow = Color::Rgb255(120, 100, 40); // the shade glows: no light of its own
inline constexpr Color kFlowerStem = Color::Rgb255(102, 187, 106);

inline constexpr float kBreakableMass = 0.8f;
// A piece's mass: a piece takes the breaking blow's relative velocity as an impulse, so at 2 kg a
// 6 m/s throw sends the pieces off at 3 m/s, skittering over the floor rather than through a wall.
inline constexpr float kPieceMass = 2.0f;
inline constexpr float kPieceSize = 0.09f; // metres across
inline constexpr int kVasePieces = 6, kPlatePieces = 4, kLampPieces = 6;
inline constexpr float kRemoveShards = 20; // seconds the pieces lie about

// ---- the jack-in-the-box

// On the kids' room toy box: its crank turns, then the lid flies open, the jack springs up and a puff
// of confetti bursts out over the toys. It winds up again and pops every `kPopPeriod` seconds.
inline constexpr Vector3 kJackBox{5.2f, 0.6f, 14.35f}; // its foot on the toy box's top
inline constexpr float kJackBoxSize = 0.4f;
inline constexpr float kPopAt = 10;     // seconds into the clip: the pop
inline constexpr float kPopPeriod = 14; // the clip's loop
inline constexpr float kJackUp = 0.5f;  // metres the jack springs up out of the box
inline constexpr Color kJackBoxColour = Color::Rgb255(255, 202, 40);
inline constexpr Color kJackLidColour = Color::Rgb255(229, 57, 53);
inline constexpr Color kJackCrankColour = Color::Rgb255(66, 165, 245);
inline constexpr Color kJackFace = Color::Rgb255(255, 214, 170);
inline constexpr Color kJackHat = Color::Rgb255(171, 71, 188);

// The pop: a gentle push on whatever lies near (a dropped toy rolls a little), a sparkle, a warm glow,
// a pop, and a dozen bits of confetti that flutter down and are gone in a few seconds.
inline constexpr float kPushRadius = 2.5f;
inline constexpr float kPushPower = 60; // newtons at the middle, over one physics step
inline constexpr int kConfettiMin = 10, kConfettiMax = 16;
inline constexpr float kConfettiSize = 0.08f;
inline constexpr float kConfettiDrag = 3;
inline constexpr float kConfettiLife = 3;
inline constexpr float kConfettiScaleVariation = 0.25f;
// Newtons over one physics step on a piece of about 1 kg (its mass is its scale): up and out.
inline constexpr Vector3 kConfettiForceMin{-60, 110, -60};
inline constexpr Vector3 kConfettiForceMax{60, 200, 60};
inline constexpr float kConfettiLift = 30; // the extra push along the box's up axis
inline constexpr Color kConfettiColours[] = {Color::Rgb255(239, 83, 80), Color::Rgb255(255, 213, 79),
                                             Color::Rgb255(66, 165, 245), Color::Rgb255(102, 187, 106),
                                             Color::Rgb255(186, 104, 200)};
inline constexpr Color kSparkle = Color::Rgb255(255, 241, 118);
inline constexpr int kSparkles = 40;
inline constexpr Color kPuff = Color::Rgb255(255, 205, 210);
inline constexpr int kPuffs = 12;
inline constexpr Color kGlow = Color::Rgb255(255, 224, 160);
inline constexpr float kGlowSeconds = 0.25f; // one soft glow, never a flicker
inline constexpr float kGlowRange = 3, kGlowIntensity = 0.8f;

// ---- the opening shot of the teacher's levels

// In a level whose opening shows the teacher (its sting) and whose opening room is the kitchen, she
// walks in from the back door towards the table while the camera walks backwards ahead of her,
// watching her face. Points are on the kitchen's floor.
inline constexpr const char* kOpeningRoom = "Kitchen";
inline constexpr Vector3 kOpeningWalkFrom{12.3f, 0, 0.9f};
inline constexpr Vector3 kOpeningWalkTo{12.3f, 0, 3.5f};
inline constexpr float kOpeningWalkSeconds = 3.5f;
inline constexpr float kOpeningLookHeight = 1.5f; // the point of her the camera looks at
// The camera, in her own frame from that point: ahead of her, a little to one side and above.
inline constexpr Vector3 kOpeningRigOffset{0.8f, 0.5f, 2.2f};

} // namespace Content::EffectsValues
