#pragma once
// Designer values of the in-level flow: what the level-complete screen shows, the opening dialogue's
// words, the night-vision tint. One place, so tuning a level never means reading code.
#include <array>
#include <cstdint>

#include "content/Scenes.h"
#include "platform/core/Color.h"

namespace Content::LevelFlowValues {

// Coins a finished level is worth: one for every two points of its final score, a half rounded up, so
// any scoring level earns at least one. Nothing for a score of 0 or below.
inline constexpr int32_t CoinsForScore(int32_t score) {
    return score <= 0 ? 0 : score / 2 + score % 2;
}

// The opening dialogue, typed letter by letter; the story mode has its own objective panel.
inline constexpr const char* MathObjective = "Answer the sums to reach the level's score!";
inline constexpr const char* ShapeObjective = "Tap to change the ball's shape and roll on!";

// Green and see-through: the level stays readable under it.
inline constexpr Engine::Color NightVision = Engine::Color::Rgb255(40, 230, 80, 70);

// The value of `table` for a level counted from 1; levels outside the table take its nearest end.
inline int32_t ForLevel(const std::array<int32_t, kLevelsPerMode>& table, int32_t level) {
    if (level < 1) level = 1;
    if (level > kLevelsPerMode) level = kLevelsPerMode;
    return table[static_cast<size_t>(level - 1)];
}

} // namespace Content::LevelFlowValues
