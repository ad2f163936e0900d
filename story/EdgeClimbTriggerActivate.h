#pragma once
// On a trigger volume at a ledge: anything entering switches on the box trigger that starts the climb.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

class EdgeClimbTriggerActivate : public Engine::Component {
public:
    Engine::Ref<Engine::BoxCollider> triggerToActivate;

    void RequireFields(Engine::RequiredFields& fields) const override;
    void OnTriggerEnter(Engine::Collider* other) override;
};
