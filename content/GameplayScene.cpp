/*
 * Builds the gameplay scene, with a root for each game mode plus the goal, pause, failed and
 * complete screens, and a small teaser scene. BuildGameplay makes the mode roots first, then
 * BuildLevelFlow makes the UiManager and its canvas, and only then can each mode's hook join the
 * two. Each screen builder stores its hidden layer in a UiManager field, and the buttons call back
 * into that UiManager. The opening cut scene comes last because its parts go into the finished
 * UiManager.
 */
#include <string>

#include "content/GameModes.h"
#include "content/LevelFlowValues.h"
#include "content/Palette.h"
#include "content/Scenes.h"
#include "content/SchoolCutScene.h"
#include "content/UiKit.h"
#include "platform/core/Bind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/CompleteScreenContent.h"
#include "state/FailedScreenContent.h"
#include "state/GameManager.h"
#include "state/GameOverHandler.h"
#include "state/LevelCompleteHandler.h"
#include "state/ModeSwitchManager.h"
#include "state/OpeningDialogue.h"
#include "state/UiManager.h"

namespace Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

namespace {

// Under a screen or a dialogue the level goes dim, and the dim layer takes the presses that miss the card.
constexpr Color Dim = Color::Rgb255(30, 30, 50, 160);
// The canvas of the level's own screens sits over every mode's canvas.
constexpr int kLevelCanvasOrder = 10;

using Operation = void (UiManager::*)();

// A button bound to one of the flow's operations, by the operation's name.
Engine::Button* FlowButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 at,
                           Vector2 size, Color color, const char* operation, Ref<UiManager> ui, Operation op,
                           int fontSize = 44) {
    // The operation text and the member pointer must name the same UiManager method: the compiler
    // checks only op, so a mismatch would still build.
    return MakeButton(parent, name, label, at, size, color, operation, Engine::Bind(ui, op), fontSize);
}

// A screen or a dim layer over the whole canvas, hidden until the flow shows it.
GameObject* FullScreen(GameObject* parent, const std::string& name, Color color) {
    GameObject* go = MakePanel(parent, name, {0, 0}, {1280, 720}, color);
    // Ties the layer to its parent's size, so the 1280 by 720 above is only a starting size and
    // the dim still covers a canvas of another shape.
    go->GetComponent<Engine::RectTransform>()->StretchToParent();
    go->SetActive(false);
    return go;
}

GameObject* Card(GameObject* layer, const std::string& title, Vector2 size) {
    GameObject* card = MakePanel(layer, "Card", {0, 0}, size, Palette::Panel);
    // Place and width follow the card's size: the 820 by 440 goal card gets y 440 / 2 - 70 = 150
    // and width 820 - 40 = 780, while the 580 high complete card gets y 220.
    MakeText(card, "Title", title, {0, size.y / 2 - 70}, {size.x - 40, 90}, 60, Palette::Ink, true);
    return card;
}

void BuildObjectiveDialogue(GameObject* canvas, UiManager& ui, Ref<UiManager> self) {
    GameObject* layer = FullScreen(canvas, "ObjectiveDialogue", Dim);
    ui.ObjectiveDialogue = layer;
    GameObject* card = Card(layer, "Your goal", {820, 440});
    // Starts blank because the words depend on the mode: BuildGameplay hands them to the
    // OpeningDialogue it adds to this layer.
    ui.KidDialogueText = MakeText(card, "KidDialogueText", "", {0, 30}, {760, 120}, 40, Palette::Ink, true);
    FlowButton(card, "OkButton", "OK", {0, -130}, {260, 120}, Palette::Go, "OkButton", self,
               &UiManager::OkButton, 52);
}

void BuildPauseScreen(GameObject* canvas, UiManager& ui, Ref<UiManager> self) {
    GameObject* layer = FullScreen(canvas, "PauseScreen", Dim);
    ui.PauseScreen = layer;
    GameObject* card = Card(layer, "Paused", {800, 420});
    // The chosen level, which the quiz's own "Level" label (its in-game level) does not tell. The scene
    // is built anew for each level, so the level known now is the one played.
    MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    // With no GameManager the label falls back to level 1, so the screen can still be built.
    const int level = state ? state->SelectedLevel : 1;
    MakeText(card, "PauseLevel", "Level " + std::to_string(level) + " of " + std::to_string(kLevelsPerMode),
             {0, 55}, {740, 60}, 38, Palette::Ink);
    FlowButton(card, "OnResumeButtonClick", "Play", {-250, -50}, {230, 130}, Palette::Go,
               "OnResumeButtonClick", self, &UiManager::OnResumeButtonClick);
    FlowButton(card, "OnLevelRestart", "Again", {0, -50}, {230, 130}, Palette::Accent, "OnLevelRestart", self,
               &UiManager::OnLevelRestart);
    FlowButton(card, "OnMainMenuClick", "Menu", {250, -50}, {230, 130}, Palette::Back, "OnMainMenuClick",
               self, &UiManager::OnMainMenuClick);
}

