#include "content/StoryModeContent.h"

#include <string>

#include "content/LevelFlowValues.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "platform/core/Bind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "story/ModePlaceholder.h"

namespace Content {

Engine::GameObject* BuildStoryModeRoot(Engine::World& world) {
    const std::string name = "StoryHouse";
    const std::string title = "Story house";
    Engine::GameObject* root = world.CreateGameObject(name);
    Engine::GameObject* canvas = MakeCanvas(world, name + "Canvas");
    // MakeCanvas takes no parent, so the canvas is hung under the root here; otherwise switching
    // the root off would not hide it.
    canvas->transform().SetParent(&root->transform(), false);
    MakeBackdrop(canvas, "Background", Palette::Story);
    auto* placeholder = root->AddComponent<ModePlaceholder>();
    placeholder->modeName = title;
    placeholder->scoreForLevel.assign(LevelFlowValues::StandInScore.begin(),
                                      LevelFlowValues::StandInScore.end());
    placeholder->caption =
        MakeText(canvas, "ModeTitle", title, {0, 60}, {1100, 120}, 64, Palette::InkOnColour, true);
    MakeText(canvas, "ComingSoon", "This game is on its way!", {0, -40}, {1100, 80}, 40,
             Palette::InkOnColour);
    // FIXME: the two stand-in buttons raise the level events until the mode itself decides.
    MakeButton(canvas, "FinishLevel", "Finish", {-170, -220}, {300, 120}, Palette::Go, "FinishLevel",
               Engine::Bind(placeholder, &ModePlaceholder::FinishLevel), 48);
    // With centres at -170 and 170 and a width of 300, the buttons' inner edges lie at -20 and 20,
    // a gap of 40 units.
    MakeButton(canvas, "FailLevel", "Fail", {170, -220}, {300, 120}, Palette::Back, "FailLevel",
               Engine::Bind(placeholder, &ModePlaceholder::FailLevel), 48);
    root->SetActive(false);
    return root;
}

} // namespace Content
