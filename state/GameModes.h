#pragma once
// The values of MainGame::GameManager::GameMode by name. The field stays the 32-bit int the game keeps;
// these name what it holds. What each mode brings to the scenes (its root, menu button and opening
// words) is one row per mode in content/GameModes.cpp.
#include <cstdint>
#include <string>

namespace MainGame {

enum class GameModes : int32_t {
    MathQuiz = 1,
    ShapeMode = 2,
    StoryMode = 3,
};

inline constexpr int32_t kFirstGameMode = static_cast<int32_t>(GameModes::MathQuiz);
inline constexpr int32_t kLastGameMode = static_cast<int32_t>(GameModes::StoryMode);

constexpr int32_t ToInt(GameModes mode) {
    return static_cast<int32_t>(mode);
}

// Whether `gameMode` names one of the modes; anything else reaches the code only as a content fault.
constexpr bool IsGameMode(int32_t gameMode) {
    return gameMode >= kFirstGameMode && gameMode <= kLastGameMode;
}

// The key the mode's progress is stored under: "UnlockLevel_" and the mode in decimal; empty for a
// value that names no mode.
inline std::string ProgressKey(int32_t gameMode) {
    if (!IsGameMode(gameMode)) return {};
    return "UnlockLevel_" + std::to_string(gameMode);
}

} // namespace MainGame
