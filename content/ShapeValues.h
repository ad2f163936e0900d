#pragma once
// The runner's designer values in one place: level targets, timings, the hurdle period, colours and
// the ball's and lane's sizes.
#include <array>

#include "content/Scenes.h"
#include "platform/core/Color.h"

namespace Content::ShapeValues {

// Openings to pass per level. The first hurdle comes about 20 s into a run and one every 10 s after,
// so level 1 is a short first go and level 10 asks for a long steady run.
inline constexpr std::array<int, kLevelsPerMode> TargetQuizScore = {3, 4, 5, 6, 8, 10, 12, 14, 17, 20};

inline constexpr int HurdlePeriod = 20;   // tiles between hurdles in the first game
inline constexpr float TileFallSpeed = 3; // units per second once the ball has left a tile

// Sizes of the lane, in world units: the tile top sits at y = -0.5, so the ball's centre rides at 0.
inline constexpr float TileSize = 3;
inline constexpr float BallRadius = 0.5f;

inline constexpr Engine::Color Fader = Engine::Color::Rgb255(0, 0, 0);
inline constexpr Engine::Color Hurdle =
    Engine::Color::Rgb255(230, 81, 0); // orange: something to watch out for
inline constexpr Engine::Color StartPlane = Engine::Color::Rgb255(200, 200, 210);
inline constexpr Engine::Color BallColour = Engine::Color::Rgb255(233, 30, 99);   // jelly pink
inline constexpr Engine::Color PillarColour = Engine::Color::Rgb255(255, 193, 7); // yellow
inline constexpr Engine::Color SlabColour = Engine::Color::Rgb255(0, 188, 212);   // cyan
inline constexpr Engine::Color Sparkle = Engine::Color::Rgb255(255, 235, 59);
// Night dims the lane's tiles to the night colour and the light to nothing; what the child must see
// glows by itself: the lane's edges, the hurdles and the ball give off a share of their own colour.
inline constexpr Engine::Color LaneEdge = Engine::Color::Rgb255(230, 240, 255);
inline constexpr Engine::Color LaneEdgeGlow = Engine::Color::Rgb255(140, 190, 255);
inline constexpr float GlowShare = 0.4f;       // of the hurdles' and the ball's colour
inline constexpr float LaneEdgeWidth = 0.14f;  // units, on each side of a tile's top
inline constexpr float LaneEdgeHeight = 0.06f; // units above the tile's top

inline constexpr Engine::Color ScoreInk = Engine::Color::Rgb255(40, 40, 60);

} // namespace Content::ShapeValues
