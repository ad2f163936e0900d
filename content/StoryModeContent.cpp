#include "content/StoryModeContent.h"

#include <string>

#include "content/Palette.h"
#include "content/StoryChaser.h"
#include "content/StoryHouse.h"
#include "content/StoryLevels.h"
#include "content/StoryValues.h"
#include "content/UiKit.h"
#include "platform/core/Bind.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/fpkit/PlayerWalker.h"
#include "platform/fpkit/UseAction.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/GameModes.h"
#include "state/UiManager.h"
#include "story/CutScenePosition.h"
#include "story/DirectionArrow.h"
#include "story/FoundCounter.h"
#include "story/GarabageBin.h"
#include "story/Interactions.h"
#include "story/ObjectiveHandler.h"
#include "story/Pickupable.h"
#include "story/PlayerManager.h"
#include "story/StorModeManager.h"
#include "story/ZombieHandlerScript.h"

namespace Content {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Under the level's own canvas (pause, result screens), over the 3D view.
constexpr int kStoryCanvasOrder = 4;

GameObject* ArrowPart(Engine::World& world, const std::string& name, GameObject* parent, Vector3 at,
                      Vector3 size, float yaw) {
    Engine::MeshRenderer* r = Engine::MeshRenderer::CreatePrimitive(
        world, Engine::PrimitiveType::Cube, name, &parent->transform(),
        Engine::Material::Make(StoryValues::ArrowColour, StoryValues::ArrowGlow, "GuidanceArrow"));
    GameObject* go = r->gameObject();
    go->transform().localPosition = at;
    go->transform().localScale = size;
    go->transform().localRotation = Engine::Quaternion::Euler(0, yaw, 0);
    return go;
}

// The guidance arrow: a bright chevron on a shaft, pointing along its +z, below the eye line in front
// of the player so it turns with the view and never hides the crosshair. Drawn only, no collider.
GameObject* BuildArrow(Engine::World& world, GameObject* camera) {
    GameObject* arrow = world.CreateGameObject("DirectionArrow", &camera->transform());
    arrow->transform().localPosition = {0, -StoryValues::ArrowBelow, StoryValues::ArrowAhead};
    arrow->AddComponent<DirectionArrow>();
    ArrowPart(world, "Shaft", arrow, {0, 0, -0.08f}, {0.065f, 0.065f, 0.34f}, 0);
    ArrowPart(world, "HeadL", arrow, {-0.06f, 0, 0.13f}, {0.065f, 0.065f, 0.21f}, 40);
    ArrowPart(world, "HeadR", arrow, {0.06f, 0, 0.13f}, {0.065f, 0.065f, 0.21f}, -40);
    return arrow;
}

// The story HUD's own parts on the kit's HUD: the counter of objects found, top right.
Engine::Text* BuildCounter(GameObject* hud, const StoryLevel& level, Engine::UseAction* use) {
    GameObject* card = MakePanel(hud, "FoundCounterCard", {0, 0}, {300, 76}, StoryValues::CounterCard);
    auto* rect = card->GetComponent<Engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->anchoredPosition = {-170, -58};
    card->GetComponent<Engine::Image>()->cornerRadius = 20;
    card->GetComponent<Engine::Image>()->raycastTarget = false;
    Engine::Text* text =
        MakeText(card, "FoundCounter", "", {0, 0}, {280, 70}, 36, StoryValues::CounterInk, true);
    auto* counter = card->AddComponent<FoundCounter>();
    counter->use = use;
    counter->text = text;
    counter->total = level.objectstoGrab;
    // Nothing to grab in this level: no counter to puzzle over.
    if (level.objectstoGrab <= 0) card->SetActive(false);
    return text;
}

// The objective panel: the goal typed letter by letter; a tap on the card shows all of it and the OK,
// and OK starts the level.
ObjectiveHandler* BuildObjectivePanel(GameObject* canvas, const StoryLevel& level, StorModeManager* manager) {
    GameObject* dim =
        MakePanel(canvas, "ObjectivePanel", {0, 0}, {1280, 720}, Engine::Color::Rgb255(30, 30, 50, 110));
    dim->GetComponent<Engine::RectTransform>()->StretchToParent();
    auto* handler = dim->AddComponent<ObjectiveHandler>();
    GameObject* card = MakePanel(dim, "ObjectiveCard", {0, 10}, {900, 460}, StoryValues::ObjectiveCard);
    card->GetComponent<Engine::Image>()->cornerRadius = 28;
    auto* tap = card->AddComponent<Engine::Button>();
    tap->onClick.AddListener(Engine::Bind(handler, &ObjectiveHandler::ObjText), "ObjText");
    MakeText(card, "ModeTitle", "Story house: level " + std::to_string(level.level), {0, 170}, {840, 70}, 44,
             Palette::Accent, true);
    handler->_text =
        MakeText(card, "ObjectiveText", "", {0, 30}, {820, 200}, 40, StoryValues::ObjectiveInk, true);
    MakeText(card, "TapHint", "Tap to read it all", {0, -95}, {820, 40}, 28, StoryValues::ObjectiveInk);
    Engine::Button* ok =
        MakeButton(card, "ObjectiveOk", "OK", {0, -165}, {260, 110}, Palette::Go, "OkButtonClick",
                   Engine::Bind(handler, &ObjectiveHandler::OkButtonClick), 52);
    ok->onClick.AddListener(Engine::Bind(manager, &StorModeManager::StartLevelSettings),
                            "StartLevelSettings");
    // The complete screen counts up the level's points, whichever way the level is won.
    const int32_t score = level.design->score;
    ok->onClick.AddListener(
        [score] {
            if (UiManager* ui = UiManager::Instance.Get()) ui->levelScore = score;
        },
        "LevelScore");
    ok->gameObject()->SetActive(false);
    handler->OkButton = ok->gameObject();
    for (const StoryValues::Level& l : StoryValues::Levels)
        handler->ObjectiveDescriptions.emplace_back(l.objective);
    return handler;
}

} // namespace

