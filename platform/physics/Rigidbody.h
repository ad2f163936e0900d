#pragma once
// A simulated body. It takes every collider on its object and on children that have no body of their
// own. Dynamic bodies are moved by the physics step and write their pose to the transform after it;
// kinematic bodies follow their transform (or MovePosition) and push dynamic ones out of the way.
//
// Designer fields are plain fields, applied before the next physics step (a pick-up sets isKinematic
// and re-parents the object in the same frame; both take effect together). Forces are kept until that
// step too, so a throw right after `isKinematic = false` is not lost.
//
// The body turns about its object's origin; its mass is shared among its colliders by volume. Kinematic
// bodies meet only dynamic ones and triggers: a carried (kinematic) object reports no collision with
// walls or with another kinematic body.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Engine {

class PhysicsSystem;
struct PhysicsBodyRecord;
struct PhysicsImpl;

enum class ForceMode : uint8_t {
    Force,         // newtons, spread over one physics step (mass matters)
    Acceleration,  // metres per second squared over one step (mass ignored)
    Impulse,       // newton-seconds, at once (mass matters)
    VelocityChange // metres per second, at once (mass ignored)
};

// World axes. A runner ball that only rolls forward freezes PositionX and RotationY | RotationZ.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

// Continuous sweeps the body between steps so a fast ball cannot pass through a thin hurdle. It needs a
// body with one collider on its own object and no centre offset; others stay discrete.
enum class CollisionDetectionMode : uint8_t { Discrete, Continuous };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Designer fields.
    float mass = 1; // kilograms; not positive or not a number is logged and replaced
    float drag = 0; // per second: speed falls by 1 / (1 + drag × step) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    // Metres per second. Setting it on a kinematic body has no effect: its velocity comes from its motion.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    // The body's pose. Setting it teleports the body and its transform at once (no sweep, no push).
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);

    // Moves the body to the pose during the next physics step. A kinematic body travels there with the
    // matching velocity, so dynamic bodies it meets are pushed; a dynamic body is placed there and keeps
    // its own velocity (the runner ball moves itself forward this way every step).
    void MovePosition(const Vector3& target);
    void MoveRotation(const Quaternion& target);

    // Applied in the next physics step; ignored (and logged) with not-a-number input.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, falling off linearly from full strength at the centre to none
    // at `radius` (measured to the body's position; a radius of 0 reaches everywhere at full strength).
    // `upwardsModifier` lowers the point the push comes from by that many units, tilting it upwards.
    void AddExplosionForce(float force, const Vector3& explosionPosition, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend struct PhysicsImpl;
    friend class CharacterController;

    void WarnOnce(uint16_t bit, const std::string& text);

    PhysicsSystem* system_ = nullptr;
    PhysicsBodyRecord* record_ = nullptr; // set while registered with the physics world
    // Kept while the body is out of the world (inactive object), handed back when it returns.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    uint16_t warned_ = 0; // each kind of bad call is logged once per body
};

} // namespace Engine
