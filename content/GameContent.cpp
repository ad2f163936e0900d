#include "content/GameContent.h"

#include "content/Scenes.h"
#include "platform/core/World.h"

namespace Content {

void RegisterScenes(Engine::World& world) {
    // The loading screen loads the gameplay scene by list position, so it must stay at position 2.
    world.RegisterScene("MainMenu", BuildMainMenu);
    world.RegisterScene("Loading", BuildLoading);
    world.RegisterScene("Gameplay", BuildGameplay);
    world.RegisterScene("GamePlay 1", BuildTeaser);
    world.RegisterScene(kFirstPersonDemoScene, BuildFirstPersonDemo);
    world.RegisterScene(kStoryHouseScene, BuildStoryHouseScene);
}

} // namespace Content