void BuildFailedScreen(GameObject* canvas, UiManager& ui, Ref<UiManager> self) {
    GameObject* layer = FullScreen(canvas, "LevelFailedScreen", Dim);
    ui.LevelFailedScreen = layer;
    GameObject* card = Card(layer, "Oh no!", {800, 420});
    MakeText(card, "Message", "Shall we try again?", {0, 40}, {740, 70}, 40, Palette::Ink);
    auto* handler = layer->AddComponent<GameOverHandler>();
    // Both start shrunk to nothing: the screen pops them in when it shows.
    GameObject* menu = FlowButton(card, "MainMenu", "Menu", {-170, -110}, {300, 130}, Palette::Back,
                                  "OnMainMenuClick", self, &UiManager::OnMainMenuClick)
                           ->gameObject();
    GameObject* restart = FlowButton(card, "Restart", "Again", {170, -110}, {300, 130}, Palette::Go,
                                     "OnLevelRestart", self, &UiManager::OnLevelRestart)
                              ->gameObject();
    menu->transform().localScale = Engine::Vector3::Zero();
    restart->transform().localScale = Engine::Vector3::Zero();
    handler->MainMenu = menu;
    handler->Restart = restart;
    // Both components sit on the layer, not the card; the content reaches the two buttons through
    // the handler, whose fields are filled by now.
    layer->AddComponent<FailedScreenContent>()->buttons = handler;
}

void BuildCompleteScreen(GameObject* canvas, UiManager& ui, Ref<UiManager> self) {
    GameObject* layer = FullScreen(canvas, "LevelCompleteScreen", Dim);
    ui.LevelCompleteScreen = layer;
    GameObject* card = Card(layer, "Well done!", {900, 580});
    auto* handler = layer->AddComponent<LevelCompleteHandler>();

    // The figures: a label and a number per row, every part grown in by the presentation.
    GameObject* stats = MakePanel(card, "StatsPannel", {0, 50}, {620, 200}, Palette::Background);
    stats->transform().localScale = Engine::Vector3::Zero();
    handler->StatsPannel = stats;
    // Makes one label and number pair and stores both in the handler's fields, the label as a
    // GameObject and the number as a Text so its value can be rewritten. The number's object takes
    // the label's name plus "Text", as in Score and ScoreText.
    auto row = [stats](const std::string& name, const std::string& label, float y,
                       Ref<GameObject>& labelField, Ref<Engine::Text>& numberField) {
        Engine::Text* l = MakeText(stats, name, label, {-130, y}, {300, 80}, 48, Palette::Ink, true);
        Engine::Text* n = MakeText(stats, name + "Text", "0", {150, y}, {240, 80}, 56, Palette::Accent, true);
        for (GameObject* go : {l->gameObject(), n->gameObject()}) {
            // Shrunk and also inactive, so showing a part takes both activating it and growing it.
            // The stats panel around it starts at zero scale too and has to grow before its parts
            // can be seen.
            go->transform().localScale = Engine::Vector3::Zero();
            go->SetActive(false);
        }
        labelField = l->gameObject();
        numberField = n;
    };
    // Rows 80 high at y 45 and -45 reach 85 either way, inside the panel's half height of 100,
    // with 10 between them.
    row("Score", "Score", 45, handler->Score, handler->ScoreText);
    row("Cash", "Coins", -45, handler->Cash, handler->CashText);

    Engine::Text* done = MakeText(card, "AllLevelsDone", "You finished every level!", {0, -95}, {800, 60}, 36,
                                  Palette::Ink, true);
    done->gameObject()->SetActive(false);

    // These buttons start with an empty horizontal fill, where the failed screen's start at zero
    // scale. The Image must be on the button's own object, since it is used without a check.
    auto fillIn = [](Engine::Button* b) {
        auto* image = b->GetComponent<Engine::Image>();
        image->fillMethod = Engine::FillMethod::Horizontal;
        image->fillAmount = 0;
        return b->gameObject();
    };
    handler->MainMenuBtn =
        fillIn(FlowButton(card, "MainMenuBtn", "Menu", {-280, -195}, {250, 130}, Palette::Back,
                          "OnMainMenuClick", self, &UiManager::OnMainMenuClick));
    handler->RestartBtn =
        fillIn(FlowButton(card, "RestartBtn", "Again", {0, -195}, {250, 130}, Palette::Accent,
                          "OnLevelRestart", self, &UiManager::OnLevelRestart));
    handler->NextLevelBtn = fillIn(FlowButton(card, "NextLevelBtn", "Next", {280, -195}, {250, 130},
                                              Palette::Go, "OnlevelupNext", self, &UiManager::OnlevelupNext));

    // Comes after the buttons because nextLevel copies handler->NextLevelBtn; set any earlier, it
    // would miss the button.
    auto* content = layer->AddComponent<CompleteScreenContent>();
    content->panel = handler;
    content->nextLevel = handler->NextLevelBtn;
    content->allLevelsDone = done->gameObject();
    content->coinsForScore = &LevelFlowValues::CoinsForScore;
}

