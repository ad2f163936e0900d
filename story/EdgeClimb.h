#pragma once
// On the box trigger an EdgeClimbTriggerActivate switches on, at the foot of a ledge: the player
// walking into it while facing the ledge is lifted onto the top, to `climbTop`, over `climbSeconds`
// of game time, and stands there. Facing it is asked for so that a player who steps off the edge and
// lands in the box is not carried straight back up.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CharacterController.h"

class EdgeClimb : public Engine::Component {
public:
    static constexpr float kDefaultSeconds = 0.5f;
    static constexpr float kFacing = 0.5f; // cosine of the widest angle between the view and the ledge
    static constexpr const char* kBadSeconds = "climbSeconds is not a positive number; the default is used";

    Engine::Ref<Engine::GameObject> climbTop; // where the player's feet end, on the top
    float climbSeconds = kDefaultSeconds;     // seconds of game time; not a positive number: the default

    void RequireFields(Engine::RequiredFields& fields) const override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerStay(Engine::Collider* other) override;

    bool Climbing() const;
    // Where the feet are `u` (0..1) of the way through a climb from `from` to `to`: up first, then in
    // over the edge, eased at both ends.
    static Engine::Vector3 ClimbPoint(const Engine::Vector3& from, const Engine::Vector3& to, float u);

private:
    void TryClimb(Engine::Collider* other);
    Engine::Coroutine Lift(Engine::Ref<Engine::CharacterController> who, Engine::Vector3 from,
                           Engine::Vector3 to, float seconds);

    Engine::SequenceHandle lift_;
};
