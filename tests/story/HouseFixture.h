#pragma once
// A house with its player, built the way content builds one: fields set inside a batch, so the house
// fills the registry from them when it is created.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/HouseProps.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "story/DoorTrigger.h"
#include "story/DovransHouse.h"
#include "story/Keys.h"
#include "tests/support/ProcessReset.h"

class HouseFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50;

    void SetUp() override { TestSupport::ResetProcess(&world); }
    void TearDown() override { TestSupport::ResetProcess(); }

    Engine::Collider* MakeBody(const std::string& name, const std::string& tag) {
        Engine::GameObject* go = world.CreateGameObject(name);
        go->tag = tag;
        // Far from every trigger volume: contacts in these tests are the ones the test makes.
        go->transform().SetPosition({50.0f + 5.0f * static_cast<float>(bodies_++), 0, 0});
        return go->AddComponent<Engine::BoxCollider>();
    }

    // A house whose designer values `configure` sets before it is created.
    Halvorn::DovransHouse* MakeHouse(const std::function<void(Halvorn::DovransHouse&)>& configure = {}) {
        Engine::World::Batch batch(world);
        auto* house = world.CreateGameObject("House")->AddComponent<Halvorn::DovransHouse>();
        house->doorOpen = {Engine::AudioClip::Silent("creak", 0.3)};
        house->garageDoorSound = Engine::AudioClip::Silent("garage", 0.5);
        if (configure) configure(*house);
        return house;
    }

    // A door by its object name and its trigger volume.
    Halvorn::DoorTrigger* MakeDoor(const std::string& name) {
        Engine::World::Batch batch(world);
        Engine::GameObject* door = Content::BuildDoor(world, name, nullptr, {0, 0, 0});
        Engine::GameObject* volume = world.CreateGameObject(name + " trigger");
        volume->AddComponent<Engine::BoxCollider>()->isTrigger = true;
        auto* trigger = volume->AddComponent<Halvorn::DoorTrigger>();
        trigger->animator = door->GetComponent<Engine::Animator>();
        return trigger;
    }

    Halvorn::Keys* MakeKey(const std::string& name, Halvorn::DovransEngine::Doors type, bool trigger = true) {
        Engine::World::Batch batch(world);
        Engine::GameObject* go = world.CreateGameObject(name);
        go->transform().SetPosition({0, 0, -20});
        go->AddComponent<Engine::BoxCollider>()->isTrigger = trigger;
        auto* key = go->AddComponent<Halvorn::Keys>();
        key->doorKeyType = type;
        return key;
    }

    // Contacts as the physics step reports them, through the engine's guard (a failing handler is one
    // log line, as in play).
    template <class C> void Enter(C* c, Engine::Collider* other) {
        world.Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    }
    template <class C> void Exit(C* c, Engine::Collider* other) {
        world.Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
    }

    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            world.Frame(kFrame);
    }

    static bool IsOpen(const Halvorn::DoorTrigger* door) { return door->animator->GetBool("openDoor"); }

    // The clips of the one-shot sounds playing in the scene now, and where.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> clips;
        for (Engine::GameObject* go : world.AllObjects(true))
            if (auto* s = go->GetComponent<Engine::AudioSource>(); s && go->name == "One shot audio")
                clips.push_back(s->clip ? s->clip->name() : "(none)");
        return clips;
    }

    Engine::World world;

private:
    int bodies_ = 0;
};
