/*
 * Registers an object's body with the physics world and turns game calls into changes on it. While
 * record_ is set, velocity and pose reads come from the Bullet body and velocity writes go
 * straight to it; without a record they use the component's own fields or the transform.
 * SetPosition and SetRotation act at once, while forces and MovePosition or MoveRotation targets
 * only collect in the record until the physics step. Setters that take vectors or quaternions test
 * them first, so not-a-number gets no further than a warning.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsSystem.h"

namespace Engine {

namespace {

// Each value is a separate bit, so warned_ can remember several kinds at once: 1 and then 4 leaves
// 5.
enum RigidbodyWarnBits : uint16_t {
    kWarnNotANumber = 1,
    kWarnInactive = 2,
    kWarnExplosionRadius = 4,
    kWarnRotation = 8,
};

} // namespace

// Both pointers start null, so a body that was never enabled is destroyed without touching
// physics. AddBody was given this pointer, so a body still registered has to be taken out before
// it goes.
Rigidbody::~Rigidbody() {
    if (record_ && system_) system_->impl_->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    system_ = &PhysicsSystem::Of(world());
    system_->impl_->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (record_ && system_) system_->impl_->RemoveBody(this);
}

// The bit stands for the kind of mistake, not the call: after a not-a-number velocity is logged, a
// not-a-number force on the same body is ignored silently.
void Rigidbody::WarnOnce(uint16_t bit, const std::string& text) {
    if (warned_ & bit) return;
    warned_ |= bit;
    Debug::LogWarning("Rigidbody on '" + Name() + "': " + text);
}

Vector3 Rigidbody::velocity() const {
    return record_ ? FromBt(record_->body->getLinearVelocity()) : velocity_;
}

// Setting zero does not wake a sleeping body, so code that stops a body every frame does not keep
// it awake.
void Rigidbody::SetVelocity(const Vector3& value) {
    if (!IsFinite(value))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    if (!record_) {
        velocity_ = value;
        return;
    }
    btRigidBody& b = *record_->body;
    // Bullet does not apply the linear factor in this setter, so it is multiplied in here. With a
    // factor of (0, 1, 1), a velocity of (3, 0, 5) becomes (0, 0, 5).
    b.setLinearVelocity(ToBt(value) * b.getLinearFactor());
    if (!(value == Vector3{})) b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return record_ ? FromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!IsFinite(value))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    if (!record_) {
        angularVelocity_ = value;
        return;
    }
    btRigidBody& b = *record_->body;
    b.setAngularVelocity(ToBt(value) * b.getAngularFactor());
    if (!(value == Vector3{})) b.activate(true);
}

// This reads the body, not the transform, so a transform moved directly by other code shows up
// here only after the next sync.
Vector3 Rigidbody::position() const {
    return record_ ? FromBt(record_->body->getWorldTransform().getOrigin()) : transform().Position();
}

Quaternion Rigidbody::rotation() const {
    return record_ ? FromBt(record_->body->getWorldTransform().getRotation()) : transform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& value) {
    if (!IsFinite(value))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    Transform& t = transform();
    t.SetPosition(value);
    if (!record_) return;
    // The transform must be set before this, because the record takes the pose the transform now
    // reports. Both parts are stored, even though only the position was asked for.
    record_->pos = t.Position();
    record_->rot = t.Rotation();
    system_->impl_->Teleport(*record_, value, rotation());
    system_->impl_->PlaceRidingTriggers(*record_);
}

void Rigidbody::SetRotation(const Quaternion& value) {
    if (!IsFinite(value))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    Transform& t = transform();
    t.SetRotation(value);
    if (!record_) return;
    record_->pos = t.Position();
    record_->rot = t.Rotation();
    // With a record, position() is the body's own, so the teleport changes only the rotation.
    system_->impl_->Teleport(*record_, position(), value);
    system_->impl_->PlaceRidingTriggers(*record_);
}

// Only the latest target counts: a second call before the step replaces the first, unlike forces,
// which add up. Without a record there is no step to wait for, so the transform moves at once.
void Rigidbody::MovePosition(const Vector3& target) {
    if (!IsFinite(target))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    if (!record_) {
        transform().SetPosition(target);
        return;
    }
    record_->hasMovePosition = true;
    record_->movePosition = target;
}

void Rigidbody::MoveRotation(const Quaternion& target) {
    if (!IsFinite(target))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    float len =
        std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z + target.w * target.w);
    // Guards the division below, which would otherwise produce values that are not numbers. Any
    // other length is accepted and scaled to one: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (len < 1e-6f) return WarnOnce(kWarnRotation, "MoveRotation was given a zero quaternion; ignored");
    Quaternion q{target.x / len, target.y / len, target.z / len, target.w / len};
    if (!record_) {
        transform().SetRotation(q);
        return;
    }
    record_->hasMoveRotation = true;
    record_->moveRotation = q;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!IsFinite(force))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    if (!record_) return WarnOnce(kWarnInactive, "forces on a body whose object is inactive are dropped");
    PhysicsBodyRecord& b = *record_;
    // Each mode has its own sum, since mass and step length count differently for each. Two Force
    // calls of 10 along x leave 20, and a later Impulse does not disturb that.
    switch (mode) {
    case ForceMode::Force:
        b.force += force;
        break;
    case ForceMode::Acceleration:
        b.acceleration += force;
        break;
    case ForceMode::Impulse:
        b.impulse += force;
        break;
    case ForceMode::VelocityChange:
        b.velocityChange += force;
        break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!IsFinite(torque))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    if (!record_) return WarnOnce(kWarnInactive, "forces on a body whose object is inactive are dropped");
    PhysicsBodyRecord& b = *record_;
    switch (mode) {
    case ForceMode::Force:
        b.torque += torque;
        break;
    case ForceMode::Acceleration:
        b.angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        b.angularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        b.angularVelocityChange += torque;
        break;
    }
}

// Both inputs are checked before anything is queued, so a bad point cannot leave the push without
// its turn. The torque is arm × force: (0, 10, 0) applied 1 m along x from the body adds (0, 0,
// 10). The mode is passed on to both calls.
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!IsFinite(force) || !IsFinite(worldPoint))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    AddForce(force, mode);
    // The body turns about its origin, which is where its mass is centred.
    AddTorque(Vector3::Cross(worldPoint - position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& explosionPosition, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force) || !IsFinite(explosionPosition) || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier))
        return WarnOnce(kWarnNotANumber, "a velocity, force or pose that is not a number was ignored");
    if (radius < 0)
        return WarnOnce(kWarnExplosionRadius,
                        "an explosion radius below 0 was ignored (0 reaches everywhere)");
    const Vector3 at = position();
    const float distance = Vector3::Distance(at, explosionPosition);
    // Leaving at the edge also keeps the falloff above 0, so the push never turns into a pull. At
    // radius 4 and distance 1 the strength is 0.75 of full; the radius test here avoids dividing
    // by 0.
    if (radius > 0 && distance >= radius) return;
    const float falloff = radius > 0 ? 1 - distance / radius : 1;
    // Only the direction uses the lowered point; the distance above is to the real one. A body 3 m
    // along x with a modifier of 3 is pushed along (3, 3, 0), 45 degrees up. A body on the lowered
    // point has no direction of its own and goes straight up.
    Vector3 dir = at - (explosionPosition - Vector3{0, upwardsModifier, 0});
    dir = dir.SqrMagnitude() > 1e-12f ? dir.Normalized() : Vector3::Up();
    AddForce(dir * (force * falloff), mode);
}

// Velocities are cleared so that the body does not resume its old motion on waking. Forces already
// queued in the record are not cleared.
void Rigidbody::Sleep() {
    if (!record_ || record_->kinematic) return;
    btRigidBody& b = *record_->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (record_) record_->body->activate(true);
}

// A body outside the physics world counts as sleeping.
bool Rigidbody::IsSleeping() const {
    return !record_ || !record_->body->isActive();
}

} // namespace Engine
