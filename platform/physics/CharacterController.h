#pragma once
// A walking capsule moved by code, not by the solver: Move(displacement) sweeps the capsule through the
// world, slides along what it meets, climbs steps up to `stepOffset`, keeps to the floor on the way
// down stairs and refuses slopes steeper than `slopeLimit`. It does not fall by itself: the caller adds
// gravity to the displacement (the first-person kit does).
//
// On Awake it puts a capsule collider and a kinematic rigid body on its own object (or takes the ones
// that are there), so ray casts hit the character's own node and trigger volumes see it enter and leave.
// Kinematic bodies push dynamic ones but meet no scenery, so the sweeps here are what keep the
// character out of walls; what they touched is reported by hits() after each Move.
//
// Sweeps see static colliders and dynamic bodies; triggers, kinematic bodies (a carried object, another
// character) and the character's own colliders are passed through.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"

namespace Engine {

class CapsuleCollider;
class Collider;
class Rigidbody;

enum CollisionFlags : uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

struct ControllerHit {
    Ref<Collider> collider;
    Vector3 point;  // world, on the capsule's surface where it touched
    Vector3 normal; // unit, from the surface towards the character
    Vector3 moveDirection;
    float moveLength = 0; // metres of the requested motion still ahead when it was hit
};

class CharacterController : public Component {
public:
    // Designer fields, metres and degrees, read on every Move.
    float radius = 0.3f;
    float height = 1.8f;        // end to end, at least 2 × radius
    Vector3 center{0, 0.9f, 0}; // capsule centre in the object's frame (feet at the origin)
    float stepOffset = 0.35f;   // highest ledge climbed without a jump
    float slopeLimit = 45;      // steepest walkable ground, degrees from flat
    float skinWidth = 0.02f;    // gap kept to every surface so sweeps never start touching
    float minMoveDistance = 0;  // shorter requests are ignored (0: move by anything)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves by `motion` (world metres). A displacement that is not a number is logged and ignored.
    CollisionFlags Move(const Vector3& motion);
    // Teleports the feet to `position` without sweeping (spawn points, respawn).
    void Warp(const Vector3& position);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    CollisionFlags collisionFlags() const { return static_cast<CollisionFlags>(flags_); }
    Vector3 velocity() const { return velocity_; } // metres per second of the last Move
    Vector3 groundNormal() const { return groundNormal_; }
    const std::vector<ControllerHit>& hits() const { return hits_; }
    CapsuleCollider* capsule() const { return capsule_.Get(); }

private:
    Ref<CapsuleCollider> capsule_;
    Ref<Rigidbody> body_;
    uint8_t flags_ = 0;
    Vector3 velocity_;
    Vector3 groundNormal_{0, 1, 0};
    std::vector<ControllerHit> hits_;
    bool warnedInput_ = false;
    bool warnedShape_ = false;
};

} // namespace Engine
