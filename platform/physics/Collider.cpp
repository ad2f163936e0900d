/*
 * Ties a collider's time in the physics world to its component life, and turns designer fields
 * into the ColliderShape that physics builds from. OnEnable registers with the system of the
 * collider's own world, and OnDisable or the destructor takes it out. A non-null record_ marks the
 * registered state, which keeps removal from running for a collider that is not registered.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace Engine {

Collider::~Collider() {
    // Normally OnDisable has already left physics; this covers removal paths that skip it.
    if (record_ && system_) system_->impl_->RemoveCollider(this);
}

void Collider::OnEnable() {
    system_ = &PhysicsSystem::Of(world());
    system_->impl_->AddCollider(this);
}

void Collider::OnDisable() {
    if (record_ && system_) system_->impl_->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the record decides, and a null body there means static. Otherwise the
    // hierarchy is searched.
    if (record_) return record_->body ? record_->body->rb : nullptr;
    return gameObject()->GetComponentInParent<Rigidbody>();
}

ColliderShape BoxCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderKind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderKind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

ColliderShape MeshCollider::Describe() const {
    ColliderShape s;
    s.kind = ColliderKind::Mesh;
    s.mesh = sharedMesh;
    s.convex = convex;
    return s;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // Builds a new mesh instead of editing the old one, which other colliders may still share.
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(triangles);
    sharedMesh = std::move(mesh);
}

} // namespace Engine
