#pragma once
// The game's modes, one row each: what the main menu, the gameplay scene and the in-level flow need of
// a mode. Adding a mode: a value in MainGame::GameModes, a row here, and the mode's own folder.
#include <span>

#include "platform/core/Color.h"
#include "state/GameModes.h"

namespace Engine {
class GameObject;
class World;
} // namespace Engine

class MainMenuHandler;
class UiManager;

namespace Content {

struct GameModeRow {
    MainGame::GameModes mode;
    // The mode button of the menu's mode selection: named after the MainMenuHandler operation it is
    // bound to.
    const char* menuOperation;
    void (MainMenuHandler::*choose)();
    const char* menuLabel;
    Engine::Color color;
    // Typed by the opening dialogue before the level starts; empty for a mode that opens on a panel of
    // its own (and starts without the school).
    const char* objective;
    // The mode's root in the gameplay scene, inactive until the mode switch shows it.
    Engine::GameObject* (*buildRoot)(Engine::World& world);
    // Gives the in-level flow what it needs of the mode's root (what the opening OK shows); may be null.
    void (*wireLevelFlow)(UiManager& ui, Engine::GameObject* root);
};

// In MainGame::GameModes order, from kFirstGameMode.
std::span<const GameModeRow> GameModeRows();

} // namespace Content