Engine::GameObject* BuildStoryModeRoot(Engine::World& world) {
    GameObject* root = world.CreateGameObject("StoryHouse");
    root->SetActive(false); // the mode switch shows it
    const MainGame::GameManager* game = MainGame::GameManager::Instance.Get();
    // The house and its level are built only for a story level: the other modes load without them.
    if (!game || game->GameMode != MainGame::ToInt(MainGame::GameModes::StoryMode)) return root;
    BuildStoryScene(world, root, game->SelectedLevel);
    return root;
}

void WireStoryLevelFlow(UiManager& ui, Engine::GameObject* root) {
    auto* chaser = root ? root->GetComponentInChildren<ZombieHandlerScript>(true) : nullptr;
    if (!chaser) return; // another mode's level: no story built
    if (Engine::Transform* pause = ui.gameObject()->transform().Find("LevelCanvas/OnPauseButtonPressed"))
        chaser->Pausebutton = pause->gameObject();
}

StoryScene BuildStoryScene(Engine::World& world, Engine::GameObject* root, int32_t level) {
    StoryScene scene;
    scene.root = root;
    Engine::Transform* parent = &root->transform();
    scene.house = BuildStoryHouse(world, parent);
    scene.level = BuildStoryLevel(world, parent, scene.house, level);
    scene.effects = BuildStoryEffects(world, parent, scene.level);
    const StoryLevel& lv = scene.level;

    GameObject* managerObject = world.CreateGameObject("StorModeManager", parent);
    auto* manager = managerObject->AddComponent<StorModeManager>();
    scene.manager = manager;
    manager->switchbtn = scene.house.wallSwitch;
    manager->kitchenDoor = scene.house.kitchenDoor;
    // Only the played level has a record of its own; the others stay empty (the scene is rebuilt for
    // every level), so the table keeps its one-per-level indexing.
    manager->MyLevelSetting.resize(StoryValues::Levels.size());
    manager->MyLevelSetting[static_cast<size_t>(lv.level - 1)] = lv.setting;

    // The player: the kit's rig, under the story root, off until the level starts.
    scene.rig = Engine::FirstPersonKit::Create(world, lv.playerStart, lv.playerYaw);
    scene.rig.player->transform().SetParent(parent, true);
    scene.rig.hud->transform().SetParent(&scene.rig.player->transform(), false);
    scene.rig.use->useDistance = StoryValues::InteractReach;
    scene.rig.switchButton->onClick.RemoveListenersNamed("SwitchButton");
    scene.rig.switchButton->onClick.AddListener(Engine::Bind(manager, &StorModeManager::SwitchButton),
                                                "SwitchButton");
    scene.arrow = BuildArrow(world, scene.rig.camera);
    scene.counter = BuildCounter(scene.rig.hud, lv, scene.rig.use);
    // The walker's game over (after walking into something hot, or being caught) fails the level.
    scene.rig.walker->onGameOver.AddListener(
        [] {
            if (UiManager* ui = UiManager::Instance.Get()) ui->OnLevelFailed.Invoke();
        },
        "OnLevelFailed");
    // Collecting, the switch zone and the counter on the player; looking and carrying for the scene;
    // the bin's arrow.
    auto* collector = scene.rig.player->AddComponent<PlayerManager>();
    collector->objectstoGrab = lv.objectstoGrab;
    collector->directionalArrow = scene.arrow;
    collector->switchBUtton = scene.rig.switchButton->gameObject();
    collector->totalbeans = scene.counter;
    auto* look = world.CreateGameObject("Interactions", parent)->AddComponent<Halvorn::Interactions>();
    look->interactButton = scene.rig.interactButton->gameObject();
    // It comes up with the first thing looked at that it works on (a carryable, a light switch).
    scene.rig.interactButton->gameObject()->SetActive(false);
    look->rayDistance = StoryValues::InteractReach;
    look->throwForce = StoryValues::ThrowForce;
    if (GameObject* bin = scene.house.bin; bin && !bin->GetComponentInChildren<GarabageBin>(true))
        bin->AddComponent<GarabageBin>()->Arrow = scene.house.binArrow;
    for (GameObject* c : lv.carryables)
        if (!c->GetComponent<Halvorn::Pickupable>()) c->AddComponent<Halvorn::Pickupable>();

    scene.rig.player->SetActive(false);
    manager->Player = scene.rig.player;

    // The chaser: off until the level starts, then patrolling the level's path from its first room.
    // The pause button it hides at a catch is the level flow's, handed over in WireStoryLevelFlow.
    scene.teacher = BuildChaser(world, parent, lv.chaserStart,
                                {scene.rig.player, scene.rig.hud, nullptr, scene.rig.look, nullptr});
    scene.teacher->SetActive(false);
    manager->teacher = scene.teacher;

    // The objective panel over the opening view.
    GameObject* canvas = MakeCanvas(world, "StoryCanvas", kStoryCanvasOrder);
    canvas->transform().SetParent(parent, false);
    scene.objective = BuildObjectivePanel(canvas, lv, manager);
    manager->objectivePanel = scene.objective->gameObject();

    // The opening view's sting hides the playing chaser while it runs.
    if (GameObject* cut = lv.setting.cutscene.Get())
        if (auto* sting = cut->GetComponent<CutScenePosition>()) sting->Orignalteacher = manager->teacher;
    return scene;
}

} // namespace Content
