// "StoryHouse": the house on its own with the player inside the front door, for looking round it and
// for its screenshots and frame benchmark. A key for the kids' room, a cup to collect and a ball to
// carry stand near the start; the doors open for the player as in a level.
#include "content/Scenes.h"
#include "content/StoryHouse.h"
#include "content/StoryHouseValues.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/fpkit/UseAction.h"
#include "platform/render/Camera.h"

namespace Content {

void BuildStoryHouseScene(Engine::World& world) {
    Engine::World::Batch build(world);
    StoryHouse house = BuildStoryHouse(world, nullptr);
    Engine::Transform* root = &house.root->transform();
    const Engine::Vector3 start = house.spots["PlayerStart"];
    BuildKey(world, root, Halvorn::DovransEngine::Room1,
             house.spots["LivingRoom"] + Engine::Vector3{1.5f, 0, 1.5f});
    BuildUsable(world, root, "Cup", {2.4f, 0.55f, 3.2f}); // on the coffee table
    BuildCarryable(world, root, "Box", start + Engine::Vector3{1.2f, 0.2f, 0.8f});

    Engine::FirstPersonRig rig = Engine::FirstPersonKit::Create(world, start, 0);
    if (auto* camera = rig.camera->GetComponent<Engine::Camera>())
        camera->backgroundColor = HouseValues::kSky;
    rig.use->grabHandler = [](Engine::GameObject* obj) {
        Engine::Debug::Log("house: took " + obj->name);
        obj->world().Destroy(obj);
    };
}

} // namespace Content
