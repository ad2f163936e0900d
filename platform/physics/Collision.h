#pragma once
// What contact messages and ray casts hand to game code. References are Refs: a collision kept past
// its callback reads empty once the other object is gone instead of dangling.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

struct ContactPoint {
    Vector3 point;        // world, midway between the two surfaces
    Vector3 normal;       // unit, pointing from the other collider towards this one
    float separation = 0; // negative while the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// Seen from the receiving side: `collider` is the other one.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; // the other collider's body, empty for static scenery
    // The other body's object, or the other collider's own object when it has no body.
    Ref<GameObject> gameObject;
    // Velocity of the other body minus this one's, as they met (before the step's solver ran).
    Vector3 relativeVelocity;
    Vector3 impulse;                    // total impulse the step applied to this side, newton-seconds
    std::vector<ContactPoint> contacts; // empty in exit messages

    int contactCount() const { return static_cast<int>(contacts.size()); }
    Transform* transform() const { return gameObject ? &gameObject.Get()->transform() : nullptr; }
};

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; // the hit collider's body, if it has one
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    // The body's object when the collider has one, else the collider's own object (what was "hit").
    GameObject* gameObject() const;
    Transform* transform() const {
        GameObject* go = gameObject();
        return go ? &go->transform() : nullptr;
    }
};

inline GameObject* RaycastHit::gameObject() const {
    if (Rigidbody* rb = rigidbody.Get()) return rb->gameObject();
    if (Collider* c = collider.Get()) return c->gameObject();
    return nullptr;
}

} // namespace Engine
