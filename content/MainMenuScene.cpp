#include <string>

#include "audio/AudioClipsSource.h"
#include "content/Palette.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/UiKit.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "state/GameManager.h"
#include "state/LevelSelectionHandler.h"

namespace Content {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

namespace {

// The level-selection panel: ten level buttons, nine lock overlays, play and back.
GameObject* BuildLevelSelection(GameObject* canvas) {
    GameObject* panel = MakePanel(canvas, "LevelSelection", {0, 0}, {1280, 720}, Palette::Background);
    MakeText(panel, "Title", "Pick a level", {0, 280}, {900, 90}, 60, Palette::Ink, true);
    auto* handler = panel->AddComponent<LevelSelectionHandler>();
    Ref<LevelSelectionHandler> self(handler);
    for (int level = 1; level <= kLevelsPerMode; ++level) {
        int row = (level - 1) / 5, col = (level - 1) % 5;
        Vector2 at{-440.0f + 220.0f * static_cast<float>(col), 110.0f - 190.0f * static_cast<float>(row)};
        Engine::Button* b = MakeButton(panel, "Level" + std::to_string(level), std::to_string(level), at, {160, 150},
                                       Palette::Go, "LevelButtonPressed",
                                       [self, level] { self->LevelButtonPressed(level); }, 64);
        handler->LevelObjs.emplace_back(b->gameObject());
        if (level == 1) continue; // level 1 is always open and has no lock
        b->interactable = false;
        // The overlay covers the whole button: a padlock, not only a grey button.
        GameObject* lock = MakePanel(b->gameObject(), "Lock" + std::to_string(level), {0, 0}, {160, 150},
                                     Palette::Locked);
        MakeText(lock, "Padlock", "locked", {0, -40}, {150, 40}, 28, Palette::InkOnColour, true);
        MakeText(lock, "Number", std::to_string(level), {0, 20}, {150, 80}, 56, Palette::InkOnColour, true);
        handler->LockObjs.emplace_back(lock);
    }
    MakeButton(panel, "NextButtonClick", "Play", {360, -290}, {300, 110}, Palette::Go, "NextButtonClick",
               [self] { self->NextButtonClick(); }, 48);
    MakeButton(panel, "BackButtonClick", "Back", {-360, -290}, {300, 110}, Palette::Back, "BackButtonClick",
               [self] { self->BackButtonClick(); }, 48);
    panel->SetActive(false);
    return panel;
}

// FIXME: a bare stand-in for the full main menu: the three mode choices in front of the level selection,
// and a close button that brings them back.
void BuildModeChoice(GameObject* canvas, GameObject* levelSelection) {
    GameObject* panel = MakePanel(canvas, "ModeSelectoin", {0, 0}, {1280, 720}, Palette::Background);
    Ref<GameObject> modePanel(panel), shown(levelSelection);
    MakeButton(levelSelection, "Cross", "X", {560, 290}, {100, 100}, Palette::Back, "Cross",
               [modePanel, shown] {
                   shown->SetActive(false);
                   modePanel->SetActive(true);
               },
               48);
    MakeText(panel, "Title", "What shall we play?", {0, 250}, {1000, 100}, 64, Palette::Ink, true);
    Ref<GameObject> self(panel), levels(levelSelection);
    struct Choice {
        const char* operation;
        const char* label;
        int mode;
        Engine::Color color;
    };
    const Choice choices[] = {{"MathQuizMode", "Math quiz", 1, Palette::Math},
                              {"ShapeMode", "Shape runner", 2, Palette::Shape},
                              {"StoryMode", "Story house", 3, Palette::Story}};
    float x = -400;
    for (const Choice& c : choices) {
        int mode = c.mode;
        MakeButton(panel, c.operation, c.label, {x, -20}, {360, 220}, c.color, c.operation,
                   [self, levels, mode] {
                       MainGame::GameManager::Instance->GameMode = mode;
                       self->SetActive(false);
                       levels->SetActive(true);
                   },
                   44);
        x += 400;
    }
}

} // namespace

void BuildMainMenu(Engine::World& world) {
    // The game-state object and the sound catalogue survive every load; the copy a reloaded menu
    // lays out removes itself.
    GameObject* state = world.CreateGameObject("GameManager");
    state->AddComponent<MainGame::GameManager>();
    FillCatalogue(*state->AddComponent<AudioClipsSource>());

    GameObject* canvas = MakeCanvas(world, "MenuCanvas");
    MakeBackdrop(canvas, "Background", Palette::Background);
    GameObject* levels = BuildLevelSelection(canvas);
    BuildModeChoice(canvas, levels);
    levels->transform().SetAsLastSibling(); // drawn above the mode choice when shown
}

} // namespace Content
