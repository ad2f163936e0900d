#pragma once
// A story level as its builder lays it out, small: the house fixture's world with the game state, the
// level flow, a clip catalogue, ten level records, the guidance arrow, the first-person rig with its
// PlayerManager and the scene's Interactions, on a floor. Objects are placed in front of the player's
// eye, so the kit's and the look ray's own physics pick them.
#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "content/Sounds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/fpkit/FirstPersonKit.h"
#include "platform/fpkit/MouseLook.h"
#include "platform/fpkit/UseAction.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/GameManager.h"
#include "state/UiManager.h"
#include "story/DirectionArrow.h"
#include "story/Interactions.h"
#include "story/Pickupable.h"
#include "story/PlayerManager.h"
#include "story/StorModeManager.h"
#include "tests/story/HouseFixture.h"
#include "tests/support/engine/UiSupport.h"

class PlayFixture : public HouseFixture {
protected:
    static constexpr float kEye = Engine::FirstPersonKit::kEyeHeight;

    void SetUp() override {
        HouseFixture::SetUp();
        TestSupport::UseMemoryStore(store);
        world.time().fixedDeltaTime = 0.02;
    }

    // For each case of a table: an empty world again (what the case before built is removed), the
    // game running, the process-wide state reset.
    void Fresh() {
        std::vector<Engine::GameObject*> roots;
        for (Engine::GameObject* go : world.AllObjects(true))
            if (!go->transform().Parent()) roots.push_back(go);
        for (Engine::GameObject* go : roots)
            world.DestroyImmediate(go);
        world.SetTimeScale(1);
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
        completedAt.clear();
        failed = 0;
    }

    // The level `level` with `objectsPerLevel` "Usable" objects in each record, in a row 2 m ahead
    // of the player at eye height (entry i at x = 1.5 (i - 1)); the player must grab `toGrab`.
    void Build(int level, int toGrab, int objectsPerLevel = 3) {
        Engine::World::Batch batch(world);
        game = world.CreateGameObject("GameManager")->AddComponent<MainGame::GameManager>();
        game->SelectedLevel = level;
        Content::FillCatalogue(*game->gameObject()->AddComponent<AudioClipsSource>());
        flow = world.CreateGameObject("UiManager")->AddComponent<UiManager>();
        flow->OnLevelCompleted.AddListener([this] { completedAt.push_back(world.time().time); });
        flow->OnLevelFailed.AddListener([this] { ++failed; });

        Engine::GameObject* floor = world.CreateGameObject("Floor");
        floor->transform().localPosition = {0, -0.5f, 0};
        floor->AddComponent<Engine::BoxCollider>()->size = {40, 1, 40};

        manager = world.CreateGameObject("StorModeManager")->AddComponent<StorModeManager>();
        for (int l = 1; l <= 10; ++l) {
            LevelSetting s;
            for (int i = 0; i < objectsPerLevel; ++i) {
                const std::string name = "L" + std::to_string(l) + " cup " + std::to_string(i);
                Engine::GameObject* o = nullptr;
                if (l == level) {
                    o = Engine::MeshRenderer::CreatePrimitive(world, Engine::PrimitiveType::Cube, name)
                            ->gameObject();
                    o->tag = "Usable";
                    o->transform().localPosition = {1.5f * static_cast<float>(i - 1), kEye, 2};
                    o->transform().localScale = {0.3f, 0.3f, 0.3f};
                    o->AddComponent<Engine::BoxCollider>();
                } else {
                    o = world.CreateGameObject(name);
                    o->SetActive(false);
                }
                s.Objects.push_back(o);
            }
            manager->MyLevelSetting.push_back(s);
        }
        arrow = world.CreateGameObject("directionalArrow")->AddComponent<DirectionArrow>();

        rig = Engine::FirstPersonKit::Create(world, {0, 0, 0});
        player = rig.player->AddComponent<PlayerManager>();
        player->objectstoGrab = toGrab;
        player->directionalArrow = arrow->gameObject();
        player->switchBUtton = rig.switchButton->gameObject();
        Engine::GameObject* counter = world.CreateGameObject("totalbeans", &rig.hud->transform());
        TestSupport::PlaceBox(counter, 20, 640, 120, 60);
        player->totalbeans = counter->AddComponent<Engine::Text>();
        player->totalbeans->raycastTarget = false;
        player->totalbeans->text = "3";
        interactions = world.CreateGameObject("Interactions")->AddComponent<Halvorn::Interactions>();
        interactions->interactButton = rig.interactButton->gameObject();
        interactions->rayDistance = 3;
        interactions->throwForce = 3;
    }

    Engine::GameObject* Object(int i) const {
        return manager->MyLevelSetting[static_cast<size_t>(game->SelectedLevel - 1)]
            .Objects[static_cast<size_t>(i)]
            .Get();
    }

    // Turns the view onto `p` (world), the way a player's finger would settle it.
    void LookAt(Engine::Vector3 p) {
        const Engine::Vector3 d = p - rig.camera->transform().Position();
        constexpr float toDeg = 180.0f / 3.14159265f;
        const float yaw = std::atan2(d.x, d.z) * toDeg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * toDeg;
        rig.look->SetView(yaw, pitch);
        world.Frame(kFrame);
    }

    // The kit's grab control pressed on object `i`, as the finger does it.
    void Collect(int i) {
        LookAt(Object(i)->transform().Position());
        ASSERT_TRUE(rig.grabButton->gameObject()->ActiveSelf()) << "the grab control shows on " << i;
        std::string error;
        ASSERT_TRUE(TestSupport::PressReachable(world, "GrabButton", kFrame, error)) << error;
    }

    // E went down, as the interact button or a keyboard sends it; read in the next frame.
    void PressInteract() {
        Engine::InputSystem& in = Engine::Input::System(world);
        in.QueueKeyDown(Engine::KeyCode::E);
        in.QueueKeyUp(Engine::KeyCode::E);
    }

    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const Engine::PlayEvent& e : Engine::AudioSystem::Of(world).Headless()->Take())
            out.push_back(e.clip);
        return out;
    }

    // A carryable box named `name`, tagged "Interactable", at `at`; without `body` or `renderer`
    // when told.
    Engine::GameObject* MakeCarryable(const std::string& name, Engine::Vector3 at, bool body = true,
                                      bool renderer = true,
                                      std::shared_ptr<Engine::Material> look = nullptr) {
        Engine::World::Batch batch(world);
        Engine::GameObject* go =
            renderer
                ? Engine::MeshRenderer::CreatePrimitive(world, Engine::PrimitiveType::Cube, name, nullptr,
                                                        look ? look : Engine::Material::Make(teddyBrown))
                      ->gameObject()
                : world.CreateGameObject(name);
        go->tag = "Interactable";
        go->transform().localPosition = at;
        go->transform().localScale = {0.4f, 0.4f, 0.4f};
        go->AddComponent<Engine::BoxCollider>();
        if (body) go->AddComponent<Engine::Rigidbody>();
        go->AddComponent<Halvorn::Pickupable>();
        return go;
    }

    static constexpr Engine::Color teddyBrown = Engine::Color::Rgb255(150, 100, 60);

    Engine::Store store;
    MainGame::GameManager* game = nullptr;
    UiManager* flow = nullptr;
    StorModeManager* manager = nullptr;
    DirectionArrow* arrow = nullptr;
    Engine::FirstPersonRig rig;
    PlayerManager* player = nullptr;
    Halvorn::Interactions* interactions = nullptr;
    std::vector<double> completedAt; // game time of each OnLevelCompleted
    int failed = 0;
};
