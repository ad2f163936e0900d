#pragma once
// A house object that shatters into its broken version when it meets something hard enough (a vase
// dropped or thrown at a wall). The pieces are pushed away from the blow, come to rest as scenery after
// a few seconds and are cleared away later.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Rigidbody.h"

class Destructible : public Engine::Component {
public:
    static constexpr float kBreakSpeed = 5.5f;       // m/s of relative speed; only faster breaks
    static constexpr double kPieceSettleSeconds = 3; // game time until the pieces leave physics
    static constexpr const char* kBreakLog = "brake item";

    Engine::Template fracturedPrefab; // its pieces carry rigid bodies and mesh colliders
    float removeShards = 30;          // seconds of game time the broken version stays
    std::vector<Engine::ClipRef> breakSound;
    Engine::Ref<Engine::Rigidbody> rb; // taken when it starts
    Engine::Vector3 dir;               // relative velocity of the breaking impact

    void RequireFields(Engine::RequiredFields& fields) const override;
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void Fracture();

    bool IsBroken() const { return broken_; }

private:
    bool broken_ = false; // several hard contacts in one step break it once
};