// The flow controller and the level's own canvas: pause button, night vision, dialogue and screens,
// in draw order.
UiManager* BuildLevelFlow(Engine::World& world) {
    GameObject* root = world.CreateGameObject("UiManager");
    auto* ui = root->AddComponent<UiManager>();
    Ref<UiManager> self(ui);
    GameObject* canvas = MakeCanvas(world, "LevelCanvas", kLevelCanvasOrder);
    canvas->transform().SetParent(&root->transform(), false);

    GameObject* night = MakeBackdrop(canvas, "NightVisionEffect", LevelFlowValues::NightVision);
    night->GetComponent<Engine::Image>()->raycastTarget = false; // a tint, never in the way of a press
    night->SetActive(false);
    ui->NightVisionEffect = night;

    FlowButton(canvas, "OnPauseButtonPressed", "Pause", {-560, 290}, {128, 112}, Palette::Back,
               "OnPauseButtonPressed", self, &UiManager::OnPauseButtonPressed, 32);

    // Made after the tint and the pause button, so each screen, once shown, lies over both.
    BuildObjectiveDialogue(canvas, *ui, self);
    BuildPauseScreen(canvas, *ui, self);
    BuildFailedScreen(canvas, *ui, self);
    BuildCompleteScreen(canvas, *ui, self);
    return ui;
}

} // namespace

void BuildGameplay(Engine::World& world) {
    GameObject* modes = world.CreateGameObject("ModeSwitchManager");
    auto* sw = modes->AddComponent<ModeSwitchManager>();
    // Roots go in by row, so gameModes[i] belongs to GameModeRows()[i], the pairing the wiring
    // loop below counts on.
    for (const GameModeRow& row : GameModeRows())
        sw->gameModes.emplace_back(row.buildRoot(world));

    UiManager* ui = BuildLevelFlow(world);
    size_t i = 0;
    for (const GameModeRow& row : GameModeRows()) {
        // A null hook just skips the mode, but i must still advance, or every later mode would be
        // wired to the wrong root.
        if (row.wireLevelFlow) row.wireLevelFlow(*ui, sw->gameModes[i].Get());
        ++i;
    }

    // The scene is built anew for every level, so the mode known now is the one played: a mode with
    // opening words opens on the school's cut scene, which shows the dialogue that types them.
    const MainGame::GameManager* state = MainGame::GameManager::Instance.Get();
    // Without a GameManager the mode is 0. If no row carries the current mode, the objective stays
    // empty and the cut scene builder is passed false.
    const int32_t mode = state ? state->GameMode : 0;
    std::string objective;
    for (const GameModeRow& row : GameModeRows())
        if (MainGame::ToInt(row.mode) == mode && row.objective) objective = row.objective;
    SchoolCutScene opening = BuildSchoolCutScene(world, !objective.empty());
    ui->firstCutScene = opening.firstCutScene;
    ui->schoolEnv = opening.schoolEnv;
    // Needs BuildLevelFlow to have set ObjectiveDialogue already, since the component goes on that
    // layer. It is added for every mode, even when there are no words to type.
    auto* words = ui->ObjectiveDialogue->AddComponent<OpeningDialogue>();
    words->ui = ui;
    words->objective = objective;
}

// Builds a scene of one backdrop, a title and two buttons. Its UiManager is there to serve
// RestartTeaserMode; none of the level screens' fields are filled here.
void BuildTeaser(Engine::World& world) {
    GameObject* root = world.CreateGameObject("UiManager");
    auto* ui = root->AddComponent<UiManager>();
    Ref<UiManager> self(ui);
    GameObject* canvas = MakeCanvas(world, "TeaserCanvas");
    canvas->transform().SetParent(&root->transform(), false);
    MakeBackdrop(canvas, "Background", Palette::Shape);
    MakeText(canvas, "Title", "A new adventure is coming!", {0, 80}, {1100, 120}, 60, Palette::InkOnColour,
             true);
    FlowButton(canvas, "RestartTeaserMode", "Again", {-170, -160}, {300, 110}, Palette::Go,
               "RestartTeaserMode", self, &UiManager::RestartTeaserMode, 48);
    // Menu bypasses the UiManager and asks the GameManager directly, looked up at the press rather
    // than at build time. The scene name must match the one RegisterScenes gives BuildMainMenu.
    MakeButton(
        canvas, "BackButtonClick", "Menu", {170, -160}, {300, 110}, Palette::Back, "BackButtonClick",
        [] { MainGame::GameManager::Instance->ChangeScene("MainMenu"); }, 48);
}

} // namespace Content
