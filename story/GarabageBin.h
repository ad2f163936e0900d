#pragma once
// On the bin's trigger volume: a carryable object ("Interactable") whose name contains the level's key
// object's name, dropped or thrown in, hides the arrow over the bin. The bin does not end the level.
//
// Wiring (content): add it to the bin's trigger collider object with `Arrow` the arrow over the bin
// (Content::StoryHouse's `bin` and `binArrow`).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GarabageBin : public Engine::Component {
public:
    static constexpr const char* kCarryableTag = "Interactable";

    Engine::Ref<Engine::GameObject> Arrow;

    void RequireFields(Engine::RequiredFields& fields) const override;
    void OnTriggerEnter(Engine::Collider* other) override;
};
