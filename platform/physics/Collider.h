#pragma once
// The shapes physics sees. A collider on an object (or under one) that has a Rigidbody moves with that
// body; without one it is static and follows its own transform, which may still be moved by code (the
// runner's tiles drop this way). Sizes are in the object's local units, scaled by its lossy scale.
//
// Designer fields are plain fields: edits are picked up before the next physics step or query. Bad
// values (negative sizes, not-a-number, broken meshes) are logged once per collider and made safe.
// A collider taken out from under its body by re-parenting is noticed; one moved under a different
// body joins it when it is next enabled.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class PhysicsSystem;
class Rigidbody;
struct PhysicsColliderRecord;
struct PhysicsImpl;

enum class PhysicMaterialCombine : uint8_t { Average, Minimum, Multiply, Maximum };

// Surface response. Of two touching colliders the stronger combine rule wins
// (Maximum > Multiply > Minimum > Average). The solver has one friction value, so staticFriction is kept
// for designers but dynamicFriction is what slides; a body with several colliders answers with its
// first collider's material.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0; // 0..1
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    bool operator==(const PhysicMaterial&) const = default;
};

// Triangles for a MeshCollider: three indices into `vertices` per triangle. The front face is the side
// Cross(b - a, c - a) points to; queries ignore back faces of non-convex meshes.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

enum class ColliderKind : uint8_t { Box, Sphere, Capsule, Mesh };

// What a collider asks the physics layer to build, compared before every step to notice edits.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Box;
    Vector3 center;
    Vector3 size;      // box
    float radius = 0;  // sphere, capsule
    float height = 0;  // capsule, end to end
    int direction = 1; // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    PhysicMaterial material;

    // The body this collider moves with (on this object or the nearest parent that has one), or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    virtual ColliderShape Describe() const = 0;

private:
    friend struct PhysicsImpl;

    PhysicsSystem* system_ = nullptr;
    PhysicsColliderRecord* record_ = nullptr; // set while registered with the physics world
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    Vector3 center;

protected:
    ColliderShape Describe() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vector3 center;

protected:
    ColliderShape Describe() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;  // end to end; below 2 × radius it is a sphere
    int direction = 1; // 0 x, 1 y, 2 z in local space
    Vector3 center;

protected:
    ColliderShape Describe() const override;
};

// Non-convex meshes are for static scenery; attached to a Rigidbody a mesh always uses its convex hull
// (logged once when `convex` was not set), since the solver cannot move a hollow triangle soup.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const CollisionMesh> sharedMesh; // shared by copies of one tile or piece
    bool convex = false;

    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

protected:
    ColliderShape Describe() const override;
};

} // namespace Engine
