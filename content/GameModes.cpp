/*
 * Holds the compile-time table that ties each game mode to its menu button, label, colour, opening
 * words, root builder and level-flow hook. Callers walk it through GameModeRows(), a view of
 * constant static data that stays valid for the whole run. A row's hook expects a root made by
 * that same row's builder.
 */
#include "content/GameModes.h"

#include <array>

#include "content/LevelFlowValues.h"
#include "content/MathModeContent.h"
#include "content/Palette.h"
#include "content/ShapeModeContent.h"
#include "content/StoryModeContent.h"
#include "state/MainMenuHandler.h"
#include "state/UiManager.h"

namespace Content {

namespace {

using MainGame::GameModes;

constexpr std::array kRows = {
    GameModeRow{GameModes::MathQuiz, "MathQuizMode", &MainMenuHandler::MathQuizMode, "Math quiz",
                Palette::Math, LevelFlowValues::MathObjective, &BuildMathModeRoot,
                [](UiManager& ui, Engine::GameObject* root) {
                    ui.MathGame = MathGameOf(root); // the OK shows the quiz, not just its root
                }},
    GameModeRow{GameModes::ShapeMode, "ShapeMode", &MainMenuHandler::ShapeMode, "Shape runner",
                Palette::Shape, LevelFlowValues::ShapeObjective, &BuildShapeModeRoot,
                [](UiManager& ui, Engine::GameObject* root) {
                    ui.shapeGame = ShapeGameOf(root); // the OK starts the runner
                }},
    GameModeRow{GameModes::StoryMode, "StoryMode", &MainMenuHandler::StoryMode, "Story house", Palette::Story,
                "", &BuildStoryModeRoot, &WireStoryLevelFlow},
};

// Row i must hold kFirstGameMode + i, so StoryMode at index 2 has to equal kFirstGameMode + 2. The
// size test catches a missing last row, which the loop alone would pass.
constexpr bool InModeOrder() {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (MainGame::ToInt(kRows[i].mode) != MainGame::kFirstGameMode + static_cast<int32_t>(i))
            return false;
    return kRows.size() == static_cast<size_t>(MainGame::kLastGameMode - MainGame::kFirstGameMode + 1);
}
static_assert(InModeOrder(), "one row per game mode, in GameModes order");

} // namespace

std::span<const GameModeRow> GameModeRows() {
    return kRows;
}

} // namespace Content
