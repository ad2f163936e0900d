#include <string>

#include "content/Palette.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "state/GameManager.h"
#include "state/ModeSwitchManager.h"

namespace Content {

using Engine::GameObject;

namespace {

// FIXME: stands in for a mode until that mode is built: names the mode and the level being played.
class ModePlaceholder : public Engine::Component {
public:
    std::string modeName;
    Engine::Ref<Engine::Text> caption;
    void Start() override {
        caption->text = modeName + ": level " + std::to_string(MainGame::GameManager::Instance->SelectedLevel);
    }
};

GameObject* BuildModeRoot(Engine::World& world, const std::string& name, const std::string& title,
                          Engine::Color color) {
    GameObject* root = world.CreateGameObject(name);
    GameObject* canvas = MakeCanvas(world, name + "Canvas");
    canvas->transform().SetParent(&root->transform(), false);
    MakeBackdrop(canvas, "Background", color);
    auto* placeholder = root->AddComponent<ModePlaceholder>();
    placeholder->modeName = title;
    placeholder->caption = MakeText(canvas, "ModeTitle", title, {0, 60}, {1100, 120}, 64, Palette::InkOnColour, true);
    MakeText(canvas, "ComingSoon", "This game is on its way!", {0, -40}, {1100, 80}, 40, Palette::InkOnColour);
    MakeButton(canvas, "OnMainMenuClick", "Menu", {0, -220}, {300, 110}, Palette::Back, "OnMainMenuClick",
               [] {
                   Engine::Time::SetTimeScale(1);
                   MainGame::GameManager::Instance->ChangeScene("MainMenu");
               },
               48);
    root->SetActive(false);
    return root;
}

} // namespace

void BuildGameplay(Engine::World& world) {
    GameObject* modes = world.CreateGameObject("ModeSwitchManager");
    auto* sw = modes->AddComponent<ModeSwitchManager>();
    sw->gameModes.emplace_back(BuildModeRoot(world, "MathQuiz", "Math quiz", Palette::Math));
    sw->gameModes.emplace_back(BuildModeRoot(world, "ShapeRunner", "Shape runner", Palette::Shape));
    sw->gameModes.emplace_back(BuildModeRoot(world, "StoryHouse", "Story house", Palette::Story));
}

void BuildTeaser(Engine::World& world) {
    GameObject* canvas = MakeCanvas(world, "TeaserCanvas");
    MakeBackdrop(canvas, "Background", Palette::Shape);
    MakeText(canvas, "Title", "A new adventure is coming!", {0, 80}, {1100, 120}, 60, Palette::InkOnColour, true);
    MakeButton(canvas, "BackButtonClick", "Menu", {0, -160}, {300, 110}, Palette::Back, "BackButtonClick",
               [] { MainGame::GameManager::Instance->ChangeScene("MainMenu"); }, 48);
}

} // namespace Content
